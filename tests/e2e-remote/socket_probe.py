"""A program that opens the phone page's socket by hand (no browser, no
Origin), with a token or none, and, if let in, asks for ANLG 1's fader in
mix 1 at its lowest. Prints "state" when it got the mixer's state, "refused
REASON" or "http STATUS" otherwise.

usage: python3 socket_probe.py HOST:PORT [TOKEN]
"""
import base64
import json
import os
import socket
import struct
import sys


def frame(text):
    data = text.encode()
    mask = os.urandom(4)
    head = bytes([0x81, 0x80 | len(data)]) if len(data) < 126 else \
        bytes([0x81, 0x80 | 126]) + struct.pack("!H", len(data))
    return head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data))


def messages(sock, buffer):
    while True:
        while len(buffer) < 2 or len(buffer) < 2 + (buffer[1] & 0x7f):
            chunk = sock.recv(65536)
            if not chunk:
                return
            buffer += chunk
        length = buffer[1] & 0x7f
        offset = 2
        if length == 126:
            while len(buffer) < 4:
                buffer += sock.recv(65536)
            length, offset = struct.unpack("!H", buffer[2:4])[0], 4
        elif length == 127:
            while len(buffer) < 10:
                buffer += sock.recv(65536)
            length, offset = struct.unpack("!Q", buffer[2:10])[0], 10
        while len(buffer) < offset + length:
            chunk = sock.recv(65536)
            if not chunk:
                return
            buffer += chunk
        opcode = buffer[0] & 0x0f
        payload, buffer = buffer[offset:offset + length], buffer[offset + length:]
        if opcode == 8:
            return
        if opcode == 1:
            yield json.loads(payload)


authority = sys.argv[1]
token = sys.argv[2] if len(sys.argv) > 2 else ""
host, port = authority.rsplit(":", 1)
sock = socket.create_connection((host, int(port)), timeout=5)
key = base64.b64encode(os.urandom(16)).decode()
query = "?token=" + token if token else ""
sock.sendall(("GET /ws%s HTTP/1.1\r\nHost: %s\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n"
              % (query, authority, key)).encode())
reply = b""
while b"\r\n\r\n" not in reply:
    chunk = sock.recv(65536)
    if not chunk:
        break
    reply += chunk
status = reply.split(b" ", 2)[1].decode() if reply.startswith(b"HTTP/1.1 ") else "none"
if status != "101":
    print("http", status)
    sys.exit(0)
for message in messages(sock, bytearray(reply.split(b"\r\n\r\n", 1)[1])):
    if message.get("type") == "state":
        sock.sendall(frame(json.dumps({"type": "set", "address": "/mix/1/input/ANLG1/fader",
                                       "value": 0})))
        print("state")
        break
    if message.get("type") == "refused":
        print("refused", message.get("reason"))
        break
