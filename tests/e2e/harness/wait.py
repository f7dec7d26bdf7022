"""Polling with a deadline: the suite waits for what a person would see."""

import time


class Timeout(AssertionError):
    pass


class GiveUp(AssertionError):
    """Raised by a predicate when waiting longer cannot help."""


def until(predicate, timeout, what, interval=0.1):
    """Polls predicate until it returns a true value, which is returned.

    Fails the test with `what` when the deadline passes first. Exceptions from
    the predicate count as "not yet" until the deadline, then are reported.
    """
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = predicate()
            if value:
                return value
            last_error = None
        except GiveUp:
            raise
        except Exception as error:  # the thing may not exist yet
            last_error = error
        if time.monotonic() >= deadline:
            detail = " (last error: %r)" % (last_error,) if last_error else ""
            raise Timeout("timed out after %.0f s waiting for %s%s"
                          % (timeout, what, detail))
        time.sleep(interval)


def holds(predicate, duration, what, interval=0.1):
    """Checks that predicate stays true for the whole duration."""
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        if not predicate():
            raise AssertionError("no longer true: " + what)
        time.sleep(interval)
