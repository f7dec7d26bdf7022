"""Closing the main window during a countdown ends the program at once,
without a power request, and takes its icon out of the notification area."""

from harness import case, tidewell, wait


class CloseDuringCountdown(case.EndToEnd):
    def test_close_main_window_while_counting(self):
        program = self.start()
        wait.until(program.tray_icons, 10, "the icon in the notification area")
        program.start_countdown(duration="2")
        wait.until(program.dialog_shown, 15, "the countdown dialog")

        self.screen.close(tidewell.MAIN_TITLE)
        code = program.program.proc.wait_exit(2.0)
        self.assertIsNotNone(code, "still running 2 s after the window was closed")
        self.assertEqual(code, 0)
        self.assertEqual(program.tray_icons(), [])
        self.assertEqual(self.screen.search(tidewell.DIALOG_TITLE, visible_only=False), [])
        self.assert_no_power_call_for(1)  # a request already on its way
