"""The status panel tells whether logind lets this user power off; without
any system bus the program says "失败" and still works."""

from harness import case, wait


class StatusPanel(case.EndToEnd):
    def assert_started_well(self, program):
        self.assertEqual(program.shown_after("iphlpapi.dll"), "加载成功")
        self.assertEqual(program.shown_after("自动关机"), "未启动")
        self.assertEqual(program.interfaces(), ["lo"])

    def test_power_off_allowed(self):
        program = self.start(can_power_off="yes")
        self.assertEqual(program.shown_after("关机权限"), "获取成功")
        self.assert_started_well(program)

    def test_power_off_not_allowed(self):
        for answer in ("no", "challenge", "na"):
            with self.subTest(CanPowerOff=answer):
                program = self.start(can_power_off=answer)
                self.assertEqual(program.shown_after("关机权限"), "失败")
                self.assert_started_well(program)
                program.stop()

    def test_without_system_bus(self):
        program = self.start(system_bus=False)
        self.assertEqual(program.shown_after("关机权限"), "失败")
        self.assert_started_well(program)
        # It still counts, shows the countdown and survives the power request
        # that finds nobody to answer it.
        program.start_countdown(duration="0")
        wait.until(program.dialog_shown, 15, "the countdown dialog")
        program.press("立即执行")
        wait.until(lambda: not program.dialog_shown(), 5, "the dialog to go")
        wait.holds(program.alive, 2, "the program still running")
        program.choose_interface("lo")
        wait.until(lambda: program.shown_after("当前下载总量") == "0", 5,
                   "the figures of the chosen interface")
