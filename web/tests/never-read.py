#!/usr/bin/env python3
"""Clients that ask and never read, for web/tests/serve.test.js.
    never-read.py PORT COUNT REQUEST
Opens COUNT connections to 127.0.0.1:PORT, sends REQUEST (the raw bytes of
one or more requests) on each, prints "open COUNT", then holds them without
reading until its standard input closes (so it ends with the test, however
the test ends).

Each connection gets a small receive buffer and segment size before it
connects. On loopback the kernel otherwise takes about 4 MB of a server's
answer per connection: the stalled bytes would sit there, not in the server
under test, and 500 such connections would push the whole machine's TCP
memory into pressure. Node cannot set these options, hence Python.
"""
import socket
import sys

port, count, request = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3].encode('latin-1')
clients = []
for _ in range(count):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_MAXSEG, 536)
    s.connect(('127.0.0.1', port))
    s.sendall(request)
    clients.append(s)
print(f'open {len(clients)}', flush=True)
sys.stdin.read()
