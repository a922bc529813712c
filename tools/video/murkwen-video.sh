#!/bin/bash
# The show as one video file to share: MP4 with H.264 at 60 frames a second
# and AAC sound, the index at the front (+faststart) so it plays while it
# downloads, a title and a chapter per scene. The capture tool draws the
# frames, the sound and the chapters; Debian's ffmpeg encodes them.
#   murkwen-video.sh RENDER MEDIA_DIR OUTPUT.mp4 [--scale 1|2|4 | --party] [--gentle] [--from MS] [--to MS] [--quiet]
# --scale: each of the show's pixels as an N x N block (default 2: 1280 x 960,
#   H.264 High at level 4.2), so the pixels stay crisp on any screen. At 2
#   and 4 the stream is 4:2:0 whose every colour sample covers one pixel of
#   the show, so the flashing scenes' single-pixel specks keep their colour;
#   at 1 the stream is 4:4:4 for the same reason (H.264's High 4:4:4
#   profile: fewer players take it).
# --party: the form a demo party's big screen asks for: 1920 x 1080, the
#   picture at the full height (1440 x 1080, each pixel 2.25 screen pixels,
#   scaled sharp: nearest pixel) between black bars, H.264 High at level
#   4.1, which allows 1080 lines at 30 frames a second: the show is drawn at
#   60, as on screen, and every second frame kept. AAC at 192 kbit/s.
# The default video opens with a 4 s warning card of the flashing, silent;
# --gentle captures the gentle show, without it. By default the video holds
# the capture tool's default range, the whole music and the closing tail;
# --from and --to (milliseconds of demo time) take a part of it (the tests
# use short ranges). --quiet hides the
# progress bar. The first audio sample plays with the first frame.
# OUTPUT is written whole or not at all: everything is made in a temporary
# folder and renamed onto the file's path at the end (mv -T: whatever was
# planted there meanwhile, a link is replaced, not followed, and a folder
# refused). The temporary folder is beside the file where that is a folder
# of the user's own, else in $TMPDIR, the video then copied beside the file
# under a name of its own before the rename. A symbolic link is followed as
# the capture tool follows one (tools/output/OutputFile.h): not one that
# leads nowhere, and not another user's link in a sticky folder that anyone
# may write to (/tmp). A device or a named pipe is written in place,
# wherever the user may write it (and only if it is still that one at the
# end); a folder is refused.
# Ctrl+C, SIGTERM and SIGHUP are handed on to the capture tool and the
# encoder, which end at once; the temporary folder goes with them and OUTPUT
# stays as it was. Every failure says why on standard error.
set -euo pipefail
usage() {
    echo "usage: murkwen-video.sh RENDER MEDIA_DIR OUTPUT.mp4 [--scale 1|2|4 | --party] [--gentle] [--from MS] [--to MS] [--quiet]" >&2
    [ $# -eq 0 ] || echo "murkwen-video: $*" >&2
    exit 2
}
fail() { echo "murkwen-video: $*" >&2; exit 1; }
# A step that fails without a reason of its own to give still says what failed.
trap 'echo "murkwen-video: failed (status $?): $BASH_COMMAND" >&2' ERR
# The capture tool and the encoder run in the background while this script
# waits for them: bash runs a trap only once the command in the foreground
# has ended, which for the encoder is minutes. A quit signal is handed on to
# them; what still runs half a second later is killed (the encoder would
# finish its file first, which is thrown away), then the script ends with
# the status a shell gives for the signal. The temporary folder goes on any
# exit.
children=()
# Wakes a child blocked opening the frames' pipe, waiting for the other end
# whose process is gone: it then sees the stream end at once.
release_pipe() {
    if [ -n "$work" ] && [ -p "$work/frames.y4m" ]; then exec 3<>"$work/frames.y4m"; exec 3>&-; fi
}
stop_children() {  # SIGNAL: ask every child still running to end, then make sure
    local pid timer ended left=() keep
    for pid in "${children[@]}"; do kill -s "$1" "$pid" 2>/dev/null && left+=("$pid"); done
    release_pipe
    # One timer for the grace, waited for beside the children: no process
    # is started per look (each takes long on a busy machine).
    sleep 0.5 &
    timer=$!
    while [ ${#left[@]} -gt 0 ]; do
        ended=
        wait -n -p ended "${left[@]}" "$timer" 2>/dev/null || true
        [ -z "$ended" ] || [ "$ended" = "$timer" ] && break
        keep=()
        for pid in "${left[@]}"; do [ "$pid" = "$ended" ] || keep+=("$pid"); done
        left=("${keep[@]}")
    done
    kill -s KILL "${left[@]}" "$timer" 2>/dev/null || true
    wait "${left[@]}" "$timer" 2>/dev/null || true
    children=()
}
quit() {  # SIGNAL STATUS
    trap '' INT TERM HUP
    stop_children "$1"
    echo "murkwen-video: interrupted by SIG$1${output:+; $output is left as it was}" >&2
    exit "$2"
}
trap 'quit INT 130' INT
trap 'quit TERM 143' TERM
trap 'quit HUP 129' HUP
output= work= final=
trap '[ -z "$work" ] || rm -rf -- "$work"; [ -z "$final" ] || rm -f -- "$final"' EXIT
[ $# -ge 3 ] || usage
render=$1 media=$2 output=$3
shift 3
scale=2 scale_given= party= gentle= range=() quiet=
while [ $# -gt 0 ]; do
    case $1 in
        --scale) [ $# -ge 2 ] && [[ $2 =~ ^[124]$ ]] || usage "--scale needs 1, 2 or 4"; scale=$2 scale_given=1; shift 2 ;;
        --party) party=1; shift ;;
        --from|--to) [ $# -ge 2 ] && [[ $2 =~ ^(0|[1-9][0-9]{0,8})$ ]] ||
                usage "$1 needs a whole number of milliseconds"
            range+=("$1" "$2"); shift 2 ;;
        --gentle) gentle=1; shift ;;
        --quiet) quiet=1; shift ;;
        *) usage "unknown argument '$1'" ;;
    esac
done
[ -n "$party" ] && [ -n "$scale_given" ] && usage "--party has its own size: give --scale or --party"
for tool in ffmpeg ffprobe; do
    command -v $tool >/dev/null || fail "$tool is missing: apt-get install ffmpeg"
done
[ -x "$render" ] || fail "$render: no capture tool there (build it: cmake --build build --target murkwen-render)"
music=$media/murkwen_music.ogg
[ -r "$music" ] || fail "$music: no music there (build the media: cmake --build build --target media)"

# The file the output path leads to: its links followed one by one, each
# relative to its own folder, with the capture tool's two refusals.
target=$output
for _ in $(seq 40); do
    [ -L "$target" ] || break
    folder=$(dirname -- "$target")
    read -r mode folder_owner < <(stat -L -c '%a %u' -- "$folder") || fail "cannot read the folder $folder"
    link_owner=$(stat -c %u -- "$target") || fail "cannot read the link $target"
    if (( (8#$mode & 01002) == 01002 )) && [ "$link_owner" != "$(id -u)" ] && [ "$link_owner" != "$folder_owner" ]; then
        fail "$target is a symbolic link in the shared folder $folder (sticky, writable by all) that" \
            "belongs to neither you nor the folder's owner; such a link is not followed"
    fi
    next=$(readlink -- "$target") || fail "cannot read the link $target"
    case $next in /*) target=$next ;; *) target=$folder/$next ;; esac
done
[ -L "$target" ] && fail "$output: too many levels of symbolic links"
[ "$target" != "$output" ] && [ ! -e "$target" ] &&
    fail "$output is a symbolic link to $target, which does not exist"
[ -d "$target" ] && fail "$output is a folder"
folder=$(dirname -- "$target")
in_place= base=${TMPDIR:-/tmp}
if [ -c "$target" ] || [ -p "$target" ]; then
    [ -w "$target" ] || fail "$output is not writable"
    in_place=$(stat -L -c '%d:%i' -- "$target") || fail "cannot read $output"
else
    [ -d "$folder" ] || mkdir -p -- "$folder" || fail "cannot create the folder $folder"
    [ -w "$folder" ] || fail "$folder is not writable"
    [ ! -L "$folder" ] && [ "$(stat -c %u -- "$folder")" = "$(id -u)" ] && base=$folder
fi

work=$(mktemp -d "$base/.murkwen-video.XXXXXX") || fail "cannot create a temporary folder in $base"


shape=("${range[@]}")
[ -n "$gentle" ] && shape+=(--gentle) || shape+=(--warning-card)
frames=(--scale "$scale")
pixels=yuv420p
[ "$scale" = 1 ] && frames+=(--chroma 444) && pixels=yuv444p
# The picture's size and the level that bounds the decoder's work: 1280 x
# 960 at 60 frames a second needs level 4.2, which holds 7 reference frames
# of that size.
picture=(-level:v 4.2 -x264-params ref=7:aq-mode=0:psy=0)
[ "$scale" != 2 ] && picture=(-x264-params ref=8:aq-mode=0:psy=0)
if [ -n "$party" ]; then
    # Drawn one to one in full colour, then scaled by the encoder's nearest
    # pixel; level 4.1 holds 4 reference frames of 1920 x 1080 and 62.5
    # Mbit/s for High.
    frames=(--scale 1 --chroma 444)
    picture=(-vf "fps=30,scale=1440:1080:flags=neighbor,pad=1920:1080:240:0:black"
             -profile:v high -level:v 4.1 -maxrate 50M -bufsize 62M -x264-params ref=4:aq-mode=0:psy=0)
fi
[ -n "$quiet" ] && frames+=(--quiet)

# The sound and the chapters first (no drawing, a few seconds), so that the
# encoder reads them beside the frames in one pass.
"$render" --media "$media" "${shape[@]}" --quiet --wav "$work/sound.wav" --chapters "$work/chapters.txt" &
children=($!)
wait $! || fail "writing the sound and the chapters failed"
children=()
# The frames go from the capture tool through a named pipe into the H.264
# encoder; its progress bar shows the encoder's pace, which sets the
# capture's. The Y4M is BT.601 studio range, which the stream is tagged
# with. The preset, crf, reference count and the tuning for fidelity (no
# adaptive quantisation, no psycho-visual tuning: both spend bits on texture
# that is not in the picture) were chosen by measuring size, PSNR and speed
# (docs/README-capture.md). The sound joins as AAC; ffmpeg's
# MP4 writer records the AAC encoder's priming samples in an edit list, so
# players start the sound exactly with the first frame. The title and the
# chapters come from the capture tool's metadata file.
mkfifo "$work/frames.y4m" || fail "cannot make a named pipe in $work"
start=$(date +%s.%N)
"$render" --media "$media" "${shape[@]}" "${frames[@]}" --y4m "$work/frames.y4m" &
capture=$!
ffmpeg -nostdin -hide_banner -loglevel error -f yuv4mpegpipe -i "$work/frames.y4m" -i "$work/sound.wav" \
    -f ffmetadata -i "$work/chapters.txt" -map 0:v:0 -map 1:a:0 -map_metadata 2 -map_chapters 2 \
    -c:v libx264 -preset veryfast -crf 23 "${picture[@]}" -pix_fmt $pixels \
    -colorspace smpte170m -color_primaries smpte170m -color_trc smpte170m -color_range tv \
    -c:a aac -b:a 192k -movflags +faststart -f mp4 "$work/show.mp4" 2>"$work/encoder.log" &
encoder=$!
children=($capture $encoder)
# Both must succeed: an encoder whose frames stopped early would still make
# a shorter video. The first to fail is the cause; the other then ends by
# itself (the end of its stream, a reader gone), once it is not left waiting
# to open the pipe for an end that is gone. The encoder's complaints are
# shown only when it is the cause.
first_status=0 second_status=0
wait -n -p first $capture $encoder || first_status=$?
release_pipe
[ "$first" = $capture ] && second=$encoder || second=$capture
wait $second || second_status=$?
children=()
if [ $first_status -ne 0 ]; then cause=$first status=$first_status; else cause=$second status=$second_status; fi
if [ $status -ne 0 ]; then
    [ $cause = $capture ] && fail "capturing the frames failed (status $status)"
    cat -- "$work/encoder.log" >&2
    fail "encoding the frames failed (status $status)"
fi
cat -- "$work/encoder.log" >&2
end=$(date +%s.%N)
seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/show.mp4") ||
    fail "cannot read the length of the video made"

if [ -n "$in_place" ]; then
    # Still the device or pipe it was, and no link planted in its place.
    [ ! -L "$target" ] && [ "$(stat -c '%d:%i' -- "$target" 2>/dev/null)" = "$in_place" ] ||
        fail "$output was replaced during the run; nothing was written to it"
    dd if="$work/show.mp4" of="$target" oflag=nofollow conv=notrunc bs=1M status=none || fail "cannot write $output"
else
    made=$work/show.mp4
    if [ "$base" != "$folder" ]; then
        final=$(mktemp "$folder/.murkwen-video.XXXXXX.mp4") || fail "cannot write in $folder"
        chmod "$(printf '%o' $((0666 & ~8#$(umask))))" -- "$final"
        cat -- "$made" >"$final" || fail "cannot write $output"
        made=$final
    fi
    if [ -f "$target" ] && [ ! -L "$target" ]; then chmod --reference="$target" -- "$made" || fail "cannot copy the mode of $output"; fi
    mv -f -T -- "$made" "$target" || fail "cannot write $output: something else is there now"
    final=
fi
awk -v a="$start" -v b="$end" -v s="$seconds" -v out="$output" \
    'BEGIN { printf "murkwen-video: %s, %.1f s of video encoded in %.1f s (%.1fx real time)\n", out, s, b - a, s / (b - a) }'
