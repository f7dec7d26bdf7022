"""A download in progress keeps the idle rule from firing; when it stops,
the rule fires."""

import time

from harness import case, tidewell, wait

RATE = 400_000      # bytes a second, well above the default 50 KB/s
SECONDS = 8


class DownloadInProgress(case.EndToEnd):
    def test_traffic_holds_the_rule_off_until_it_stops(self):
        program = self.start()
        sender = program.program.start_download(RATE, SECONDS)
        program.start_countdown(duration="2")

        wait.until(lambda: int(program.shown_after("实时下载速度") or 0) >= 50_000, 5,
                   "the download speed above the threshold")
        self.screenshot(program.main_xid, "main-window.png")
        counts = []
        while sender.alive():
            counts.append(int(program.text_box(tidewell.IDLE_COUNT).text()))
            self.assertFalse(program.dialog_shown(),
                             "the rule fired while the download ran (idle counts %s)"
                             % counts)
            self.assertLessEqual(counts[-1], 1, "idle counts while downloading: %s"
                                 % counts)
            self.assertEqual(program.shown_after("自动关机"), "启动")
            time.sleep(0.25)
        self.assertEqual(sender.wait_exit(5), 0, sender.output())

        wait.until(program.dialog_shown, 10, "the countdown once the download stopped")
        self.assertEqual(program.shown_after("自动关机"), "未启动")
        program.press("取消")
        wait.until(lambda: not program.dialog_shown(), 5, "the dialog to go")
