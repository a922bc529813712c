#!/usr/bin/env python3
"""Makes a hostile or damaged copy of an Ogg Vorbis file, for the tests of
the demo, the capture tool and the web player.
    hostile_music.py IN OUT KIND
KIND: rate=N or channels=N (the identification header says so, its page's
checksum made right again, as a crafted file would have it), cut=N (the
first N bytes), half (the first half), noend (every page whole, the last
one's end-of-stream mark taken away, its checksum made right)."""
import struct
import sys


def crc_table():
    table = []
    for i in range(256):
        r = i << 24
        for _ in range(8):
            r = ((r << 1) ^ 0x04C11DB7) if r & 0x80000000 else (r << 1)
        table.append(r & 0xFFFFFFFF)
    return table


TABLE = crc_table()


def checksum(page):
    page = page[:22] + b'\0\0\0\0' + page[26:]
    crc = 0
    for byte in page:
        crc = ((crc << 8) & 0xFFFFFFFF) ^ TABLE[((crc >> 24) ^ byte) & 0xFF]
    return crc


def pages(data):
    """(start, length) of each page."""
    at = 0
    while at + 27 <= len(data) and data[at:at + 4] == b'OggS':
        segments = data[at + 26]
        length = 27 + segments + sum(data[at + 27:at + 27 + segments])
        yield at, length
        at += length


def fix(data, start, length):
    data[start + 22:start + 26] = struct.pack('<I', checksum(bytes(data[start:start + length])))


source, target, kind = sys.argv[1:4]
data = bytearray(open(source, 'rb').read())
name, _, value = kind.partition('=')
if name in ('rate', 'channels'):
    start, length = next(pages(data))
    body = start + 27 + data[start + 26]  # the identification packet
    if name == 'rate':
        data[body + 12:body + 16] = struct.pack('<I', int(value))
    else:
        data[body + 11] = int(value)
    fix(data, start, length)
elif name == 'cut':
    data = data[:int(value)]
elif name == 'half':
    data = data[:len(data) // 2]
elif name == 'noend':
    start, length = list(pages(data))[-1]
    data[start + 5] &= ~4
    fix(data, start, length)
else:
    sys.exit(f'hostile_music.py: unknown kind {kind}')
open(target, 'wb').write(data)
