#!/usr/bin/env python3
"""Writes Snapquest's synthesised sounds into assets/sounds/ and checks them.

    python3 tools/soundgen/soundgen.py              # synthesise, check, write
    python3 tools/soundgen/soundgen.py --check      # the committed files pass and match a fresh run
    python3 tools/soundgen/soundgen.py --only button.wav --out /tmp/s

Standard library only. Deterministic: noise comes from seeded generators, so a run with unchanged
sources gives byte-identical files. Nothing is written unless every file passes its checks.
"""

import argparse
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import sounds  # noqa: E402
import synth  # noqa: E402
import wavcheck  # noqa: E402

DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "sounds"))

# What each file must measure up to. Effects stay small and well below clipping; the music stays
# quieter than the softest effect (picture_out peaks at 0.45) and under 2 MB.
EFFECT_BYTES = 64 * 1024
MUSIC_BYTES = 2_000_000
RULES = {
    "button.wav": {"kind": "effect", "min_s": 0.04, "max_s": 0.15, "min_peak": 0.3, "max_peak": 0.8,
                   "max_bytes": EFFECT_BYTES},
    "shutter_button.wav": {"kind": "effect", "min_s": 0.03, "max_s": 0.12, "min_peak": 0.3,
                           "max_peak": 0.8, "max_bytes": EFFECT_BYTES},
    "picture_out.wav": {"kind": "effect", "min_s": 0.3, "max_s": 0.5, "min_peak": 0.3, "max_peak": 0.8,
                        "max_bytes": EFFECT_BYTES},
    "music_loop.wav": {"kind": "loop", "min_s": 16.0, "max_s": 24.0, "min_peak": 0.15,
                       "max_peak": 0.4, "max_bytes": MUSIC_BYTES,
                       "bar_s": 60.0 * sounds.BEATS_PER_BAR / sounds.MUSIC_BPM},
}


# Shipped compressed: the music as Ogg Vorbis (a tenth of the WAV's download in the browser), made
# from the checked WAV by oggenc (Debian package vorbis-tools) at this quality (about 80 kbit/s).
COMPRESSED = {"music_loop.wav": "music_loop.ogg"}
OGG_QUALITY = "2"


def write_compressed(wav_bytes, ogg_path):
    if not shutil.which("oggenc"):
        raise SystemExit("oggenc is missing: apt-get install vorbis-tools")
    subprocess.run(["oggenc", "--quiet", "-q", OGG_QUALITY, "--serial", "1", "-o", ogg_path, "-"],
                   input=wav_bytes, check=True)


def synthesise(names):
    return {name: synth.wav_bytes(sounds.SOUNDS[name][0]()) for name in names}


def report(name, stats):
    line = (f"{name:20s} {stats['seconds']:7.3f} s  peak {stats['peak_db']:6.1f} dBFS  "
            f"rms {stats['rms_db']:6.1f} dBFS  {stats['bytes']:8d} bytes")
    if "seam_jump" in stats:
        line += f"  seam: jump {stats['seam_jump']:.5f}, level {stats['seam_level_db']:.1f} dB"
    print(line)


def max_sample_difference(a, b):
    _, _, _, x = wavcheck.read_samples(a)
    _, _, _, y = wavcheck.read_samples(b)
    if len(x) != len(y):
        return None
    return max((abs(p - q) for p, q in zip(x, y)), default=0.0) * synth.FULL_SCALE


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=DEFAULT_OUT, help="folder of the sound files (default: assets/sounds)")
    parser.add_argument("--check", action="store_true",
                        help="write nothing: check the files in --out and compare them with a fresh run")
    parser.add_argument("--only", nargs="+", choices=sorted(sounds.SOUNDS), help="just these files")
    args = parser.parse_args()
    names = args.only or list(sounds.SOUNDS)

    fresh = synthesise(names)
    problems = []
    for name in names:
        data = fresh[name]
        if args.check:
            path = os.path.join(args.out, name)
            if name in COMPRESSED:
                # Lossy: the committed file is only checked to be there; the WAV is checked below.
                if not os.path.isfile(os.path.join(args.out, COMPRESSED[name])):
                    problems.append(f"{COMPRESSED[name]}: missing from {args.out} (run soundgen.py)")
                found, stats = wavcheck.check(name, data, RULES[name])
                problems += found
                if stats:
                    report(name, stats)
                continue
            if not os.path.isfile(path):
                problems.append(f"{name}: missing from {args.out} (run soundgen.py without --check)")
                continue
            with open(path, "rb") as f:
                data = f.read()
            if data != fresh[name]:
                diff = max_sample_difference(data, fresh[name])
                what = "a different length" if diff is None else f"samples up to {diff:.0f} steps apart"
                problems.append(f"{name}: differs from a fresh run ({what}); regenerate and commit it")
        found, stats = wavcheck.check(name, data, RULES[name])
        problems += found
        if stats:
            report(name, stats)

    if problems:
        for p in problems:
            print("error: " + p, file=sys.stderr)
        return 1
    if not args.check:
        os.makedirs(args.out, exist_ok=True)
        for name in names:
            if name in COMPRESSED:
                write_compressed(fresh[name], os.path.join(args.out, COMPRESSED[name]))
                continue
            with open(os.path.join(args.out, name), "wb") as f:
                f.write(fresh[name])
        print(f"wrote {len(names)} file(s) to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
