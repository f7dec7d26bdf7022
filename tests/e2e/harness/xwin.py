"""What the X server and the window manager say about windows, and real
input through the X server (xdotool) and window-manager requests (wmctrl)."""

import re

from . import procs, wait

# Fewer distinct colours than this inside a window's frame means that nothing
# has been painted there yet: an unpainted window is one flat colour, while
# any text (anti-aliased) brings dozens.
PAINTED_COLOURS = 8


class Screen:
    """Questions about and actions on windows of one display."""

    def __init__(self, env):
        self.env = env

    def _run(self, *argv, check=True):
        return procs.run(list(argv), env=self.env, check=check)

    # --- finding windows -------------------------------------------------
    def managed_windows(self):
        """(id, pid, title) of every window the window manager manages,
        minimised ones included."""
        found = []
        for line in self._run("wmctrl", "-l", "-p", "-u").splitlines():
            parts = line.split(None, 4)
            if len(parts) >= 4:
                found.append((int(parts[0], 16), int(parts[2]),
                              parts[4] if len(parts) == 5 else ""))
        return found

    def search(self, title, pid=None, visible_only=True):
        """Ids of managed windows whose title is exactly title."""
        return [wid for wid, owner, name in self.managed_windows()
                if name == title and (pid is None or owner == pid)
                and (not visible_only or self.viewable(wid))]

    def client_list(self):
        """The windows the window manager manages (mapped or minimised)."""
        out = self._run("xprop", "-root", "-notype", "_NET_CLIENT_LIST")
        return [int(h, 16) for h in re.findall(r"0x[0-9a-f]+", out)]

    def stacking(self):
        """Managed windows from the bottom of the stack to the top."""
        out = self._run("xprop", "-root", "-notype", "_NET_CLIENT_LIST_STACKING")
        return [int(h, 16) for h in re.findall(r"0x[0-9a-f]+", out)]

    def above(self, upper, lower):
        """Whether window upper is stacked above window lower."""
        order = self.stacking()
        return upper in order and lower in order and order.index(upper) > order.index(lower)

    def active_window(self):
        out = self._run("xdotool", "getactivewindow", check=False).strip()
        return int(out) if out.isdigit() else None

    # --- one window ------------------------------------------------------
    def map_state(self, wid):
        """"IsViewable", "IsUnviewable" or "IsUnMapped"; None when gone."""
        out = self._run("xwininfo", "-id", str(wid), check=False)
        found = re.search(r"Map State: (\w+)", out)
        return found.group(1) if found else None

    def viewable(self, wid):
        return self.map_state(wid) == "IsViewable"

    def geometry(self, wid):
        """(x, y, width, height) of the window on the screen."""
        out = self._run("xwininfo", "-id", str(wid))
        value = lambda key: int(re.search(key + r":\s+(-?\d+)", out).group(1))
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"),
                value("Width"), value("Height"))

    def screen_size(self):
        """(width, height) of the screen."""
        out = self._run("xwininfo", "-root")
        value = lambda key: int(re.search(key + r":\s+(\d+)", out).group(1))
        return value("Width"), value("Height")

    def frame_extents(self, wid):
        """_NET_FRAME_EXTENTS: what the window manager's frame adds around the
        window, as (left, right, top, bottom); the top is its title bar."""
        out = self._run("xprop", "-id", str(wid), "_NET_FRAME_EXTENTS")
        found = re.findall(r"\d+", out.split("=", 1)[1]) if "=" in out else []
        if len(found) != 4:
            raise AssertionError("window 0x%x has no _NET_FRAME_EXTENTS: %s" % (wid, out))
        return tuple(int(n) for n in found)

    def wm_state(self, wid):
        """ICCCM WM_STATE: "Normal", "Iconic", "Withdrawn" or None (unset)."""
        out = self._run("xprop", "-id", str(wid), "WM_STATE", check=False)
        found = re.search(r"window state: (\w+)", out)
        return found.group(1) if found else None

    def net_wm_state(self, wid):
        """The _NET_WM_STATE atoms of the window, as a set of names."""
        out = self._run("xprop", "-id", str(wid), "_NET_WM_STATE", check=False)
        if "=" not in out:
            return set()
        return {a.strip() for a in out.split("=", 1)[1].split(",") if a.strip()}

    def wm_class(self, wid):
        out = self._run("xprop", "-id", str(wid), "WM_CLASS", check=False)
        return tuple(re.findall(r'"([^"]*)"', out))

    def describe(self, wid):
        """A line with everything the checks look at, for failure messages."""
        return ("window 0x%x: map %s, WM_STATE %s, _NET_WM_STATE %s, managed %s,"
                " active 0x%x" % (wid, self.map_state(wid), self.wm_state(wid),
                                  sorted(self.net_wm_state(wid)),
                                  wid in self.client_list(),
                                  self.active_window() or 0))

    # --- the window tree -------------------------------------------------
    def tree(self):
        """Every window as (depth, id, name, class tuple, x, y, w, h)."""
        out = self._run("xwininfo", "-root", "-tree")
        rows = []
        pattern = re.compile(
            r"^(\s*)(0x[0-9a-f]+) (?:\"(.*)\"|\(has no name\)): \((.*)\)\s+"
            r"(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)")
        for line in out.splitlines():
            m = pattern.match(line)
            if m:
                indent, wid, name, klass, w, h, x, y = m.groups()
                rows.append((len(indent), int(wid, 16), name or "",
                             tuple(re.findall(r'"([^"]*)"', klass)),
                             int(x), int(y), int(w), int(h)))
        return rows

    def subtree(self, wid):
        """The rows of the window tree below window wid."""
        rows = self.tree()
        for i, row in enumerate(rows):
            if row[1] == wid:
                below = []
                for other in rows[i + 1:]:
                    if other[0] <= row[0]:
                        break
                    below.append(other)
                return below
        return []

    # --- input and requests ----------------------------------------------
    def click(self, x, y, repeat=1, delay=120):
        """Real left clicks at a screen position, delay ms apart."""
        self._run("xdotool", "mousemove", str(x), str(y),
                  "click", "--repeat", str(repeat), "--delay", str(delay), "1")

    def xdotool(self, *args):
        self._run("xdotool", *args)

    def minimise(self, wid):
        self._run("xdotool", "windowminimize", "--sync", str(wid), check=False)

    def close(self, title):
        """Asks the window manager to close the window, as its close box does."""
        self._run("wmctrl", "-u", "-F", "-c", title)

    def activate(self, title):
        """Asks the window manager to bring the window up (wmctrl -a)."""
        self._run("wmctrl", "-u", "-F", "-a", title)

    def screenshot(self, wid, path, timeout=10):
        """The window with its frame, as the screen shows it, as a PNG file.

        A window draws itself some time after it appears, and a copy of the
        frame window alone (xwd -id) holds none of what the program drew
        inside it. So the picture is cut from the whole screen at the frame's
        place, again until the inside of the frame (title bar and borders cut
        off) shows something; a window still blank after timeout fails.
        Whatever lies above the window shows too, so it should be on top.
        """
        frame = self.frame_of(wid)
        left, right, top, bottom = self.frame_extents(wid)
        last = [None]

        def painted():
            x, y, w, h = self.geometry(frame)
            procs.run(["import", "-window", "root", "-crop",
                       "%dx%d+%d+%d" % (w, h, x, y), "+repage", path],
                      env=self.env, timeout=30)
            last[0] = colour_count(path, (left, top, w - left - right, h - top - bottom))
            return last[0] >= PAINTED_COLOURS

        try:
            wait.until(painted, timeout, "window 0x%x painted" % wid, interval=0.3)
        except wait.Timeout:
            raise AssertionError("the picture %s is blank inside the frame (%s distinct "
                                 "colour(s)): the window did not paint" % (path, last[0]))

    def frame_of(self, wid):
        """The window manager's frame around wid: its top-level ancestor."""
        while True:
            out = self._run("xwininfo", "-children", "-id", str(wid))
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", out).group(1), 16)
            root = int(re.search(r"Root window id: (0x[0-9a-f]+)", out).group(1), 16)
            if parent in (0, root):
                return wid
            wid = parent


def colour_count(path, box):
    """The number of distinct colours in the (x, y, width, height) part of a
    picture."""
    x, y, w, h = box
    out = procs.run(["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                     "+repage", "-format", "%k", "info:"], timeout=30)
    return int(out.strip())
