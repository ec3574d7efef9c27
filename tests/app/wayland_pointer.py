"""A pointer for scripts on a wlroots compositor with no input devices: a virtual pointer
(zwlr_virtual_pointer_v1) spoken over the Wayland wire protocol directly, so moves and clicks
reach the windows as a mouse's would."""
import socket
import struct
import time

BTN_LEFT = 0x110


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


class WaylandPointer:
    def __init__(self, socket_path, width, height):
        self.width, self.height = width, height
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(socket_path)
        self.buffer = b""
        self.next_id = 2
        registry = self._new_id()
        self._send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry
        globals_ = {}
        for sender, opcode, body in self._roundtrip():
            if sender == registry and opcode == 0:
                name, length = struct.unpack_from("<II", body)
                interface = body[8:8 + length - 1].decode()
                globals_[interface] = name
        if "zwlr_virtual_pointer_manager_v1" not in globals_:
            raise RuntimeError("the compositor offers no virtual pointer")
        manager = self._new_id()
        self._send(registry, 0, struct.pack("<I", globals_["zwlr_virtual_pointer_manager_v1"])
                   + _string("zwlr_virtual_pointer_manager_v1") + struct.pack("<II", 1, manager))
        self.pointer = self._new_id()
        self._send(manager, 0, struct.pack("<II", 0, self.pointer))  # the default seat
        list(self._roundtrip())

    def move(self, x, y):
        self._send(self.pointer, 1, struct.pack("<IIIII", self._time(), int(x), int(y),
                                                 self.width, self.height))
        self._send(self.pointer, 4, b"")
        list(self._roundtrip())

    def button(self, pressed, button=BTN_LEFT):
        self._send(self.pointer, 2, struct.pack("<III", self._time(), button, 1 if pressed else 0))
        self._send(self.pointer, 4, b"")
        list(self._roundtrip())

    def click(self, x, y):
        self.move(x, y)
        self.button(True)
        self.button(False)

    def close(self):
        self.sock.close()

    def _time(self):
        return int(time.monotonic() * 1000) & 0xFFFFFFFF

    def _new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def _send(self, target, opcode, body):
        self.sock.sendall(struct.pack("<II", target, (8 + len(body)) << 16 | opcode) + body)

    def _roundtrip(self):
        """The events up to a wl_display.sync's answer: (sender, opcode, body)."""
        callback = self._new_id()
        self._send(1, 0, struct.pack("<I", callback))
        while True:
            while len(self.buffer) < 8:
                chunk = self.sock.recv(4096)
                if not chunk:
                    raise RuntimeError("the compositor closed the connection")
                self.buffer += chunk
            sender, word = struct.unpack_from("<II", self.buffer)
            size, opcode = word >> 16, word & 0xFFFF
            while len(self.buffer) < size:
                self.buffer += self.sock.recv(4096)
            body, self.buffer = self.buffer[8:size], self.buffer[size:]
            if sender == 1 and opcode == 0:
                raise RuntimeError("Wayland error: %r" % body)
            if sender == callback:
                return
            yield sender, opcode, body
