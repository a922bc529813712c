#!/bin/bash
# The show as one video file to share: MP4 with H.264 (yuv420p, BT.601) at
# 640 x 480 and 60 frames a second, and AAC sound, the index at the front
# (+faststart) so it plays while it downloads. The capture tool draws the
# frames and the sound; Debian's ffmpeg encodes them.
#   murkwen-video.sh RENDER MEDIA_DIR OUTPUT.mp4 [--to MS]
# By default the video holds the whole music and 2.5 s more of the last
# scene; --to ends it earlier (the tests use a short range). The first audio
# sample plays with the first frame, as in the capture tool's own WAV.
# OUTPUT is written whole or not at all: everything is made in a temporary
# folder beside it and renamed into place at the end. A symbolic link is
# followed; a device or a named pipe is written in place; a folder is refused.
set -euo pipefail
usage() { echo "usage: murkwen-video.sh RENDER MEDIA_DIR OUTPUT.mp4 [--to MS]" >&2; exit 2; }
fail() { echo "murkwen-video: $*" >&2; exit 1; }
[ $# -eq 3 ] || [ $# -eq 5 ] || usage
render=$1 media=$2 output=$3 to=
if [ $# -eq 5 ]; then
    [ "$4" == --to ] && [[ $5 =~ ^[1-9][0-9]*$ ]] || usage
    to=$5
fi
for tool in ffmpeg ffprobe; do
    command -v $tool >/dev/null || fail "$tool is missing: apt-get install ffmpeg"
done
[ -x "$render" ] || fail "$render: no capture tool there (build it: cmake --build build --target murkwen-render)"
music=$media/murkwen_music.ogg
[ -r "$music" ] || fail "$music: no music there (build the media: cmake --build build --target media)"

# The path the user named stays what it is: a link leads to where it points.
target=$output
[ -L "$target" ] && target=$(readlink -f -- "$target")
[ -d "$target" ] && fail "$output is a folder"
folder=$(dirname -- "$target")
[ -d "$folder" ] || mkdir -p -- "$folder" || fail "cannot create the folder $folder"
[ -w "$folder" ] || fail "$folder is not writable"

if [ -z "$to" ]; then
    seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$music") ||
        fail "$music: cannot read its length"
    to=$(awk -v s="$seconds" 'BEGIN { printf "%d", s * 1000 + 2500 }')
fi

work=$(mktemp -d "$folder/.murkwen-video.XXXXXX") || fail "cannot create a temporary folder in $folder"
trap 'rm -rf -- "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The frames go straight from the capture tool into the H.264 encoder; the
# tool writes the WAV of the same frames beside them. The capture tool's
# Y4M is BT.601 studio range, which the stream is tagged with. x264's
# ultrafast preset at crf 20: on the late scenes' flashing noise it needs a
# quarter of veryfast's CPU time for the same picture (about 40 dB PSNR),
# in files about a third larger; the encoder, not the capture, sets the pace.
start=$(date +%s.%N)
"$render" --media "$media" --to "$to" --quiet --y4m - --wav "$work/sound.wav" |
    ffmpeg -nostdin -hide_banner -loglevel error -f yuv4mpegpipe -i - \
        -c:v libx264 -preset ultrafast -crf 20 -pix_fmt yuv420p \
        -colorspace smpte170m -color_primaries smpte170m -color_trc smpte170m -color_range tv \
        "$work/picture.mp4" || fail "capturing or encoding the frames failed"
# The sound joins the picture as AAC; ffmpeg's MP4 writer records the AAC
# encoder's priming samples in an edit list, so players start the sound
# exactly with the first frame.
ffmpeg -nostdin -hide_banner -loglevel error -i "$work/picture.mp4" -i "$work/sound.wav" \
    -map 0:v:0 -map 1:a:0 -c:v copy -c:a aac -b:a 192k -movflags +faststart \
    -f mp4 "$work/show.mp4" || fail "encoding the sound failed"
end=$(date +%s.%N)

if [ -c "$target" ] || [ -p "$target" ]; then
    cat -- "$work/show.mp4" >"$target" || fail "cannot write $output"
else
    [ -f "$target" ] && chmod --reference="$target" -- "$work/show.mp4"
    mv -f -- "$work/show.mp4" "$target" || fail "cannot write $output"
fi
awk -v a="$start" -v b="$end" -v ms="$to" -v out="$output" \
    'BEGIN { printf "murkwen-video: %s, %.1f s of show encoded in %.1f s (%.1fx real time)\n", out, ms / 1000, b - a, ms / 1000 / (b - a) }'
