"""The desktop a person would sit at: screen, window manager, notification
area (optional), session bus and accessibility bus."""

from . import atspi, bus, display, procs, xwin


class Desktop:
    def __init__(self, tray=True):
        self.display = display.Display(tray=tray)
        self.session_bus = bus.Bus("session")
        self.accessibility_bus = bus.AccessibilityBus(self.session_bus,
                                                      self.display.env)
        # What every program on this desktop gets as its environment.
        self.env = dict(self.accessibility_bus.env)
        self.screen = xwin.Screen(self.env)
        self.accessibility = atspi.Accessibility(self.accessibility_bus.address)

    def tray_icons(self, wm_class):
        """Windows of that class embedded in the notification area, as
        (id, x, y, width, height)."""
        for row in self.screen.tree():
            if row[3] == ("panel", "trayer"):
                return [(r[1], r[4], r[5], r[6], r[7])
                        for r in self.screen.subtree(row[1]) if r[3] == wm_class]
        return []

    def close(self):
        self.accessibility.close()
        procs.stop_all()
