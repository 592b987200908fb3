#!/usr/bin/python3
"""Ctrl-C at the interactive command line: SIGINT cancels the prompt, command or dialog that waits
for input, as a typed ^C does, and the session goes on to save its drawing.

Usage: interrupt.py PLANX OUTPUT.dxf
"""
import os
import select
import signal
import subprocess
import sys
import time


class Session:
    def __init__(self, planx, output):
        self.p = subprocess.Popen([planx, "--interactive", "-o", output], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.out = b""
        self.seen = 0  # how much of the output the steps so far have looked at

    def wait_for(self, text, seconds=20):
        """Reads the output until `text` comes after what was seen; False when it does not."""
        deadline = time.monotonic() + seconds
        while self.out.find(text, self.seen) < 0:
            left = deadline - time.monotonic()
            if left <= 0 or self.p.poll() is not None:
                return False
            ready, _, _ = select.select([self.p.stdout], [], [], left)
            if ready:
                chunk = os.read(self.p.stdout.fileno(), 4096)
                if not chunk:
                    return self.out.find(text, self.seen) >= 0
                self.out += chunk
        self.seen = self.out.find(text, self.seen) + len(text)
        return True

    def type(self, line):
        self.p.stdin.write(line + b"\n")
        self.p.stdin.flush()

    def interrupt(self):
        """Ctrl-C until the cancel shows: one sent just before the read starts waiting is taken
        by the next one."""
        for _ in range(5):
            self.p.send_signal(signal.SIGINT)
            if self.wait_for(b"*Cancel*", seconds=4):
                return True
        return False


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip())
        return 2
    os.makedirs(os.path.dirname(os.path.abspath(argv[2])), exist_ok=True)
    s = Session(argv[1], argv[2])
    steps = [
        ("the command prompt", lambda: s.wait_for(b"Command: ") and s.interrupt() and s.wait_for(b"Command: ")),
        ("a command's prompt", lambda: (s.type(b"TA_LOOP"), s.wait_for(b"Next point: "))[1] and
         (s.type(b"0,0"), s.wait_for(b"Next point: "))[1] and s.interrupt() and s.wait_for(b"1 points.")),
        ("a dialog", lambda: (s.type(b"TA_DIALOG"), s.wait_for(b"== dialog ta_dialog"))[1] and
         s.wait_for(b"[cancel]") and s.interrupt() and s.wait_for(b"Command: ")),
        ("the session after them", lambda: (s.type(b"TA_HELLO"), s.wait_for(b"Hello from the test application."))[1]),
    ]
    failed = None
    for what, step in steps:
        if not step():
            failed = what
            break
    s.p.stdin.close()
    try:
        rc = s.p.wait(timeout=20)
    except subprocess.TimeoutExpired:
        s.p.kill()
        rc = s.p.wait()
    s.out += s.p.stdout.read()
    err = s.p.stderr.read()
    if failed or rc != 0 or not os.path.exists(argv[2]):
        print(f"Ctrl-C at {failed}: exit status {rc}" if failed else f"exit status {rc}, saved: {os.path.exists(argv[2])}")
        print(s.out.decode(errors="replace"))
        print(err.decode(errors="replace"))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
