"""Runs a command in another process's user and network namespaces with the
network capabilities of that user namespace, as `nsenter --keep-caps` would
(util-linux 2.38's nsenter lists that option but does not take it). Needed for
making and deleting links and for raw sockets in the program's namespace, and
works as root and as a normal user alike.

    nsexec.py PID COMMAND [ARG...]
"""

import ctypes
import os
import sys

CLONE_NEWUSER = 0x10000000
CLONE_NEWNET = 0x40000000
CAPABILITY_VERSION_3 = 0x20080522
CAP_NET_ADMIN, CAP_NET_RAW = 12, 13
PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE = 47, 2

libc = ctypes.CDLL(None, use_errno=True)


class CapHeader(ctypes.Structure):
    _fields_ = [("version", ctypes.c_uint32), ("pid", ctypes.c_int)]


class CapData(ctypes.Structure):
    _fields_ = [("effective", ctypes.c_uint32), ("permitted", ctypes.c_uint32),
                ("inheritable", ctypes.c_uint32)]


def check(result, what):
    if result != 0:
        error = ctypes.get_errno()
        raise OSError(error, "%s: %s" % (what, os.strerror(error)))


def enter(pid):
    """Joins the user namespace (which grants its capabilities) and then the
    network namespace of pid."""
    fds = [(os.open("/proc/%d/ns/%s" % (pid, kind), os.O_RDONLY), flag, kind)
           for kind, flag in (("user", CLONE_NEWUSER), ("net", CLONE_NEWNET))]
    for fd, flag, kind in fds:
        check(libc.setns(fd, flag), "setns " + kind)
        os.close(fd)


def keep_network_caps_across_exec():
    header = CapHeader(CAPABILITY_VERSION_3, 0)
    data = (CapData * 2)()
    check(libc.capget(ctypes.byref(header), data), "capget")
    for cap in (CAP_NET_ADMIN, CAP_NET_RAW):
        data[0].inheritable |= 1 << cap
    check(libc.capset(ctypes.byref(header), data), "capset")
    for cap in (CAP_NET_ADMIN, CAP_NET_RAW):
        check(libc.prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, cap, 0, 0), "ambient caps")


def main():
    enter(int(sys.argv[1]))
    keep_network_caps_across_exec()
    os.execvp(sys.argv[2], sys.argv[2:])


if __name__ == "__main__":
    main()
