#!/usr/bin/env python3
"""Clients that ask and never read, for web/tests/serve.test.js and
web/bench/measure-server.js.
    never-read.py PORT COUNT REQUEST [REPEAT]
Opens COUNT connections to 127.0.0.1:PORT, sends REQUEST (the raw bytes of
one or more requests; empty: nothing, a silent connection) REPEAT times
(default 1) on each, prints
"open COUNT sent BYTES", then holds them without reading until its standard
input closes (so it ends with the test, however the test ends). Each line
read from standard input is answered with "closed N": how many of the
connections the server has closed (told by the kernel's TCP state, without
reading a byte).

A server that stops reading (as it should, while it owes answers) would
block the sending for good: a connection is given up on after a second
without progress, or at once when the server closes it; BYTES tells how
much went.

Each connection gets a small receive buffer and segment size before it
connects. On loopback the kernel otherwise takes about 4 MB of a server's
answer per connection: the stalled bytes would sit there, not in the server
under test, and 500 such connections would push the whole machine's TCP
memory into pressure. Node cannot set these options, hence Python.
"""
import socket
import sys

TCP_ESTABLISHED = 1  # the first byte of TCP_INFO: the connection's state

port, count, request = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3].encode('latin-1')
repeat = int(sys.argv[4]) if len(sys.argv) > 4 else 1
# What one send() is given at most: the whole flood is never built in memory.
block = request * max(1, (64 << 10) // max(1, len(request)))
per_block = len(block) // max(1, len(request))
if not request:
    repeat = 0

clients = []
sent = 0
for _ in range(count):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_MAXSEG, 536)
    s.connect(('127.0.0.1', port))
    s.settimeout(1.0)
    left = repeat
    try:
        while left > 0:
            piece = block if left >= per_block else request * left
            view = memoryview(piece)
            while view:
                n = s.send(view)
                view = view[n:]
                sent += n
            left -= len(piece) // len(request)
    except (socket.timeout, ConnectionError):
        pass  # the server stopped reading, or closed the connection
    clients.append(s)
print(f'open {len(clients)} sent {sent}', flush=True)


def closed(s):
    state = s.getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 8)[0]
    return state != TCP_ESTABLISHED


for _ in sys.stdin:
    print(f'closed {sum(1 for s in clients if closed(s))}', flush=True)
