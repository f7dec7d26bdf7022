"""A bounded "download" at a set rate for a set time, run inside the
program's namespace: UDP over the namespace's loopback, or, given an
interface, raw Ethernet frames sent out of it (out of one end of a veth pair
they arrive at the other end as received bytes). Sending out of a raw socket
needs the namespace's capabilities.

    sender.py RATE_BYTES_PER_SECOND SECONDS [INTERFACE]

A frame that cannot go out because the interface is down or gone is dropped
and the sender carries on at its rate: the interface is looked up by its name
for every frame, so the download resumes on one made again under that name.
"""

import socket
import sys
import time

PAYLOAD = 1400
MAX_SECONDS = 120
# Broadcast, from a locally administered address, local experimental EtherType.
FRAME_HEADER = b"\xff" * 6 + b"\x02" * 6 + b"\x88\xb5"


def loopback_link():
    """(send one block, drain what arrived)."""
    sink = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sink.bind(("127.0.0.1", 0))
    sink.setblocking(False)
    out = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    target = sink.getsockname()
    block = b"\0" * PAYLOAD

    def drain():
        try:
            while sink.recv(65536):
                pass
        except BlockingIOError:
            pass
    return (lambda: out.sendto(block, target)), drain


def frame_link(interface):
    out = socket.socket(socket.AF_PACKET, socket.SOCK_RAW)
    frame = FRAME_HEADER + b"\0" * (PAYLOAD - len(FRAME_HEADER))
    return (lambda: out.sendto(frame, (interface, 0))), (lambda: None)


def main():
    rate = int(sys.argv[1])
    seconds = min(float(sys.argv[2]), MAX_SECONDS)
    send, drain = frame_link(sys.argv[3]) if len(sys.argv) > 3 else loopback_link()
    start = time.monotonic()
    sent = dropped = 0
    while True:
        elapsed = time.monotonic() - start
        if elapsed >= seconds:
            break
        # Keep up with the rate in slices of 10 ms.
        while sent + dropped < rate * elapsed:
            try:
                send()
                sent += PAYLOAD
            except OSError:
                dropped += PAYLOAD
        drain()
        time.sleep(0.01)
    print("sent %d bytes (%d dropped) in %.1f s"
          % (sent, dropped, time.monotonic() - start))


if __name__ == "__main__":
    main()
