"""Checks a sound file without listening to it: format, length, level, clicks at the ends and, for
music, that the loop's end joins its beginning smoothly."""

import io
import math
import wave

import synth

# A one-shot must start and end on (near) silence, or the mixer clicks when it starts or stops:
# 0.005 of full scale is about -46 dBFS, below what a click needs to be heard over the game.
EDGE_LIMIT = 0.005
# Anything at or above this is taken as clipped.
CLIP_LEVEL = 0.99
# The seam may not jump more than the loop's own sample-to-sample motion at this percentile.
SEAM_PERCENTILE = 0.999
# Level across the seam: the change from the last SEAM_WINDOW seconds to the first may not exceed
# the largest change across the loop's own bar lines by more than this factor (a downbeat is
# louder than the bar's end; a cut-off reverb tail or a missing note would be far more).
SEAM_WINDOW = 0.1
SEAM_LEVEL_SLACK = 1.25


def read_samples(data):
    """(frame rate, channels, sample width, samples as floats) of WAV bytes."""
    with wave.open(io.BytesIO(data), "rb") as w:
        rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        raw = w.readframes(w.getnframes())
    if width != 2:
        return rate, channels, width, []
    values = [int.from_bytes(raw[i:i + 2], "little", signed=True) / synth.FULL_SCALE
              for i in range(0, len(raw), 2)]
    return rate, channels, width, values


def db(level):
    return 20.0 * math.log10(level) if level > 0 else float("-inf")


def rms(values):
    return math.sqrt(sum(x * x for x in values) / len(values)) if values else 0.0


def percentile(values, q):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(q * len(ordered)))]


def check(name, data, rule):
    """Problems found in one file (empty when it passes) and its measurements.

    rule: dict with kind ("effect" or "loop"), min_s, max_s, min_peak, max_peak, max_bytes and,
    for a loop, bar_s (the length of one bar in seconds)."""
    problems = []
    rate, channels, width, x = read_samples(data)
    if (rate, channels, width) != (synth.SAMPLE_RATE, 1, synth.SAMPLE_WIDTH):
        problems.append(f"{name}: is {rate} Hz, {channels} channel(s), {8 * width}-bit; "
                        f"expected {synth.SAMPLE_RATE} Hz mono 16-bit")
        return problems, {}
    if not x:
        return [f"{name}: holds no samples"], {}
    length = len(x) / rate
    peak = max(abs(v) for v in x)
    stats = {"seconds": length, "peak_db": db(peak), "rms_db": db(rms(x)), "bytes": len(data)}

    if not rule["min_s"] <= length <= rule["max_s"]:
        problems.append(f"{name}: lasts {length:.3f} s; expected {rule['min_s']}..{rule['max_s']} s")
    if peak >= CLIP_LEVEL:
        problems.append(f"{name}: clips (peak {peak:.3f} of full scale)")
    if not rule["min_peak"] <= peak <= rule["max_peak"]:
        problems.append(f"{name}: peaks at {peak:.3f} of full scale; expected "
                        f"{rule['min_peak']}..{rule['max_peak']}")
    if len(data) > rule["max_bytes"]:
        problems.append(f"{name}: is {len(data)} bytes; keep it under {rule['max_bytes']}")

    if rule["kind"] == "effect":
        for where, v in (("starts", x[0]), ("ends", x[-1])):
            if abs(v) > EDGE_LIMIT:
                problems.append(f"{name}: {where} at {v:.4f} of full scale, not on silence (it would click)")
    else:
        steps = [abs(b - a) for a, b in zip(x, x[1:])]
        curves = [abs(c - 2 * b + a) for a, b, c in zip(x, x[1:], x[2:])]
        jump = abs(x[0] - x[-1])
        bend = max(abs(x[1] - 2 * x[0] + x[-1]), abs(x[0] - 2 * x[-1] + x[-2]))
        step_limit = percentile(steps, SEAM_PERCENTILE)
        bend_limit = percentile(curves, SEAM_PERCENTILE)
        stats["seam_jump"] = jump
        if jump > step_limit:
            problems.append(f"{name}: the loop's seam jumps {jump:.5f}; the music itself moves at most "
                            f"{step_limit:.5f} per sample ({SEAM_PERCENTILE:.1%} of steps)")
        if bend > bend_limit:
            problems.append(f"{name}: the loop's seam bends {bend:.5f}; the music itself bends at most "
                            f"{bend_limit:.5f} ({SEAM_PERCENTILE:.1%})")
        w = int(SEAM_WINDOW * rate)
        bar = int(round(rule["bar_s"] * rate))

        def change(at):
            before, after = rms(x[at - w:at]), rms(x[at:at + w])
            return abs(db(max(after, 1e-9)) - db(max(before, 1e-9)))

        inner = [change(at) for at in range(bar, len(x) - w, bar)]
        seam = abs(db(max(rms(x[:w]), 1e-9)) - db(max(rms(x[-w:]), 1e-9)))
        stats["seam_level_db"] = seam
        if not inner:
            problems.append(f"{name}: shorter than two bars of {rule['bar_s']} s; can't judge the seam")
        elif seam > max(inner) * SEAM_LEVEL_SLACK:
            problems.append(f"{name}: the level changes {seam:.1f} dB across the loop's seam; its bar "
                            f"lines change at most {max(inner):.1f} dB")
    return problems, stats
