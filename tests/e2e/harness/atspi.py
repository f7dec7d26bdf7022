"""Reading and driving the program's controls through AT-SPI.

The suite speaks the AT-SPI D-Bus interfaces on the accessibility bus itself
(with dbus-python) rather than through libatspi: every read is asked afresh
from the program, nothing is cached, and a program that hangs gives an error
after a timeout instead of hanging the suite.
"""

import dbus

from . import wait

REGISTRY = "org.a11y.atspi.Registry"
ROOT = "/org/a11y/atspi/accessible/root"
IFACE = "org.a11y.atspi."
CALL_TIMEOUT = 10

# AT-SPI state numbers (AtspiStateType).
STATES = {"active": 1, "checked": 4, "editable": 7, "enabled": 8,
          "focused": 12, "iconified": 15, "sensitive": 24, "showing": 25,
          "visible": 30}
WINDOW_COORDS_SCREEN = 0


class Node:
    """One accessible object of the program: a window, a label, a button..."""

    def __init__(self, conn, owner, path):
        self.conn = conn
        self.owner = owner
        self.path = path
        self._object = conn.get_object(owner, path, introspect=False)

    def __eq__(self, other):
        return isinstance(other, Node) and (self.owner, self.path) == (other.owner, other.path)

    def __hash__(self):
        return hash((self.owner, self.path))

    def _call(self, interface, method, *args):
        return self._object.get_dbus_method(method, IFACE + interface)(
            *args, timeout=CALL_TIMEOUT)

    def _property(self, interface, name):
        return self._object.Get(IFACE + interface, name,
                                dbus_interface=dbus.PROPERTIES_IFACE,
                                timeout=CALL_TIMEOUT)

    @property
    def name(self):
        return str(self._property("Accessible", "Name"))

    @property
    def role(self):
        return str(self._call("Accessible", "GetRoleName"))

    def children(self):
        return [Node(self.conn, str(o), str(p))
                for o, p in self._call("Accessible", "GetChildren")]

    def parent(self):
        owner, path = self._property("Accessible", "Parent")
        return Node(self.conn, str(owner), str(path))

    def has_state(self, state):
        words = self._call("Accessible", "GetState")
        bit = STATES[state]
        return bool(int(words[bit // 32]) & (1 << (bit % 32)))

    def text(self):
        """What a person reads in a label or a text box, asked afresh."""
        return str(self._call("Text", "GetText", dbus.Int32(0), dbus.Int32(-1)))

    def set_text(self, value):
        """Replaces the content of a text box."""
        if not self._call("EditableText", "SetTextContents", value):
            raise AssertionError("the text box refused %r" % value)

    def act(self, action="click"):
        """Runs a named action: a check box's, button's or item's click."""
        count = int(self._property("Action", "NActions"))
        names = [str(self._call("Action", "GetName", dbus.Int32(i)))
                 for i in range(count)]
        if action not in names:
            raise AssertionError("%s %r has no %r action (has %s)"
                                 % (self.role, self.name, action, names))
        self._call("Action", "DoAction", dbus.Int32(names.index(action)))

    def extents(self):
        """(x, y, width, height) of the control on the screen, in pixels."""
        return tuple(int(v) for v in self._call(
            "Component", "GetExtents", dbus.UInt32(WINDOW_COORDS_SCREEN)))

    def centre(self):
        """The centre of the control on the screen, in pixels."""
        x, y, w, h = self.extents()
        return x + w // 2, y + h // 2

    def descendants(self):
        """The subtree in depth-first order, which is the order in which the
        program made its controls."""
        found, stack = [], [self]
        while stack:
            node = stack.pop()
            found.append(node)
            stack.extend(reversed(node.children()))
        return found

    def find_all(self, role, name=None):
        return [d for d in self.descendants()
                if d.role == role and (name is None or d.name == name)]

    def find(self, role, name=None):
        """The one descendant with that role (and name)."""
        hits = self.find_all(role, name)
        if len(hits) != 1:
            raise AssertionError("expected one %s %r, found %d in:\n%s"
                                 % (role, name, len(hits), self.dump()))
        return hits[0]

    def dump(self, depth=0):
        """The subtree as indented lines, for failure messages."""
        lines = ["%s%s %r" % ("  " * depth, self.role, self.name)]
        for child in self.children():
            lines.append(child.dump(depth + 1))
        return "\n".join(lines)


class Accessibility:
    """The suite's connection to the accessibility bus."""

    def __init__(self, address):
        self.conn = dbus.bus.BusConnection(address)

    def application(self, pid, timeout=30):
        """The accessible application of process pid, once it has one."""
        def look():
            root = Node(self.conn, REGISTRY, ROOT)
            for app in root.children():
                owner_pid = self.conn.call_blocking(
                    "org.freedesktop.DBus", "/org/freedesktop/DBus",
                    "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                    "s", (app.owner,), timeout=CALL_TIMEOUT)
                if int(owner_pid) == pid:
                    return app
            return None
        return wait.until(look, timeout, "the program on the accessibility bus")

    def close(self):
        self.conn.close()


def window(application, title):
    """The program's top-level window with that title, or None."""
    for child in application.children():
        if child.name == title:
            return child
    return None
