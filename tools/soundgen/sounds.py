"""The recipes of Snapquest's synthesised sounds. Each returns its samples (floats, mono,
synth.SAMPLE_RATE); soundgen.py writes and checks them."""

import math

import synth as s

# --- Effects: peaks (share of full scale) leave the shutter and chime from the sound theme on top.
BUTTON_PEAK = 0.5
TAP_PEAK = 0.55
PICTURE_OUT_PEAK = 0.45


def button():
    """A soft, short blip: a sine gliding down a fifth, gone in 75 ms."""
    n = s.samples(0.075)
    tone = s.sine_sweep(1320.0, 880.0, n)
    # A faint octave gives it a rounder, less "test tone" colour.
    octave = s.sine_sweep(2640.0, 1760.0, n)
    body = [a + 0.12 * b for a, b in zip(tone, octave)]
    env = s.adsr(n, attack=0.003, release=0.02, decay_tau=0.022, sustain=0.0)
    return s.normalise(s.multiply(body, env), BUTTON_PEAK)


def shutter_button():
    """A light fingertip tap on a plastic button: a short ringing tick over a soft low knock."""
    n = s.samples(0.06)
    rng = s.seeded(7)
    burst = s.multiply(s.noise(n, rng), s.adsr(n, attack=0.0005, release=0.01, decay_tau=0.003, sustain=0.0))
    tick = s.resonator(burst, 1800.0, 6.0)
    tick = s.normalise(tick, 1.0)
    knock = s.multiply(s.sine_sweep(210.0, 170.0, n),
                       s.adsr(n, attack=0.001, release=0.015, decay_tau=0.012, sustain=0.0))
    mix = [a + 0.6 * b for a, b in zip(tick, knock)]
    mix = s.one_pole_lowpass(mix, 6000.0)
    # The low-pass lags a little: close the tail again so the file ends on zero.
    mix = s.multiply(mix, s.adsr(n, attack=0.0005, release=0.01))
    return s.normalise(mix, TAP_PEAK)


def picture_out():
    """A photo sliding out of the camera: a small motor buzzing up in pitch ("zzip") with the
    hiss of paper, 0.42 s."""
    n = s.samples(0.42)
    rng = s.seeded(11)
    # The motor: a train of tiny clicks whose rate rises from 70 to 140 per second.
    clicks = [0.0] * n
    phase = 0.0
    for i in range(n):
        rate = 70.0 * 2.0 ** (i / n)
        phase += rate / s.SAMPLE_RATE
        if phase >= 1.0:
            phase -= 1.0
            for k in range(s.samples(0.0015)):
                if i + k < n:
                    clicks[i + k] += rng.uniform(-1.0, 1.0) * math.exp(-k / 20.0)
    motor = s.normalise(s.one_pole_lowpass(s.resonator(clicks, 1400.0, 4.0), 4000.0), 1.0)
    # The paper: broad-band hiss, shaped soft.
    paper = s.normalise(s.one_pole_lowpass(s.resonator(s.noise(n, rng), 3000.0, 0.8), 5000.0), 1.0)
    paper_env = s.adsr(n, attack=0.12, release=0.1)
    mix = [m + 0.35 * p * e for m, p, e in zip(motor, paper, paper_env)]
    mix = s.multiply(mix, s.adsr(n, attack=0.03, release=0.09))
    return s.normalise(mix, PICTURE_OUT_PEAK)


# --- Music: a warm loop of eight chords in F major, 96 beats per minute, one bar (2.5 s) each.
MUSIC_BPM = 96
BEATS_PER_BAR = 4
MUSIC_PEAK = 0.3            # quiet under the effects (about -10 dBFS at its loudest)
MUSIC_REVERB_WET = 0.35

# Pad voicing (MIDI notes, close around middle C so each chord glides into the next) and bass.
CHORDS = [
    ("Fmaj7", (53, 57, 60, 64), 41),
    ("Am7", (52, 55, 57, 60), 45),
    ("Dm7", (53, 57, 60, 62), 38),
    ("Bbmaj7", (53, 57, 58, 62), 46),
    ("Gm7", (53, 55, 58, 62), 43),
    ("Am7", (52, 55, 57, 60), 45),
    ("Bbmaj7", (53, 57, 58, 62), 46),
    ("C7sus4", (55, 58, 60, 65), 48),
]
# The tune on a soft bell: (bar, beat, MIDI note, length in beats).
MELODY = [
    (0, 0, 76, 2), (0, 2, 72, 2),
    (1, 0, 76, 1.5), (1, 1.5, 79, 2.5),
    (2, 0, 77, 2), (2, 2, 74, 2),
    (3, 0, 74, 3), (3, 3, 77, 1),
    (4, 0, 74, 2), (4, 2, 70, 2),
    (5, 0, 72, 3), (5, 3, 76, 1),
    (6, 0, 74, 2), (6, 2, 77, 2),
    (7, 0, 77, 2), (7, 2, 76, 2),
]
# Arpeggio: chord tones an octave above the pad, one per eighth note, up and back down.
ARPEGGIO = (0, 1, 2, 3, 2, 1, 2, 3)

