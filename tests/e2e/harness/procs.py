"""Every process the suite starts, and their cleanup on every exit path.

Each process is started in a session (and so a process group) of its own and
stopped by signalling that group. A watchdog process holds the list of groups
and the run's scratch folder; it cleans them up when its input closes, which
happens however this process ends, a SIGKILL included.
"""

import atexit
import os
import shutil
import signal
import subprocess
import sys
import tempfile

_WATCHDOG = r"""
import os, shutil, signal, sys, time
groups, dirs = set(), []
for line in sys.stdin:
    kind, _, value = line.strip().partition(" ")
    if kind == "group":
        groups.add(int(value))
    elif kind == "gone":
        groups.discard(int(value))
    elif kind == "dir":
        dirs.append(value)
for sig in (signal.SIGTERM, signal.SIGKILL):
    for group in groups:
        try:
            os.killpg(group, sig)
        except OSError:
            pass
    time.sleep(0.5)
for d in dirs:
    shutil.rmtree(d, ignore_errors=True)
"""

_started = []          # Proc objects, in start order
_watchdog = None
_scratch = None


def _tell_watchdog(line):
    global _watchdog
    if _watchdog is None:
        _watchdog = subprocess.Popen(
            ["/usr/bin/python3", "-c", _WATCHDOG], stdin=subprocess.PIPE,
            start_new_session=True, text=True)
    try:
        _watchdog.stdin.write(line + "\n")
        _watchdog.stdin.flush()
    except (BrokenPipeError, ValueError):
        pass


def scratch_dir():
    """The run's private folder (sockets, configs, logs); removed at the end."""
    global _scratch
    if _scratch is None:
        _scratch = tempfile.mkdtemp(prefix="tidewell-e2e-")
        os.chmod(_scratch, 0o755)
        _tell_watchdog("dir " + _scratch)
    return _scratch


MACHINE_SYSTEM_BUS_SOCKETS = ("/run/dbus/system_bus_socket",
                              "/var/run/dbus/system_bus_socket")


def guarded_env(env):
    """env (or ours) with the system bus pointed away from the machine's own
    bus unless it already names a private one: no helper the suite starts may
    reach the machine's system bus."""
    env = dict(os.environ if env is None else env)
    address = env.get("DBUS_SYSTEM_BUS_ADDRESS", "")
    path = address[len("unix:path="):] if address.startswith("unix:path=") else None
    if path is None or "," in path or ";" in path or any(
            os.path.realpath(path) == os.path.realpath(p)
            for p in MACHINE_SYSTEM_BUS_SOCKETS):
        env["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=" + os.path.join(
            scratch_dir(), "no-system-bus", "socket")
    return env


class Proc:
    """A started process with its output going to files in the scratch folder."""

    def __init__(self, argv, name, env=None, pass_fds=(), capture=True):
        env = guarded_env(env)
        self.name = name
        self.argv = list(argv)
        folder = scratch_dir()
        stamp = "%s-%d" % (name, len(_started))
        self.out_path = os.path.join(folder, stamp + ".out")
        self.err_path = os.path.join(folder, stamp + ".err")
        out = open(self.out_path, "wb") if capture else subprocess.DEVNULL
        err = open(self.err_path, "wb") if capture else subprocess.DEVNULL
        try:
            self.popen = subprocess.Popen(
                self.argv, env=env, stdin=subprocess.DEVNULL, stdout=out,
                stderr=err, pass_fds=pass_fds, start_new_session=True)
        finally:
            if capture:
                out.close()
                err.close()
        self.pid = self.popen.pid
        _started.append(self)
        _tell_watchdog("group %d" % self.pid)

    def alive(self):
        return self.popen.poll() is None

    def wait_exit(self, timeout):
        """The exit code, or None when the process still runs after timeout."""
        try:
            return self.popen.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def output(self):
        """(stdout, stderr) written so far, as text."""
        texts = []
        for path in (self.out_path, self.err_path):
            try:
                with open(path, "rb") as f:
                    texts.append(f.read().decode("utf-8", "replace"))
            except FileNotFoundError:
                texts.append("")
        return tuple(texts)

    def stop(self, grace=3.0):
        """Ends the whole process group: SIGTERM, then SIGKILL after grace."""
        for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, 5.0)):
            try:
                os.killpg(self.pid, sig)
            except OSError:
                pass
            if self.wait_exit(wait) is not None and not _group_alive(self.pid):
                break
        else:
            self.wait_exit(1.0)
        if self in _started:
            _started.remove(self)
        _tell_watchdog("gone %d" % self.pid)


def _group_alive(pgid):
    try:
        os.killpg(pgid, 0)
        return True
    except OSError:
        return False


def stop_all():
    """Stops every process still running, the last started first."""
    while _started:
        _started[-1].stop()


def _at_exit():
    stop_all()
    global _scratch
    if _scratch is not None:
        shutil.rmtree(_scratch, ignore_errors=True)
        _scratch = None
    if _watchdog is not None:
        try:
            _watchdog.stdin.close()
        except OSError:
            pass
        _watchdog.wait(timeout=10)


def _on_signal(signum, _frame):
    # Turn the signal into an ordinary exit so that finally blocks and the
    # atexit hook run.
    sys.exit(128 + signum)


atexit.register(_at_exit)
for _sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
    signal.signal(_sig, _on_signal)


def run(argv, env=None, timeout=10, check=True):
    """Runs a short helper command to its end; returns its stdout as text."""
    done = subprocess.run(argv, env=guarded_env(env), stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=timeout)
    if check and done.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (
            " ".join(argv), done.returncode,
            done.stderr.decode("utf-8", "replace").strip()))
    return done.stdout.decode("utf-8", "replace")
