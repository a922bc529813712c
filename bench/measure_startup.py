#!/usr/bin/env python3
"""Measures the native demo's start-up as a viewer meets it: from the exec of
the launcher to each of its three progress lines and to its first frame on
screen (the first SDL_Flip, seen by the preloaded flip counter writing into
a named pipe, so nothing polls). Each run starts the demo afresh in a scratch
folder beside the media, ends it with SIGTERM after the first frame, and
prints the times; then the median and the quickest of each, with the load
average before and after.

The start-up's own work (decoding the pictures beside the audio's start,
building the effects) is measured by the benchmark `StartUp` in
build/bench/murkwen_bench (bench/startup_bench.cpp), in one process, without
the exec. This script is kept for what that benchmark cannot see: the real
program from its exec, with the loading and linking of its libraries, SDL's
start, the video mode and the first flip.

Usage: bench/measure_startup.py BUILD_DIR MEDIA_DIR [RUNS]   (RUNS default 11)

It uses the display and audio of its environment: run it in a desktop
session, or headless under `xvfb-run -a -s "-screen 0 1024x768x24 -noreset"` with
SDL_AUDIODRIVER=dummy (without an audio device the demo shows no frame).
Goals on an idle machine: "init ok" within 0.15 s, the first frame within
0.2 s.
"""
import os
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time

LINES = ["loading images ok", "init classes ok", "init ok"]


def one_run(exe, counter, work):
    pipe = os.path.join(work, "flips")
    if os.path.exists(pipe):
        os.remove(pipe)
    os.mkfifo(pipe)
    # The reader opens first, without waiting; the demo's first flip opens
    # the writing end and writes a line.
    flips = os.open(pipe, os.O_RDONLY | os.O_NONBLOCK)
    env = dict(os.environ, LD_PRELOAD=counter, MURKWEN_FLIP_LOG=pipe)
    start = time.monotonic()
    demo = subprocess.Popen([exe], cwd=work, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    seen = {}
    text = b""
    first_frame = None
    deadline = start + 30
    try:
        while first_frame is None or len(seen) < len(LINES):
            wait = deadline - time.monotonic()
            if wait <= 0:
                raise RuntimeError(f"no first frame within 30 s (lines so far: {sorted(seen)})")
            ready, _, _ = select.select([demo.stdout, flips], [], [], wait)
            now = time.monotonic() - start
            if flips in ready and first_frame is None:
                if os.read(flips, 64):
                    first_frame = now
            if demo.stdout in ready:
                chunk = os.read(demo.stdout.fileno(), 4096)
                if not chunk:
                    raise RuntimeError(f"the demo ended (status {demo.wait()}) after {sorted(seen)}")
                text += chunk
                for line in text.decode(errors="replace").splitlines():
                    if line in LINES and line not in seen:
                        seen[line] = now
    finally:
        demo.send_signal(signal.SIGTERM)
        demo.wait()
        os.close(flips)
    order = sorted(seen, key=seen.get)
    if order != LINES:
        raise RuntimeError(f"the lines came in the order {order}")
    return [seen[line] for line in LINES] + [first_frame]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    build = os.path.realpath(sys.argv[1])
    media = os.path.realpath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 11
    exe = os.path.join(build, "murkwen")
    counter = os.path.join(build, "tests", "libmurkwen_flip_counter.so")
    for needed in (exe, counter):
        if not os.path.exists(needed):
            sys.exit(f"measure_startup.py: {needed} is missing: build the demo with the tests first")
    load_before = open("/proc/loadavg").read().split()[:3]
    results = []
    with tempfile.TemporaryDirectory(prefix="murkwen-startup-") as work:
        os.symlink(media, os.path.join(work, "Media"))
        one_run(exe, counter, work)  # the files and libraries into the page cache
        for _ in range(runs):
            results.append(one_run(exe, counter, work))
            time.sleep(0.2)
    load_after = open("/proc/loadavg").read().split()[:3]
    names = ["loading images ok", "init classes ok", "init ok", "first frame"]
    print(f"load average before: {' '.join(load_before)}, after: {' '.join(load_after)}")
    print(f"{runs} runs of {exe}; seconds from exec")
    print()
    print("| run | " + " | ".join(names) + " |")
    print("|---" * (len(names) + 1) + "|")
    for i, r in enumerate(results, 1):
        print(f"| {i} | " + " | ".join(f"{t:.3f}" for t in r) + " |")
    columns = list(zip(*results))
    print("| median | " + " | ".join(f"{statistics.median(c):.3f}" for c in columns) + " |")
    print("| quickest | " + " | ".join(f"{min(c):.3f}" for c in columns) + " |")


if __name__ == "__main__":
    main()
