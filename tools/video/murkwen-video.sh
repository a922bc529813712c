#!/bin/bash
# The show as one video file to share: MP4 with H.264 at 60 frames a second
# and AAC sound, the index at the front (+faststart) so it plays while it
# downloads, a title and a chapter per scene. The capture tool draws the
# frames, the sound and the chapters; Debian's ffmpeg encodes them.
#   murkwen-video.sh RENDER MEDIA_DIR OUTPUT.mp4 [--scale 1|2|4] [--gentle] [--from MS] [--to MS] [--quiet]
# --scale: each of the show's pixels as an N x N block (default 2: 1280 x 960),
#   so the pixels stay crisp on any screen. At 2 and 4 the stream is 4:2:0
#   whose every colour sample covers one pixel of the show, so the flashing
#   scenes' single-pixel specks keep their colour; at 1 the stream is 4:4:4
#   for the same reason (H.264's High 4:4:4 profile: fewer players take it).
# The default video opens with a 4 s warning card of the flashing, silent;
# --gentle captures the gentle show, without it. By default the video holds
# the capture tool's default range, the whole music and the closing tail;
# --from and --to (milliseconds of demo time) take a part of it (the tests
# use short ranges). --quiet hides the
# progress bar. The first audio sample plays with the first frame.
# OUTPUT is written whole or not at all: everything is made in a temporary
# folder beside it and renamed into place at the end. A symbolic link is
# followed; a device or a named pipe is written in place; a folder is refused.
set -euo pipefail
usage() {
    echo "usage: murkwen-video.sh RENDER MEDIA_DIR OUTPUT.mp4 [--scale 1|2|4] [--gentle] [--from MS] [--to MS] [--quiet]" >&2
    [ $# -eq 0 ] || echo "murkwen-video: $*" >&2
    exit 2
}
fail() { echo "murkwen-video: $*" >&2; exit 1; }
[ $# -ge 3 ] || usage
render=$1 media=$2 output=$3
shift 3
scale=2 gentle= range=() quiet=
while [ $# -gt 0 ]; do
    case $1 in
        --scale) [ $# -ge 2 ] && [[ $2 =~ ^[124]$ ]] || usage "--scale needs 1, 2 or 4"; scale=$2; shift 2 ;;
        --from|--to) [ $# -ge 2 ] && [[ $2 =~ ^(0|[1-9][0-9]{0,8})$ ]] ||
                usage "$1 needs a whole number of milliseconds"
            range+=("$1" "$2"); shift 2 ;;
        --gentle) gentle=1; shift ;;
        --quiet) quiet=1; shift ;;
        *) usage "unknown argument '$1'" ;;
    esac
done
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

work=$(mktemp -d "$folder/.murkwen-video.XXXXXX") || fail "cannot create a temporary folder in $folder"
trap 'rm -rf -- "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

shape=("${range[@]}")
[ -n "$gentle" ] && shape+=(--gentle) || shape+=(--warning-card)
frames=(--scale "$scale")
pixels=yuv420p
[ "$scale" = 1 ] && frames+=(--chroma 444) && pixels=yuv444p
[ -n "$quiet" ] && frames+=(--quiet)

# The sound and the chapters first (no drawing, a few seconds), so that the
# encoder reads them beside the frames in one pass.
"$render" --media "$media" "${shape[@]}" --quiet --wav "$work/sound.wav" --chapters "$work/chapters.txt" ||
    fail "writing the sound and the chapters failed"
# The frames go straight from the capture tool into the H.264 encoder; its
# progress bar shows the encoder's pace, which sets the capture's. The Y4M
# is BT.601 studio range, which the stream is tagged with. The preset, crf
# and reference count were chosen by measuring size, PSNR and speed
# (docs/README-capture.md). The sound joins as AAC; ffmpeg's MP4 writer
# records the AAC encoder's priming samples in an edit list, so players
# start the sound exactly with the first frame. The title and the chapters
# come from the capture tool's metadata file.
start=$(date +%s.%N)
"$render" --media "$media" "${shape[@]}" "${frames[@]}" --y4m - |
    ffmpeg -nostdin -hide_banner -loglevel error -f yuv4mpegpipe -i - -i "$work/sound.wav" \
        -f ffmetadata -i "$work/chapters.txt" -map 0:v:0 -map 1:a:0 -map_metadata 2 -map_chapters 2 \
        -c:v libx264 -preset veryfast -crf 20 -x264-params ref=8 -pix_fmt $pixels \
        -colorspace smpte170m -color_primaries smpte170m -color_trc smpte170m -color_range tv \
        -c:a aac -b:a 192k -movflags +faststart -f mp4 "$work/show.mp4" ||
    fail "capturing or encoding the frames failed"
end=$(date +%s.%N)
seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/show.mp4") ||
    fail "cannot read the length of the video made"

if [ -c "$target" ] || [ -p "$target" ]; then
    cat -- "$work/show.mp4" >"$target" || fail "cannot write $output"
else
    [ -f "$target" ] && chmod --reference="$target" -- "$work/show.mp4"
    mv -f -- "$work/show.mp4" "$target" || fail "cannot write $output"
fi
awk -v a="$start" -v b="$end" -v s="$seconds" -v out="$output" \
    'BEGIN { printf "murkwen-video: %s, %.1f s of video encoded in %.1f s (%.1fx real time)\n", out, s, b - a, s / (b - a) }'
