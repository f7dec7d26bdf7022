"""On a desktop without a notification area, minimising must not lose the
window: it stays minimised (not withdrawn) and the desktop brings it back."""

from harness import case, tidewell, wait


class WithoutNotificationArea(case.EndToEnd):
    tray = False

    def test_minimised_window_stays_reachable(self):
        program = self.start()
        main = program.main_xid
        screen = self.screen
        bring_back = (
            ("wmctrl -a", lambda: screen.activate(tidewell.MAIN_TITLE)),
            ("xdotool windowactivate",
             lambda: screen.xdotool("windowactivate", str(main))),
        )
        for how, action in bring_back:
            screen.minimise(main)
            wait.until(lambda: screen.wm_state(main) == "Iconic", 5,
                       "the window minimised before " + how)
            wait.holds(lambda: screen.wm_state(main) == "Iconic"
                       and main in screen.client_list(), 2,
                       "minimised and still managed, not withdrawn: "
                       + screen.describe(main))
            self.assertFalse(screen.viewable(main))
            action()
            wait.until(lambda: screen.viewable(main)
                       and screen.wm_state(main) == "Normal"
                       and screen.active_window() == main, 5,
                       "the window back after " + how)
