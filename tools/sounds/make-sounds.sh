#!/usr/bin/env bash
# make-sounds.sh OUTPUT_FOLDER
# Synthesises the example game's sounds with sox: the effects jump, coin, powerup, hurt, death,
# checkpoint, teleport and click as 22050 Hz mono 16-bit .wav files, and music.ogg, an 8-second
# loop (a melody over a bass line and a soft off-beat tick, 120 beats a minute). Every sound is made
# from oscillators here, nothing is sampled. sox runs in its repeatable mode (-R: fixed seeds and no
# time stamps) without dither (-D), so the same sox writes the same bytes every time.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: make-sounds.sh OUTPUT_FOLDER" >&2
  exit 2
fi
out=$1
command -v sox >/dev/null || { echo "make-sounds.sh: sox is not installed (scripts/install-deps.sh)" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=22050
sx() { sox -R -D -q "$@"; }
# tone FILE SECONDS WAVE FREQUENCY [EFFECT...]: one oscillator, mono, at the common rate.
tone() {
  local file=$1 seconds=$2 wave=$3 frequency=$4
  shift 4
  sx -n -r $rate -c 1 -b 16 "$file" synth "$seconds" "$wave" "$frequency" "$@"
}
# Frequency of a note name such as A4, C#5 or Bb3.
freq() {
  awk -v n="$1" 'BEGIN {
    split("C C# D D# E F F# G G# A A# B", names, " ");
    letter = substr(n, 1, 1); rest = substr(n, 2); acc = "";
    if (substr(rest, 1, 1) == "#" || substr(rest, 1, 1) == "b") { acc = substr(rest, 1, 1); rest = substr(rest, 2) }
    for (i = 1; i <= 12; i++) if (names[i] == letter) semitone = i - 1;
    if (acc == "#") semitone++; if (acc == "b") semitone--;
    midi = (rest + 1) * 12 + semitone;
    printf "%.3f", 440 * 2 ^ ((midi - 69) / 12) }'
}

# Effects.
tone "$out/jump.wav" 0.22 sine 280-880 fade q 0.005 0.22 0.12 gain -5
tone "$work/c1.wav" 0.07 square "$(freq B5)" gain -15
tone "$work/c2.wav" 0.26 square "$(freq E6)" fade q 0 0.26 0.22 gain -15
sx "$work/c1.wav" "$work/c2.wav" "$out/coin.wav"
notes=()
for n in C5 E5 G5 C6 E6; do
  tone "$work/p_$n.wav" 0.08 triangle "$(freq "$n")" fade q 0.003 0.08 0.02 gain -4
  notes+=("$work/p_$n.wav")
done
tone "$work/p_end.wav" 0.3 triangle "$(freq G6)" tremolo 14 50 fade q 0 0.3 0.28 gain -4
sx "${notes[@]}" "$work/p_end.wav" "$out/powerup.wav"
tone "$out/hurt.wav" 0.28 sawtooth 420-110 gain -8 lowpass 1800 tremolo 30 60 fade q 0.003 0.28 0.15
tone "$out/death.wav" 0.9 triangle 660-140 tremolo 7 40 fade q 0.01 0.9 0.5 gain -3
for n in G5 C6 E6; do tone "$work/b_$n.wav" 0.9 sine "$(freq "$n")" fade q 0.003 0.9 0.85; done
sx -m -v 0.3 "$work/b_G5.wav" -v 0.3 "$work/b_C6.wav" -v 0.3 "$work/b_E6.wav" "$out/checkpoint.wav"
tone "$out/teleport.wav" 0.65 sine 220-1760 tremolo 22 80 fade q 0.02 0.65 0.25 gain -4
tone "$out/click.wav" 0.035 square 1400 fade q 0.001 0.035 0.03 gain -14

# Music: eighth notes of 0.25 s at 120 beats a minute, four bars. "-" rests.
melody=(A4 C5 E5 A5 G5 E5 D5 E5
        F5 E5 C5 A4 C5 D5 E5 -
        G4 C5 E5 G5 F5 E5 D5 C5
        D5 E5 D5 B4 G4 B4 E5 -)
bass=(A2 A2 E3 A2  F2 F2 C3 F2  C3 C3 G2 C3  G2 G2 E2 E2)
sx -n -r $rate -c 1 -b 16 "$work/rest8.wav" trim 0 0.25
parts=()
for i in "${!melody[@]}"; do
  n=${melody[$i]}
  if [ "$n" = "-" ]; then
    parts+=("$work/rest8.wav")
  else
    tone "$work/m_$i.wav" 0.25 triangle "$(freq "$n")" fade q 0.005 0.25 0.12 gain -6
    parts+=("$work/m_$i.wav")
  fi
done
sx "${parts[@]}" "$work/melody.wav"
parts=()
for i in "${!bass[@]}"; do
  tone "$work/q_$i.wav" 0.5 sawtooth "$(freq "${bass[$i]}")" gain -4 lowpass 500 fade q 0.01 0.5 0.2
  parts+=("$work/q_$i.wav")
done
sx "${parts[@]}" "$work/bass.wav"
# The tick: a short burst of filtered noise on every off-beat.
sx -n -r $rate -c 1 -b 16 "$work/tick.wav" synth 0.04 noise gain -22 highpass 6000 fade q 0 0.04 0.035
sx -n -r $rate -c 1 -b 16 "$work/gap.wav" trim 0 0.21
parts=()
for _ in $(seq 16); do parts+=("$work/gap.wav" "$work/tick.wav" "$work/gap.wav" "$work/rest8.wav"); done
sx "${parts[@]}" "$work/ticks_long.wav"
sx "$work/ticks_long.wav" "$work/ticks.wav" trim 0 8
sx -m -v 0.9 "$work/melody.wav" -v 0.8 "$work/bass.wav" -v 0.8 "$work/ticks.wav" -r $rate -c 1 -C 4 "$out/music.ogg" trim 0 8