PAD_PARTIALS = [(1, 1.0), (2, 0.22), (3, 0.07)]     # soft, nearly a sine: warm, never buzzy
PAD_DETUNE_CENTS = 4.0                              # two voices a hair apart: a slow shimmer
PAD_ATTACK = 0.45
PAD_RELEASE = 0.9                                   # rings into the next chord: no gaps
PLUCK_PARTIALS = [(1, 1.0), (2, 0.18), (4, 0.05)]
BELL_RATIO = 2.76                                   # a bar's first overtone: bell, not organ

PAD_GAIN = 0.11
ARP_GAIN = 0.14
BASS_GAIN = 0.26
BELL_GAIN = 0.16


def music_length():
    beat = 60.0 / MUSIC_BPM
    return s.samples(beat * BEATS_PER_BAR * len(CHORDS))


def _pad_note(table, hz, n):
    detune = 2.0 ** (PAD_DETUNE_CENTS / 1200.0)
    a = s.table_tone(table, hz * detune, n)
    b = s.table_tone(table, hz / detune, n, phase=0.37)
    env = s.adsr(n, attack=PAD_ATTACK, release=PAD_RELEASE)
    return [(x + y) * 0.5 * e for x, y, e in zip(a, b, env)]


def _pluck(table, hz, n, tau):
    env = s.adsr(n, attack=0.004, release=0.05, decay_tau=tau, sustain=0.0)
    return s.multiply(s.table_tone(table, hz, n), env)


def _bell(hz, n):
    fundamental = s.table_tone(s.harmonic_table([(1, 1.0)]), hz, n)
    overtone = s.table_tone(s.harmonic_table([(1, 1.0)]), hz * BELL_RATIO, n)
    slow = s.adsr(n, attack=0.01, release=0.25, decay_tau=1.1, sustain=0.0)
    fast = s.adsr(n, attack=0.004, release=0.05, decay_tau=0.25, sustain=0.0)
    return [f * a + 0.18 * o * b for f, o, a, b in zip(fundamental, overtone, slow, fast)]


def music_loop():
    """The background loop. Every note is laid into one circular buffer, so whatever rings past
    the end goes on at the beginning: the loop repeats without a seam."""
    n = music_length()
    beat = s.samples(60.0 / MUSIC_BPM)
    bar = beat * BEATS_PER_BAR
    eighth = beat // 2
    out = s.silence(n)
    pad_table = s.harmonic_table(PAD_PARTIALS)
    pluck_table = s.harmonic_table(PLUCK_PARTIALS)
    bass_table = s.harmonic_table([(1, 1.0), (2, 0.3)])

    for index, (_, notes, bass) in enumerate(CHORDS):
        start = index * bar
        length = bar + s.samples(PAD_RELEASE)
        for note in notes:
            s.mix_into(out, _pad_note(pad_table, s.midi_hz(note), length), start, PAD_GAIN, wrap=True)
        # Bass on beats 1 and 3, the second a little softer.
        for beat_index, gain in ((0, 1.0), (2, 0.7)):
            tone = _pluck(bass_table, s.midi_hz(bass), 2 * beat, tau=0.55)
            s.mix_into(out, tone, start + beat_index * beat, BASS_GAIN * gain, wrap=True)
        for step, pick in enumerate(ARPEGGIO):
            hz = s.midi_hz(notes[pick] + 12)
            accent = 1.0 if step % 2 == 0 else 0.7
            tone = _pluck(pluck_table, hz, s.samples(0.7), tau=0.22)
            s.mix_into(out, tone, start + step * eighth, ARP_GAIN * accent, wrap=True)

    for bar_index, at, note, beats in MELODY:
        length = int(beats * beat) + s.samples(0.6)
        s.mix_into(out, _bell(s.midi_hz(note), length), bar_index * bar + int(at * beat), BELL_GAIN,
                   wrap=True)

    out = s.loop_reverb(out, MUSIC_REVERB_WET)
    # Take out any offset the bass left (a DC step would click when the music starts or stops).
    mean = sum(out) / n
    out = [x - mean for x in out]
    return s.normalise(out, MUSIC_PEAK)


# File name -> (recipe, kind). "effect": a one-shot that starts and ends on silence; "loop": music.
SOUNDS = {
    "button.wav": (button, "effect"),
    "shutter_button.wav": (shutter_button, "effect"),
    "picture_out.wav": (picture_out, "effect"),
    "music_loop.wav": (music_loop, "loop"),
}
