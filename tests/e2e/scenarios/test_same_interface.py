"""Choosing the interface that is already chosen, from the open drop-down:
like any other choice, it stops monitoring, sets the idle count to 0, forgets
the previous sample and freezes a running countdown. A list closed without a
choice changes nothing."""

import time

from harness import case, tidewell, wait

RATE = 400_000   # bytes a second: both speeds show figures while it runs
DOWN_SPEED, UP_SPEED = "实时下载速度", "实时上传速度"


class SameInterfaceAgain(case.EndToEnd):
    def monitoring_with_a_count(self):
        """The rule on, counting while a download runs (a threshold no
        download reaches makes every tick slow), with the count above 0."""
        program = self.start()
        sender = program.program.start_download(RATE, 60)
        self.addCleanup(sender.stop)
        program.choose_interface("lo")
        program.type_into(tidewell.THRESHOLD, "999999")
        program.type_into(tidewell.DURATION, "1000")
        program.switch_rule_on()
        wait.until(lambda: int(program.text_box(tidewell.IDLE_COUNT).text()) >= 2
                   and self.speeds(program) != ("0", "0"), 10,
                   "a count above 0 with the download's speeds shown")
        return program

    def speeds(self, program):
        return program.shown_after(DOWN_SPEED), program.shown_after(UP_SPEED)

    def assert_stopped_and_sample_forgotten(self, program):
        check = program.main.find("check box")
        wait.until(lambda: not check.has_state("checked"), 3, "the box unticked")
        self.assertEqual(program.shown_after("自动关机"), "未启动")
        self.assertEqual(program.text_box(tidewell.IDLE_COUNT).text(), "0")
        # The tick after the choice has no previous sample, whatever flows.
        wait.until(lambda: self.speeds(program) == ("0", "0"), 3,
                   "both speeds at 0 on the first tick after the choice")

    def test_pointer_click_on_the_current_interface(self):
        program = self.monitoring_with_a_count()
        menu = program.open_interface_list()
        self.screen.click(*menu.find("menu item", "lo").centre())
        self.assert_stopped_and_sample_forgotten(program)

    def test_current_interface_chosen_through_accessibility(self):
        program = self.monitoring_with_a_count()
        menu = program.open_interface_list()
        menu.find("menu item", "lo").act()
        self.assert_stopped_and_sample_forgotten(program)

    def test_list_closed_with_escape_changes_nothing(self):
        program = self.monitoring_with_a_count()
        menu = program.open_interface_list()
        count = int(program.text_box(tidewell.IDLE_COUNT).text())
        self.screen.xdotool("key", "Escape")
        wait.until(lambda: not menu.has_state("showing"), 5, "the list closed")
        wait.until(lambda: int(program.text_box(tidewell.IDLE_COUNT).text()) > count + 1,
                   5, "the count going on")
        self.assertTrue(program.main.find("check box").has_state("checked"))
        self.assertEqual(program.shown_after("自动关机"), "启动")

    def test_current_interface_during_a_countdown_freezes_it(self):
        program = self.start()
        program.start_countdown(duration="2")
        wait.until(program.dialog_shown, 15, "the countdown dialog")
        wait.until(lambda: program.dialog_count() == "8", 5, "the count at 8")

        menu = program.open_interface_list()
        self.screen.click(*menu.find("menu item", "lo").centre())
        time.sleep(1.5)  # a tick that would have counted on
        frozen = program.dialog_count()
        self.assertIn(frozen, ("8", "7"))
        # Past the moment the countdown would have ended, and a bit more.
        self.assert_no_power_call_for(11)
        self.assertTrue(program.dialog_shown(), "the frozen dialog stays")
        self.assertEqual(program.dialog_count(), frozen)
        program.press("取消")
        wait.until(lambda: not program.dialog_shown(), 5, "the dialog to go")
        self.assertEqual(self.logind.power_calls(), [])
