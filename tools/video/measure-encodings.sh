#!/bin/bash
# Measures H.264 settings for the show's video: for each "PRESET CRF [X264_PARAMS]" given,
# encodes the capture tool's whole-pixel stream (as murkwen-video.sh does,
# without the card and the sound), then compares every decoded frame with the
# capture tool's own stream of the same frames (ffmpeg's psnr filter: Y, Cb
# and Cr samples together) and prints a table per scene: worst and median
# frame PSNR, the file's size, the encoding's wall and CPU time.
#   measure-encodings.sh RENDER MEDIA_DIR WORK_DIR [--scale N] [--from MS] [--to MS] "PRESET CRF"...
# WORK_DIR keeps the encoded files and the per-frame PSNR logs.
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: measure-encodings.sh RENDER MEDIA_DIR WORK_DIR [--scale N] [--from MS] [--to MS] \"PRESET CRF\"..." >&2; exit 2; }
render=$1 media=$2 work=$3
shift 3
scale=2 range=()
while [ $# -gt 0 ]; do
    case $1 in
        --scale) scale=$2; shift 2 ;;
        --from|--to) range+=("$1" "$2"); shift 2 ;;
        *) break ;;
    esac
done
mkdir -p "$work"
pixels=yuv420p chroma=()
[ "$scale" = 1 ] && pixels=yuv444p chroma=(--chroma 444)
capture=("$render" --media "$media" --quiet --scale "$scale" "${chroma[@]}" "${range[@]}")
"$render" --media "$media" --quiet "${range[@]}" --chapters "$work/chapters.txt"
fps=60

for setting in "$@"; do
    read -r preset crf params <<<"$setting"
    name="$work/${scale}x-$preset-crf$crf${params:+-${params//[:=]/-}}"
    load_before=$(cut -d' ' -f1 /proc/loadavg)
    start=$(date +%s.%N)
    # CPU time of the capture and the encoder together (children of this subshell).
    TIMEFORMAT='%U %S'
    { time { "${capture[@]}" --y4m - |
        ffmpeg -nostdin -v error -y -f yuv4mpegpipe -i - -c:v libx264 -preset "$preset" -crf "$crf" ${params:+-x264-params "$params"} \
            -pix_fmt $pixels "$name.mp4"; }; } 2>"$name.time"
    cpu=$(tail -1 "$name.time")
    end=$(date +%s.%N)
    load_after=$(cut -d' ' -f1 /proc/loadavg)
    "${capture[@]}" --y4m - |
        ffmpeg -nostdin -v error -i "$name.mp4" -f yuv4mpegpipe -i - \
            -lavfi "[0:v][1:v]psnr=stats_file=$name.psnr" -f null -
    frames=$(wc -l <"$name.psnr")
    bytes=$(stat -c %s "$name.mp4")
    # Per scene from the chapter file: worst and median psnr_avg ("inf", an exact frame, counts as 99).
    python3 - "$work/chapters.txt" "$name.psnr" <<PY | tee "$name.txt"
import re, statistics, sys
chapters = re.findall(r"START=(\d+)\nEND=(\d+)\ntitle=(.*)", open(sys.argv[1]).read())
psnr = [float(re.search(r"psnr_avg:(\S+)", line).group(1).replace("inf", "99")) for line in open(sys.argv[2])]
frames, wall, cpu = len(psnr), $end - $start, sum(map(float, "$cpu".split()))
print(f"$preset crf $crf $params: {$bytes / 1e6:.1f} MB, {frames} frames, encoded in {wall:.0f} s wall "
      f"({frames / $fps / wall:.2f}x real time), {cpu:.0f} s CPU, load $load_before to $load_after")
def line(title, values):
    print(f"  {title:28s} worst {min(values):5.1f}  median {statistics.median(values):5.1f}")
for start, end, title in chapters:
    line(title, psnr[int(start):int(end)])
line("whole range", psnr)
PY
done
