#!/usr/bin/env python3
"""A pointer for a headless wlroots desktop, through the wlr virtual-pointer protocol.

A headless sway has no input devices, so its seat has no pointer and clients get no pointer
events, not even from swaymsg's "seat - cursor" commands. This client adds a virtual pointer
to the seat for as long as it runs and moves and clicks it as told, one command a line on
standard input, each done (the compositor has handled it) before the next is read:

  move X Y      put the pointer at X, Y of the output layout (absolute, in layout pixels)
  press         press the left button      release   release it     click   both
  wait MS       do nothing for MS milliseconds

It prints "ready" once the pointer exists. Needs WAYLAND_DISPLAY (and XDG_RUNTIME_DIR) and the
layout's size as arguments: virtual-pointer.py WIDTH HEIGHT. Speaks the Wayland wire protocol
directly, so it needs nothing beyond Python.
"""

import os
import socket
import struct
import sys
import time

BTN_LEFT = 0x110
DISPLAY_ID = 1


class Wayland:
    def __init__(self):
        display = os.environ["WAYLAND_DISPLAY"]
        path = display if display.startswith("/") else os.path.join(os.environ["XDG_RUNTIME_DIR"], display)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id = 2
        self.buffer = b""
        self.globals = {}  # interface name -> (global name, version)

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, object_id, opcode, payload=b""):
        self.sock.sendall(struct.pack("<II", object_id, (8 + len(payload)) << 16 | opcode) + payload)

    @staticmethod
    def string(text):
        data = text.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

    def read_event(self):
        while len(self.buffer) < 8 or len(self.buffer) < (struct.unpack_from("<I", self.buffer, 4)[0] >> 16):
            chunk = self.sock.recv(65536)
            if not chunk:
                sys.exit("virtual-pointer: the compositor closed the connection")
            self.buffer += chunk
        object_id, word = struct.unpack_from("<II", self.buffer)
        size, opcode = word >> 16, word & 0xFFFF
        payload = self.buffer[8:size]
        self.buffer = self.buffer[size:]
        return object_id, opcode, payload

    def roundtrip(self, registry=None):
        """Waits until the compositor has handled every request sent so far."""
        callback = self.new_id()
        self.send(DISPLAY_ID, 0, struct.pack("<I", callback))  # wl_display.sync
        while True:
            object_id, opcode, payload = self.read_event()
            if object_id == callback:
                return
            if object_id == DISPLAY_ID and opcode == 0:  # wl_display.error
                _, code = struct.unpack_from("<II", payload)
                length = struct.unpack_from("<I", payload, 8)[0]
                sys.exit("virtual-pointer: protocol error %d: %s" % (code, payload[12:12 + length - 1].decode()))
            if object_id == registry and opcode == 0:  # wl_registry.global
                name, length = struct.unpack_from("<II", payload)
                interface = payload[8:8 + length - 1].decode()
                version = struct.unpack_from("<I", payload, 8 + length + (-length % 4))[0]
                self.globals[interface] = (name, version)

    def bind(self, registry, interface, version):
        if interface not in self.globals:
            sys.exit("virtual-pointer: the compositor offers no %s" % interface)
        object_id = self.new_id()
        name = self.globals[interface][0]
        self.send(registry, 0, struct.pack("<I", name) + self.string(interface) + struct.pack("<II", version, object_id))
        return object_id


def main():
    width, height = int(sys.argv[1]), int(sys.argv[2])
    wayland = Wayland()
    registry = wayland.new_id()
    wayland.send(DISPLAY_ID, 1, struct.pack("<I", registry))  # wl_display.get_registry
    wayland.roundtrip(registry)
    seat = wayland.bind(registry, "wl_seat", 1)
    manager = wayland.bind(registry, "zwlr_virtual_pointer_manager_v1", 1)
    pointer = wayland.new_id()
    wayland.send(manager, 0, struct.pack("<II", seat, pointer))  # create_virtual_pointer
    wayland.roundtrip()
    print("ready", flush=True)

    start = time.monotonic()

    def now():
        return int((time.monotonic() - start) * 1000) & 0xFFFFFFFF

    def button(state):
        wayland.send(pointer, 2, struct.pack("<III", now(), BTN_LEFT, state))
        wayland.send(pointer, 4)  # frame

    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "move":
            x, y = int(words[1]), int(words[2])
            wayland.send(pointer, 1, struct.pack("<IIIII", now(), x, y, width, height))
            wayland.send(pointer, 4)
        elif words[0] == "press":
            button(1)
        elif words[0] == "release":
            button(0)
        elif words[0] == "click":
            button(1)
            button(0)
        elif words[0] == "wait":
            time.sleep(int(words[1]) / 1000)
        else:
            sys.exit("virtual-pointer: unknown command %r" % line.strip())
        wayland.roundtrip()
        print("done", line.strip(), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
