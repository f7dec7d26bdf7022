"""Minimise hides the main window; the notification-area icon brings it
back in front, with one click or with a double click, again and again."""

from harness import case, wait


class NotificationArea(case.EndToEnd):
    def test_minimise_and_bring_back_with_the_icon(self):
        program = self.start()
        icons = wait.until(program.tray_icons, 10, "the icon in the notification area")
        self.assertEqual(len(icons), 1, icons)
        main = program.main_xid
        screen = self.screen

        def restored():
            return (screen.viewable(main)
                    and "_NET_WM_STATE_HIDDEN" not in screen.net_wm_state(main)
                    and screen.active_window() == main)

        for round_, clicks in enumerate((1, 1, 1, 2, 2, 2), start=1):
            where = "round %d (%d click(s))" % (round_, clicks)
            screen.minimise(main)
            wait.until(lambda: not screen.viewable(main), 5,
                       "the window off the screen, " + where)
            _, x, y, w, h = program.tray_icons()[0]
            screen.click(x + w // 2, y + h // 2, repeat=clicks)
            try:
                wait.until(restored, 5, "the window back in front, " + where)
            except AssertionError as error:
                raise AssertionError("%s: %s" % (error, screen.describe(main)))
        self.assertTrue(program.alive())
