#!/usr/bin/env bash
# The how-to video of the package: a few seconds of drawn text and shapes with a line spoken by
# espeak-ng, H.264 and AAC in MP4, written without timestamps or encoder tags so that the same
# tools give the same bytes.
#   make_video.sh <espeak-ng> <ffmpeg> <font file> <output.mp4>
set -euo pipefail
espeak=$1 ffmpeg=$2 font=$3 output=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$espeak" -v de -w "$work/narration.wav" "Willkommen bei Quendal. Hör zu, sprich nach, und sieh, welcher Laut noch anders klingt."

"$ffmpeg" -hide_banner -loglevel error -y \
  -f lavfi -i "color=c=0x1d3557:s=640x360:r=24:d=7" \
  -i "$work/narration.wav" \
  -filter_complex "[0:v]drawbox=x=60:y=250:w=520:h=12:color=0xf1faee@0.9:t=fill,\
drawbox=x=60:y=250:w='min(520,t*80)':h=12:color=0xe63946:t=fill,\
drawtext=fontfile=${font}:text='Quendal':fontcolor=0xf1faee:fontsize=64:x=(w-text_w)/2:y=80,\
drawtext=fontfile=${font}:text='Hören · Sprechen · Vergleichen':fontcolor=0xa8dadc:fontsize=28:x=(w-text_w)/2:y=180[v];\
[1:a]apad[a]" \
  -map "[v]" -map "[a]" -t 7 \
  -c:v libx264 -preset medium -crf 30 -pix_fmt yuv420p -x264-params threads=1 \
  -c:a aac -b:a 64k -ac 1 \
  -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -movflags +faststart \
  "$work/video.mp4"
mv "$work/video.mp4" "$output"
