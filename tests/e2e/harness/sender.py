"""A bounded "download": UDP over the loopback of the namespace it runs in,
at a set rate for a set time. Run inside the program's namespace.

    sender.py RATE_BYTES_PER_SECOND SECONDS
"""

import socket
import sys
import time

PAYLOAD = 1400
MAX_SECONDS = 120


def main():
    rate = int(sys.argv[1])
    seconds = min(float(sys.argv[2]), MAX_SECONDS)
    sink = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sink.bind(("127.0.0.1", 0))
    sink.setblocking(False)
    out = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    target = sink.getsockname()
    block = b"\0" * PAYLOAD
    start = time.monotonic()
    sent = 0
    while True:
        elapsed = time.monotonic() - start
        if elapsed >= seconds:
            break
        # Keep up with the rate in slices of 10 ms.
        while sent < rate * elapsed:
            out.sendto(block, target)
            sent += PAYLOAD
        try:
            while sink.recv(65536):
                pass
        except BlockingIOError:
            pass
        time.sleep(0.01)
    print("sent %d bytes in %.1f s" % (sent, time.monotonic() - start))


if __name__ == "__main__":
    main()
