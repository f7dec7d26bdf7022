"""Private D-Bus buses: one standing in for the system bus, one session bus
with the accessibility bus behind it. Both listen on socket files, which a
program in another network namespace can still reach."""

import os

from . import procs, wait

_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>{kind}</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# The machine's own system bus, which nothing in this suite may ever use.
MACHINE_SYSTEM_BUS_SOCKETS = procs.MACHINE_SYSTEM_BUS_SOCKETS


def socket_path(address):
    """The socket file of a unix:path= bus address, None for other forms."""
    for part in address.split(";"):
        if part.startswith("unix:"):
            for key_value in part[len("unix:"):].split(","):
                key, _, value = key_value.partition("=")
                if key == "path":
                    return value
    return None


def is_machine_system_bus(address):
    path = socket_path(address)
    if path is None:
        # Anything but a plain socket file (abstract, tcp, autolaunch...) is
        # not ours, so treat it as the machine's.
        return True
    real = os.path.realpath(path)
    return any(real == os.path.realpath(p) for p in MACHINE_SYSTEM_BUS_SOCKETS)


class Bus:
    """A dbus-daemon on a socket file in the scratch folder."""

    def __init__(self, kind):
        folder = procs.scratch_dir()
        self.socket = os.path.join(folder, kind + "-bus.sock")
        self.address = "unix:path=" + self.socket
        config = os.path.join(folder, kind + "-bus.conf")
        with open(config, "w") as f:
            f.write(_CONFIG.format(kind=kind, socket=self.socket))
        self.proc = procs.Proc(["dbus-daemon", "--config-file=" + config,
                                "--nofork", "--nopidfile"], kind + "-bus")
        wait.until(lambda: os.path.exists(self.socket) and self.ping(),
                   20, "the private %s bus to answer" % kind)

    def ping(self):
        procs.run(["dbus-send", "--bus=" + self.address, "--print-reply",
                   "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                   "org.freedesktop.DBus.GetId"])
        return True

    def has_name(self, name):
        reply = procs.run(["dbus-send", "--bus=" + self.address, "--print-reply",
                           "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus.NameHasOwner", "string:" + name])
        return "boolean true" in reply

    def stop(self):
        self.proc.stop()


class AccessibilityBus:
    """at-spi-bus-launcher on a private session bus: the bus that the
    program's accessibility bridge and the suite's AT-SPI client meet on."""

    def __init__(self, session, display_env):
        self.runtime_dir = os.path.join(procs.scratch_dir(), "runtime")
        os.makedirs(self.runtime_dir, mode=0o700, exist_ok=True)
        self.env = dict(display_env,
                        DBUS_SESSION_BUS_ADDRESS=session.address,
                        XDG_RUNTIME_DIR=self.runtime_dir)
        self.env.pop("NO_AT_BRIDGE", None)
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        self.proc = procs.Proc(["/usr/libexec/at-spi-bus-launcher",
                                "--launch-immediately", "--a11y=1"],
                               "at-spi-bus", env=self.env)
        self.address = wait.until(self._address, 20, "the accessibility bus")

    def _address(self):
        reply = procs.run(["dbus-send", "--bus=" + self.env["DBUS_SESSION_BUS_ADDRESS"],
                           "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                           "org.a11y.Bus.GetAddress"])
        start = reply.find('string "')
        if start < 0:
            return None
        address = reply[start + 8:reply.rindex('"')]
        if socket_path(address) is None:
            raise RuntimeError("the accessibility bus is not on a socket file: "
                               + address)
        return address
