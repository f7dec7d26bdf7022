"""Cancelling the countdown, by its button or by closing the dialog: the
dialog goes and no power request ever follows."""

import time

from harness import case, tidewell, wait


class CancelledCountdown(case.EndToEnd):
    def cancel_during_countdown(self, cancel):
        program = self.start()
        program.start_countdown(duration="2")
        wait.until(program.dialog_shown, 15, "the countdown dialog")
        shown_at = time.monotonic()
        wait.until(lambda: program.dialog_count() == "8", 5, "the count at 8")

        cancel(program)
        wait.until(lambda: not program.dialog_shown(), 5, "the dialog to go")

        # Past the moment the countdown would have ended, and a bit more.
        self.assert_no_power_call_for(shown_at + 13 - time.monotonic())
        self.assertFalse(program.dialog_shown(), "the dialog came back")
        self.assertEqual(program.shown_after("自动关机"), "未启动")
        self.assertFalse(program.main.find("check box").has_state("checked"))
        self.assertTrue(program.alive())

    def test_cancel_button(self):
        self.cancel_during_countdown(lambda program: program.press("取消"))

    def test_closing_the_dialog(self):
        self.cancel_during_countdown(
            lambda program: self.screen.close(tidewell.DIALOG_TITLE))
