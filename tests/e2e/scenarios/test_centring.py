"""Where and how large the main window opens under a window manager.

The window is created 514 by 304 and centred on the screen. Where the
desktop's fonts need more room than that (the usual fonts here) it grows just
enough to show every control; where they need less (GDK_DPI_SCALE=0.6) it
keeps the given size. Either way its frame, title bar included, stands in the
middle of the screen.

How much height the layout needs is read from outside through the settings
box "设置", the lowest of the right column's three boxes: the right column is
the taller of the window's two columns, and its boxes keep the height they
need, the column staying empty below them when the window is taller. So the
distance from the top of the client area to the bottom of that box (its
extents on the accessibility bus) is the height the layout needs, and a window
no taller than it needs ends exactly at the bottom of that box.
"""

from harness import case, wait

GIVEN = (514, 304)
SETTINGS_BOX = "设置"


class OpensCentred(case.EndToEnd):
    def open(self, env=None):
        """Starts the program; returns it with its frame's and its client
        area's geometry once the frame has stood still for a while."""
        program = self.start(env=env)
        screen = self.screen
        frame = screen.frame_of(program.main_xid)
        seen = []

        def still():
            seen.append(screen.geometry(frame))
            return len(seen) >= 4 and len(set(seen[-4:])) == 1

        wait.until(still, 10, "the main window to stand still", interval=0.25)
        return program, seen[-1], screen.geometry(program.main_xid)

    def assert_centred(self, program, frame):
        x, y, w, h = frame
        width, height = self.screen.screen_size()
        title_bar = self.screen.frame_extents(program.main_xid)[2]
        where = "frame %s on a %dx%d screen" % (frame, width, height)
        self.assertLessEqual(abs(2 * x + w - width), 2 * 2,
                             "not centred across: " + where)
        self.assertLessEqual(abs(2 * y + h - height), 2 * title_bar,
                             "not centred up and down (title bar %d): %s"
                             % (title_bar, where))

    def needed_height(self, program, client):
        """The client height that the layout needs, from the settings box."""
        box = program.main.find("panel", SETTINGS_BOX).extents()
        return box[1] + box[3] - client[1]

    def given_client_height(self, program):
        _, _, top, bottom = self.screen.frame_extents(program.main_xid)
        return GIVEN[1] - top - bottom

    def test_grown_for_the_usual_fonts_to_just_what_the_layout_needs(self):
        program, frame, client = self.open()
        needed = self.needed_height(program, client)
        self.assertGreater(needed, self.given_client_height(program),
                           "this desktop's usual fonts were expected to need "
                           "more than the given height")
        self.assertEqual(client[3], needed,
                         "the client area (%s) ends where the settings box does"
                         % (client,))
        self.assertGreaterEqual(frame[2], GIVEN[0])
        self.assert_centred(program, frame)

    def test_given_size_kept_where_the_layout_fits(self):
        program, frame, client = self.open(env={"GDK_DPI_SCALE": "0.6"})
        self.assertLessEqual(self.needed_height(program, client),
                             self.given_client_height(program),
                             "smaller fonts were expected to fit the given size")
        self.assertEqual(frame[2:], GIVEN, "the frame's outer size")
        self.assert_centred(program, frame)
