"""A stalled download: the countdown dialog counts down from 9 and the
computer is then powered off, once, after the dialog has gone."""

from harness import case, tidewell, wait


class StalledDownload(case.EndToEnd):
    def test_stall_counts_down_then_powers_off_once(self):
        program = self.start()
        program.start_countdown(duration="2")
        wait.until(program.dialog_shown, 15, "the countdown dialog")
        self.assertEqual(program.dialog_action(), tidewell.SHUTDOWN)
        self.screenshot(program.dialog_xid(), "countdown-dialog.png")

        counts, last_seen = self.watch_countdown(program)

        numbers = [int(c) for c in counts]
        self.assertEqual(numbers[0], 9, "the first count a person sees: %s" % counts)
        self.assertEqual(numbers, list(range(9, 9 - len(numbers), -1)),
                         "one step down at a time: %s" % counts)
        self.assertLessEqual(numbers[-1], 1, "hidden before reaching 0: %s" % counts)

        calls = self.wait_power_calls(1)
        self.assertEqual(calls, [("PowerOffWithFlags", [0])])
        self.assertGreaterEqual(self.logind.power_call_times()[0], last_seen - 0.05,
                                "the power-off came before the dialog went")
        wait.holds(lambda: len(self.logind.power_calls()) == 1, 3,
                   "exactly one power request")
        self.assertTrue(program.alive())
