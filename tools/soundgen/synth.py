"""Building blocks for Snapquest's synthesised sounds: notes, envelopes, filters, WAV output.

Everything works on plain lists of floats (full scale = 1.0) at one sample rate. Nothing here is
random unless a seeded random.Random is passed in, so a run always gives the same samples.
"""

import io
import math
import random
import wave

SAMPLE_RATE = 44100          # Hz: the mixer's rate, so no resampling can touch the loop seam
SAMPLE_WIDTH = 2             # bytes: 16-bit PCM
FULL_SCALE = 32767           # largest 16-bit sample

# Wavetable size for the oscillators: a power of two, large enough that the table's own
# interpolation error (~1e-6) stays far below a 16-bit step.
TABLE_SIZE = 4096


def midi_hz(note):
    """Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz)."""
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def seconds(n_samples):
    return n_samples / SAMPLE_RATE


def samples(secs):
    return int(round(secs * SAMPLE_RATE))


def silence(n):
    return [0.0] * n


def harmonic_table(partials):
    """One cycle of a waveform made of (harmonic number, amplitude) pairs."""
    table = [0.0] * (TABLE_SIZE + 1)
    for i in range(TABLE_SIZE + 1):
        phase = 2.0 * math.pi * i / TABLE_SIZE
        table[i] = sum(a * math.sin(h * phase) for h, a in partials)
    return table


def table_tone(table, hz, n, phase=0.0):
    """n samples of a wavetable played at hz (linear interpolation between table entries)."""
    out = [0.0] * n
    step = hz * TABLE_SIZE / SAMPLE_RATE
    pos = phase * TABLE_SIZE
    for i in range(n):
        k = int(pos)
        f = pos - k
        a = table[k]
        out[i] = a + (table[k + 1] - a) * f
        pos += step
        if pos >= TABLE_SIZE:
            pos -= TABLE_SIZE
    return out


def sine_sweep(hz_from, hz_to, n):
    """A sine whose pitch glides exponentially from hz_from to hz_to over n samples."""
    out = [0.0] * n
    phase = 0.0
    ratio = hz_to / hz_from
    for i in range(n):
        hz = hz_from * ratio ** (i / max(1, n - 1))
        out[i] = math.sin(phase)
        phase += 2.0 * math.pi * hz / SAMPLE_RATE
    return out


def noise(n, rng):
    """White noise in -1..1 from a seeded generator."""
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def adsr(n, attack, release, decay_tau=None, sustain=1.0):
    """Envelope over n samples: a half-cosine rise (attack s), optional exponential decay
    towards `sustain` with time constant decay_tau s, and a raised-cosine fall over the last
    `release` s that ends exactly at zero (no click)."""
    env = [0.0] * n
    a = max(1, samples(attack))
    r = max(1, samples(release))
    for i in range(n):
        if i < a:
            # Half-cosine rise: no corner at the start.
            v = 0.5 - 0.5 * math.cos(math.pi * i / a)
        elif decay_tau:
            t = (i - a) / SAMPLE_RATE
            v = sustain + (1.0 - sustain) * math.exp(-t / decay_tau)
        else:
            v = 1.0
        if i >= n - r:
            k = (n - 1 - i) / r
            v *= 0.5 - 0.5 * math.cos(math.pi * k)
        env[i] = v
    return env


def multiply(a, b):
    return [x * y for x, y in zip(a, b)]


def scale(a, gain):
    return [x * gain for x in a]


def mix_into(dest, src, start, gain=1.0, wrap=False):
    """Adds src into dest from index start. With wrap, what runs past the end continues at the
    beginning (a seamless loop); without, it is cut off."""
    n = len(dest)
    for i, x in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dest[j] += x * gain


def one_pole_lowpass(a, cutoff_hz):
    """Gentle 6 dB/octave low-pass: takes the edge off clicks and noise."""
    k = 1.0 - math.exp(-2.0 * math.pi * cutoff_hz / SAMPLE_RATE)
    out = [0.0] * len(a)
    y = 0.0
    for i, x in enumerate(a):
        y += k * (x - y)
        out[i] = y
    return out


def one_pole_highpass(a, cutoff_hz):
    low = one_pole_lowpass(a, cutoff_hz)
    return [x - y for x, y in zip(a, low)]


def resonator(a, hz, q):
    """Two-pole band-pass (a struck body ringing at hz); q sets how long it rings."""
    w = 2.0 * math.pi * hz / SAMPLE_RATE
    r = math.exp(-w / (2.0 * q))
    c1 = 2.0 * r * math.cos(w)
    c2 = -r * r
    gain = 1.0 - r
    out = [0.0] * len(a)
    y1 = y2 = 0.0
    for i, x in enumerate(a):
        y = gain * x + c1 * y1 + c2 * y2
        out[i] = y
        y2, y1 = y1, y
    return out


# Room for the loop: delay lengths in samples (mutually prime, 25-40 ms) of a small
# Schroeder reverb; feedback sets the tail (~1.2 s to -60 dB), wet how much of it is heard.
REVERB_COMBS = (1116, 1188, 1277, 1356, 1422, 1491)
REVERB_ALLPASSES = (556, 441, 341)
REVERB_FEEDBACK = 0.80
REVERB_DAMP = 0.3            # share of high end lost per echo: a warm, not metallic, room
REVERB_ALLPASS_GAIN = 0.5


def loop_reverb(dry, wet):
    """A small room on a loop: the filters run over the loop twice and the second pass is kept, so
    the tail of the end rings on into the beginning exactly as it would when the loop repeats."""
    n = len(dry)
    acc = [0.0] * n
    for delay in REVERB_COMBS:
        buf = [0.0] * delay
        idx = 0
        store = 0.0
        for rep in range(2):
            for i in range(n):
                y = buf[idx]
                store = y * (1.0 - REVERB_DAMP) + store * REVERB_DAMP
                buf[idx] = dry[i] + store * REVERB_FEEDBACK
                idx += 1
                if idx == delay:
                    idx = 0
                if rep == 1:
                    acc[i] += y
    out = [x / len(REVERB_COMBS) for x in acc]
    for delay in REVERB_ALLPASSES:
        buf = [0.0] * delay
        idx = 0
        res = [0.0] * n
        for rep in range(2):
            for i in range(n):
                b = buf[idx]
                x = out[i]
                y = -x + b
                buf[idx] = x + b * REVERB_ALLPASS_GAIN
                idx += 1
                if idx == delay:
                    idx = 0
                if rep == 1:
                    res[i] = y
        out = res
    return [d + w * wet for d, w in zip(dry, out)]


def normalise(a, peak):
    """Scales so the loudest sample reaches `peak` (of full scale)."""
    top = max(abs(x) for x in a)
    return scale(a, peak / top) if top > 0 else list(a)


def to_pcm16(a):
    """Rounds to 16-bit little-endian PCM bytes (clamped; callers keep well under full scale)."""
    out = bytearray(2 * len(a))
    for i, x in enumerate(a):
        v = int(round(x * FULL_SCALE))
        v = -FULL_SCALE if v < -FULL_SCALE else FULL_SCALE if v > FULL_SCALE else v
        out[2 * i] = v & 0xFF
        out[2 * i + 1] = (v >> 8) & 0xFF
    return bytes(out)


def wav_bytes(a):
    """A mono 16-bit WAV file at SAMPLE_RATE."""
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(SAMPLE_WIDTH)
        w.setframerate(SAMPLE_RATE)
        w.writeframes(to_pcm16(a))
    return buf.getvalue()


def seeded(seed):
    return random.Random(seed)
