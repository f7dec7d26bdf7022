""""立即执行" performs the chosen action at once, and only once."""

import time

from harness import case, tidewell, wait


class ExecuteNow(case.EndToEnd):
    def execute_now(self, action, expected_call):
        program = self.start()
        program.start_countdown(duration="0", action=action)
        wait.until(program.dialog_shown, 15, "the countdown dialog")
        shown_at = time.monotonic()
        self.assertEqual(program.dialog_action(), action)

        program.press("立即执行")
        self.assertEqual(self.wait_power_calls(1, timeout=3), [expected_call])
        self.assertFalse(program.dialog_shown(), "the dialog stayed")
        # Nothing more when the countdown would have run out.
        wait.holds(lambda: len(self.logind.power_calls()) == 1,
                   shown_at + 12 - time.monotonic(), "exactly one power request")

    def test_forced_shutdown(self):
        self.execute_now(tidewell.FORCED_SHUTDOWN, ("PowerOffWithFlags", [0x10]))

    def test_hibernate(self):
        self.execute_now(tidewell.HIBERNATE, ("HibernateWithFlags", [0]))
