"""python3-dbusmock's logind on a private system bus: the program's power
requests land in its call log instead of on the machine."""

import json
import os

import dbus

from . import bus, procs, wait

NAME = "org.freedesktop.login1"
PATH = "/org/freedesktop/login1"
MANAGER = "org.freedesktop.login1.Manager"
MOCK = "org.freedesktop.DBus.Mock"

# Every logind method that would power the machine off, restart or suspend it.
POWER_METHODS = ("PowerOff", "PowerOffWithFlags", "Reboot", "RebootWithFlags",
                 "Halt", "HaltWithFlags", "Suspend", "SuspendWithFlags",
                 "Hibernate", "HibernateWithFlags", "HybridSleep",
                 "HybridSleepWithFlags", "SuspendThenHibernate",
                 "SuspendThenHibernateWithFlags", "ScheduleShutdown")


class Logind:
    """A private system bus with the logind mock on it.

    can_power_off: what CanPowerOff answers ("yes", "no", "challenge", ...).
    answer_after: seconds each *WithFlags method takes to answer, as a busy
    or slow logind might (the mock answers nothing else meanwhile).
    """

    def __init__(self, can_power_off="yes", answer_after=0):
        self.bus = bus.Bus("system")
        self.address = self.bus.address
        self.log_path = os.path.join(procs.scratch_dir(), "logind-%d.log" % id(self))
        env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.address)
        self.proc = procs.Proc(
            ["/usr/bin/python3", "-m", "dbusmock", "--system", "--template",
             "logind", "--logfile", self.log_path, "--parameters",
             json.dumps({"CanPowerOff": can_power_off})], "logind", env=env)
        wait.until(lambda: self.bus.has_name(NAME), 20, "the logind mock")
        self._conn = dbus.bus.BusConnection(self.address)
        self._mock = dbus.Interface(self._conn.get_object(NAME, PATH), MOCK)
        # The template lacks the *WithFlags methods that current logind has.
        code = "import time; time.sleep(%r)" % answer_after if answer_after else ""
        for method in ("PowerOffWithFlags", "RebootWithFlags",
                       "SuspendWithFlags", "HibernateWithFlags",
                       "HybridSleepWithFlags", "SuspendThenHibernateWithFlags"):
            self._mock.AddMethod(MANAGER, method, "t", "", code)

    def calls(self):
        """Every logged call as (method, [args]) in arrival order."""
        return [(str(name), [_plain(a) for a in args])
                for _, name, args in self._mock.GetCalls()]

    def power_calls(self):
        """The power requests only, as (method, [args])."""
        return [c for c in self.calls() if c[0] in POWER_METHODS]

    def power_call_times(self):
        """Wall-clock times (time.time()) of the power requests, in order,
        from the mock's own log, which stamps each call in milliseconds."""
        times = []
        try:
            with open(self.log_path, encoding="utf-8") as f:
                for line in f:
                    stamp, _, rest = line.partition(" ")
                    if rest.split(" ", 1)[0].strip() in POWER_METHODS:
                        times.append(float(stamp))
        except FileNotFoundError:
            pass
        return times

    def stop(self):
        try:
            self._conn.close()
        except Exception:
            pass
        self.proc.stop()
        self.bus.stop()


def _plain(value):
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.UInt64, dbus.Int64, dbus.UInt32, dbus.Int32,
                          dbus.UInt16, dbus.Int16, dbus.Byte)):
        return int(value)
    if isinstance(value, dbus.String):
        return str(value)
    return value
