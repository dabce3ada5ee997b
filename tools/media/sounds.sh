#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The eight cue sounds: a Russian voice addressing the king over a short
# synthesized motif that starts a moment before it.
# usage: sounds.sh OUTDIR   writes OUTDIR/<name>.wav
set -euo pipefail

out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=22050
intro=0.25   # seconds of motif before the voice comes in
# sox runs repeatable (-R: fixed seeds) and without dither (-D), so a second
# run writes the same bytes.
sx() { sox -R -D "$@"; }

# What each cue says, and its motif: notes played one after another, each
# "SECONDS SYNTH-ARGUMENTS" as sox's synth takes it, "SECONDS rest" for a pause.
declare -A line motif
line[del1]="Ваше величество, торг открыт!"
motif[del1]="0.07 sine 2637|0.07 sine 3136|0.07 sine 2794|0.09 sine 3520|0.5 square 523 square mix 659 square mix 784"
line[voev1]="Ваше величество, война!"
motif[voev1]="0.16 sine 130-45|0.16 sine 130-45|0.16 sine 130-45|0.18 sawtooth 392|0.6 sawtooth 523 sawtooth mix 392"
line[voev2]="Ваше величество, вам наследство!"
motif[voev2]="0.1 square 523|0.1 square 659|0.1 square 784|0.6 square 1047 square mix 784"
line[gena1]="Ваше величество, королева желает бала!"
motif[gena1]="0.12 pluck 262|0.12 pluck 330|0.12 pluck 392|0.12 pluck 523|0.6 pluck 659"
line[doch1]="Ваше величество, дочь выходит замуж!"
motif[doch1]="0.45 sine 880 sine mix 1319|0.45 sine 659 sine mix 988|0.8 sine 880 sine mix 1319"
line[ban1]="Ваше величество, выгодное дело!"
motif[ban1]="0.15 pluck 110|0.15 pluck 131|0.15 pluck 165|0.1 sine 3136|0.4 sine 3951 sine mix 2637"
line[netden]="Ваше величество, казна пуста!"
motif[netden]="0.25 sawtooth 392-370|0.25 sawtooth 370-349|0.7 sawtooth 349-311"
line[nedur]="Ваше величество, не дурите!"
motif[nedur]="0.12 square 98|0.06 rest|0.3 square 98"

# note FILE SECONDS TONE...: one note, with a quick attack and a release over
# its second half so that notes join without clicks.
note() {
  local file=$1 length=$2
  shift 2
  if [ "$1" = rest ]; then
    sx -n -r $rate -c 1 -b 16 "$file" trim 0 "$length"
  else
    sx -n -r $rate -c 1 -b 16 "$file" synth "$length" "$@" \
      fade q 0.005 "$length" "$(awk "BEGIN { print $length / 2 }")"
  fi
}

make_motif() {
  local name=$1 notes=() i=0 tone
  IFS="|" read -ra tones <<< "${motif[$name]}"
  for tone in "${tones[@]}"; do
    # shellcheck disable=SC2086  # the tone is words for synth
    note "$work/$name-$i.wav" $tone
    notes+=("$work/$name-$i.wav")
    i=$((i + 1))
  done
  # softened, so that it stays behind the voice
  sx "${notes[@]}" "$work/$name-motif.wav" lowpass 2500 norm -3
}

make_voice() {
  local name=$1
  espeak-ng -v ru -s 185 -p 35 -w "$work/$name-speech.wav" "${line[$name]}"
  # espeak leaves silence around the words; the motif fills that place
  sx "$work/$name-speech.wav" -r $rate "$work/$name-voice.wav" \
    silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse norm -3 pad "$intro"
}

mkdir -p "$out"
for name in "${!line[@]}"; do
  make_motif "$name"
  make_voice "$name"
  # -3 dB each at these weights cannot clip when mixed
  sx -m -v 0.3 "$work/$name-motif.wav" -v 0.7 "$work/$name-voice.wav" -b 16 \
    "$out/$name.wav" norm -1 fade q 0.01 0 0.05
done
