"""A logind slow to answer a power request: the countdown dialog has already
left the screen when the request arrives, instead of standing there with its
buttons dead until logind answers."""

import threading
import time

from harness import case, tidewell, wait

ANSWER_AFTER = 2.5  # seconds logind takes over each power request
LEEWAY = 0.3        # how long after the request the dialog may still be mapped


class SlowLogind(case.EndToEnd):
    def watch_unmapping(self, wid, timeout):
        """Watches the dialog's X window on the server from now on, in the
        background (the program's own accessibility answers stop while it
        waits for logind, and a click takes a while to return). Returns a
        function that waits for the first time the window was seen unmapped
        and for the first power request, and returns both times."""
        seen = {}

        def watch():
            deadline = time.monotonic() + timeout
            while time.monotonic() < deadline:
                state = self.screen.map_state(wid)
                if state != "IsViewable":
                    seen["unmapped_at"] = time.time()
                    return
                time.sleep(0.02)

        watcher = threading.Thread(target=watch, daemon=True)
        watcher.start()

        def result():
            watcher.join(timeout + 1)
            self.assertIn("unmapped_at", seen, "the dialog stayed mapped")
            requests = wait.until(self.logind.power_call_times, 10,
                                  "a power request at logind")
            return seen["unmapped_at"], requests[0]
        return result

    def check(self, action, expected_call, execute_now):
        program = self.start(logind_answer_after=ANSWER_AFTER)
        program.start_countdown(duration="0", action=action)
        wait.until(program.dialog_shown, 15, "the countdown dialog")
        wid = program.dialog_xid()
        times = self.watch_unmapping(wid, 15)
        if execute_now:
            program.press("立即执行")
        unmapped_at, requested_at = times()

        self.assertLessEqual(unmapped_at - requested_at, LEEWAY,
                             "the dialog stayed mapped %.2f s after the request "
                             "reached logind" % (unmapped_at - requested_at))
        # Once logind has answered, the program goes on, the dialog stays
        # away, and there was only the one request.
        self.assertEqual(self.wait_power_calls(1, timeout=ANSWER_AFTER + 5),
                         [expected_call])
        wait.holds(lambda: len(self.logind.power_calls()) == 1, 2,
                   "exactly one power request")
        self.assertNotEqual(self.screen.map_state(wid), "IsViewable")
        self.assertTrue(program.alive())

    def test_execute_now_shutdown(self):
        self.check(tidewell.SHUTDOWN, ("PowerOffWithFlags", [0]), execute_now=True)

    def test_execute_now_hibernate(self):
        self.check(tidewell.HIBERNATE, ("HibernateWithFlags", [0]), execute_now=True)

    def test_count_reaches_zero_shutdown(self):
        self.check(tidewell.SHUTDOWN, ("PowerOffWithFlags", [0]), execute_now=False)

    def test_count_reaches_zero_hibernate(self):
        self.check(tidewell.HIBERNATE, ("HibernateWithFlags", [0]), execute_now=False)
