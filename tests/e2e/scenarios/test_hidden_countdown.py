"""A countdown that starts while the main window is hidden goes on, and its
dialog comes back to the front on every tick, over other windows too."""

from harness import case, wait


class CountdownWhileHidden(case.EndToEnd):
    def test_dialog_keeps_coming_to_front(self):
        program = self.start()
        screen = self.screen
        program.start_countdown(duration="2")
        screen.minimise(program.main_xid)
        wait.until(lambda: not screen.viewable(program.main_xid), 5,
                   "the main window off the screen")

        wait.until(program.dialog_shown, 15, "the countdown dialog")
        dialog = program.dialog_xid()
        cover_xid = self.cover(dialog)

        def in_front(window, other):
            return (screen.viewable(window) and screen.active_window() == window
                    and screen.above(window, other))

        counts = []
        for _ in range(3):
            # Right after a tick, put the other window in front...
            before = program.dialog_count()
            wait.until(lambda: program.dialog_count() != before, 3, "a tick")
            count = program.dialog_count()
            screen.xdotool("windowactivate", str(cover_xid))
            wait.until(lambda: in_front(cover_xid, dialog), 3,
                       "the other window in front: " + screen.describe(cover_xid),
                       interval=0.02)
            # ...and the next tick brings the dialog back over it.
            wait.until(lambda: in_front(dialog, cover_xid), 3,
                       "the dialog in front again on the tick after %s: %s"
                       % (count, screen.describe(dialog)))
            counts.append(int(count))
        self.assertEqual(counts, sorted(counts, reverse=True))

        wait.until(lambda: not program.dialog_shown(), 15, "the countdown to end")
        self.assertEqual(self.wait_power_calls(1), [("PowerOffWithFlags", [0])])
