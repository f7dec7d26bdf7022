"""A virtual screen of the suite's own: Xvfb, the openbox window manager and,
when asked for, trayer as the notification area."""

import ctypes
import ctypes.util
import os
import select

from . import procs, wait

SCREEN = "1280x1024x24"
TRAY_SELECTION = "_NET_SYSTEM_TRAY_S0"


def _selection_owner(display, selection):
    """The window owning an X selection on that display, 0 when none."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XGetSelectionOwner.restype = ctypes.c_ulong
    xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    conn = xlib.XOpenDisplay(display.encode())
    if not conn:
        raise RuntimeError("cannot open display " + display)
    try:
        atom = xlib.XInternAtom(conn, selection.encode(), 0)
        return xlib.XGetSelectionOwner(conn, atom)
    finally:
        xlib.XCloseDisplay(conn)


class Display:
    """Starts the screen; `name` is the DISPLAY value for its clients."""

    def __init__(self, tray=True):
        self.name = None
        self.tray = None
        self._start_server()
        # No session bus until the desktop starts its own.
        self.env = dict(os.environ, DISPLAY=self.name, LANG="C.UTF-8",
                        LC_ALL="C.UTF-8", NO_AT_BRIDGE="1",
                        DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(
                            procs.scratch_dir(), "no-session-bus"))
        self.env.pop("XAUTHORITY", None)
        self.wm = procs.Proc(["openbox", "--sm-disable"], "openbox", env=self.env)
        wait.until(lambda: "Openbox" in procs.run(["wmctrl", "-m"], env=self.env),
                   20, "the window manager to run")
        if tray:
            self.start_tray()

    def _start_server(self):
        # -displayfd: the server picks a free display and writes its number.
        read_end, write_end = os.pipe()
        try:
            self.server = procs.Proc(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN,
                 "-nolisten", "tcp", "-noreset"],
                "xvfb", pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            number = b""
            while not number.endswith(b"\n"):
                ready, _, _ = select.select([read_end], [], [], 20)
                chunk = os.read(read_end, 16) if ready else b""
                if not chunk:
                    _, err = self.server.output()
                    raise RuntimeError("Xvfb did not start: " + err[-2000:])
                number += chunk
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.name = ":" + number.decode().strip()

    def start_tray(self):
        """A notification area at the top right of the screen."""
        self.tray = procs.Proc(
            ["trayer", "--edge", "top", "--align", "right", "--widthtype",
             "pixel", "--width", "120", "--height", "32", "--SetDockType",
             "true", "--transparent", "false", "--tint", "0xdddddd"],
            "trayer", env=self.env)
        wait.until(lambda: _selection_owner(self.name, TRAY_SELECTION),
                   20, "trayer to take the notification area")
