"""Starts the program under test, always inside a network namespace of its
own and always pointed at a private system bus."""

import os

from . import bus, procs

HERE = os.path.dirname(os.path.abspath(__file__))

SHUTDOWN_SAFETY = (
    "refusing to start the program: DBUS_SYSTEM_BUS_ADDRESS must name the "
    "suite's private bus, never the machine's own system bus")


def check_system_bus_address(address):
    """Raises unless address is set and is not the machine's system bus."""
    if not address:
        raise RuntimeError(SHUTDOWN_SAFETY + " (it is unset)")
    if bus.is_machine_system_bus(address):
        raise RuntimeError(SHUTDOWN_SAFETY + " (it is %r)" % address)


class Program:
    """The program, started as a person would start it, with args.

    system_bus: the address of the private system bus (with the logind mock),
    or of a socket that does not exist for a machine without a bus.
    env: variables to add to the desktop's environment (e.g. GDK_DPI_SCALE).
    net_setup: shell commands run in the program's network namespace, with
    its capabilities, before the program starts (e.g. making links).
    """

    def __init__(self, path, desktop, system_bus, args=(), name="tidewell",
                 env=None, net_setup=None):
        check_system_bus_address(system_bus)
        if not os.access(path, os.X_OK):
            raise RuntimeError("no program at " + path)
        added = dict(env or {})
        env = dict(desktop.env)
        env.update(DBUS_SYSTEM_BUS_ADDRESS=system_bus, LANG="C.UTF-8",
                   LC_ALL="C.UTF-8", GDK_BACKEND="x11",
                   GTK_MODULES="gail:atk-bridge")
        env.update(added)
        env.pop("NO_AT_BRIDGE", None)
        check_system_bus_address(env.get("DBUS_SYSTEM_BUS_ADDRESS"))
        # A user namespace that maps our own uid to itself and keeps its
        # capabilities long enough to bring the loopback up (and make what
        # net_setup makes); the program then runs without them, and sees no
        # interface but that loopback and those.
        setup = ('ip link set lo up && %sexec setpriv --inh-caps=-all '
                 '--ambient-caps=-all --bounding-set=-all -- "$0" "$@"'
                 % ("%s && " % net_setup if net_setup else ""))
        argv = ["unshare", "--user", "--map-user=%d" % os.getuid(),
                "--map-group=%d" % os.getgid(), "--keep-caps", "--net", "--",
                "/bin/sh", "-c", setup, path] + list(args)
        self.proc = procs.Proc(argv, name, env=env)
        self.pid = self.proc.pid

    def alive(self):
        return self.proc.alive()

    def output(self):
        return self.proc.output()

    def namespace_command(self, argv, keep_caps=False):
        """argv, run inside the program's network namespace; with keep_caps,
        with the network capabilities of its user namespace."""
        if keep_caps:
            return ["/usr/bin/python3", os.path.join(HERE, "nsexec.py"),
                    str(self.pid)] + list(argv)
        return ["nsenter", "--preserve-credentials", "-U", "-n", "-t",
                str(self.pid), "--"] + list(argv)

    def net_admin(self, command):
        """Runs shell commands (e.g. `ip link ...`) in the program's network
        namespace with its capabilities, to their end."""
        procs.run(self.namespace_command(["/bin/sh", "-c", command], keep_caps=True))

    def start_download(self, rate, seconds, interface=None):
        """Sends rate bytes a second for the given time over the namespace's
        loopback, or, given an interface, as raw Ethernet frames out of it;
        returns the sender, which ends by itself."""
        argv = ["/usr/bin/python3", os.path.join(HERE, "sender.py"),
                str(int(rate)), str(seconds)]
        if interface is not None:
            argv.append(interface)
        return procs.Proc(self.namespace_command(
            argv, keep_caps=interface is not None), "sender")

    def stop(self):
        self.proc.stop()
