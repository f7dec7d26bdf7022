"""The notification-area icon: a double click brings the hidden main window
back in front, again and again, and brings a covered one to the front; a
single click does nothing."""

import time

from harness import case, wait


class NotificationArea(case.EndToEnd):
    def click_icon(self, program, repeat):
        _, x, y, w, h = program.tray_icons()[0]
        # A double click as a person makes one: two presses 80 ms apart.
        self.screen.click(x + w // 2, y + h // 2, repeat=repeat, delay=80)

    def in_front(self, window):
        screen = self.screen
        return (screen.viewable(window)
                and "_NET_WM_STATE_HIDDEN" not in screen.net_wm_state(window)
                and screen.active_window() == window)

    def test_single_click_does_nothing_double_click_brings_back(self):
        program = self.start()
        icons = wait.until(program.tray_icons, 10, "the icon in the notification area")
        self.assertEqual(len(icons), 1, icons)
        main = program.main_xid
        screen = self.screen

        for round_ in range(1, 4):
            where = "round %d" % round_
            screen.minimise(main)
            wait.until(lambda: not screen.viewable(main), 5,
                       "the window off the screen, " + where)

            self.click_icon(program, 1)
            wait.holds(lambda: not screen.viewable(main), 1,
                       "the window still hidden after one click, " + where)
            # Past the double-click time, so the next click starts afresh.
            time.sleep(0.5)

            self.click_icon(program, 2)
            try:
                wait.until(lambda: self.in_front(main), 5,
                           "the window back in front after a double click, " + where)
            except AssertionError as error:
                raise AssertionError("%s: %s" % (error, screen.describe(main)))
        self.assertTrue(program.alive())

    def test_double_click_brings_a_covered_window_to_the_front(self):
        program = self.start()
        wait.until(program.tray_icons, 10, "the icon in the notification area")
        main = program.main_xid
        screen = self.screen
        cover_xid = self.cover(main)
        for round_ in range(1, 4):
            where = "round %d" % round_
            screen.xdotool("windowactivate", str(cover_xid))
            wait.until(lambda: self.in_front(cover_xid) and screen.above(cover_xid, main),
                       5, "the other window over the main window, " + where)
            time.sleep(0.5)

            self.click_icon(program, 2)
            try:
                wait.until(lambda: self.in_front(main) and screen.above(main, cover_xid),
                           5, "the main window in front after a double click, " + where)
            except AssertionError as error:
                raise AssertionError("%s: %s" % (error, screen.describe(main)))
        self.assertTrue(screen.viewable(cover_xid))
