#!/usr/bin/env python3
"""frames_by_scene.py CHAPTERS < Y4M: one line per scene of the chapter file
(ffmetadata, as murkwen-render --chapters writes it): the SHA-256 of that
scene's frames in the y4m stream on standard input, and the scene's title.
The stream's header (the first line) is hashed as a line of its own."""
import hashlib
import sys


def chapters(path):
    scenes, current = [], {}
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if line == "[CHAPTER]":
            current = {}
            scenes.append(current)
        elif "=" in line and scenes:
            key, value = line.split("=", 1)
            current[key] = value
    return [(int(s["START"]), int(s["END"]), s["title"]) for s in scenes]


def main():
    scenes = chapters(sys.argv[1])
    stream = sys.stdin.buffer
    header = stream.readline()
    fields = dict((f[:1], f[1:]) for f in header.split()[1:])
    width, height = int(fields[b"W"]), int(fields[b"H"])
    chroma = fields.get(b"C", b"420jpeg")
    plane = width * height
    size = plane * 3 if chroma.startswith(b"444") else plane + 2 * ((width + 1) // 2) * ((height + 1) // 2)
    print(hashlib.sha256(header).hexdigest(), "header")
    frame = 0
    for start, end, title in scenes:
        digest = hashlib.sha256()
        while frame < end:
            marker = stream.readline()
            data = stream.read(size)
            if not marker.startswith(b"FRAME") or len(data) != size:
                print("the stream ends at frame %d, inside '%s'" % (frame, title), file=sys.stderr)
                return 1
            if frame >= start:
                digest.update(marker + data)
            frame += 1
        print(digest.hexdigest(), title)
    return 0


if __name__ == "__main__":
    sys.exit(main())
