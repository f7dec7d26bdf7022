"""The program takes no command-line options: whatever it is started with,
the toolkit's own options included, the same window appears on the same
screen, nothing is printed about the arguments, and closing it ends the
program normally."""

from harness import case, tidewell


JUNK = (["--verbose"], ["-h"], ["--help"], ["--foo=bar"], ["download"],
        ["--verbose", "-h", "--foo=bar", "download", "--help", "-x", "--", "-"],
        # GTK's own: another display, another window class and name, a module,
        # and warnings made fatal.
        ["--display=:77", "--class=Other", "--name=other", "--gtk-module=none",
         "--g-fatal-warnings", "--bogus"])


class CommandLine(case.EndToEnd):
    def run_and_close(self, args):
        """What a person sees of one start with these arguments: the main
        window's controls, its window class, what the program printed and its
        exit status once the window is closed."""
        program = self.start(args=args)
        window = program.main.dump()
        self.screen.close(tidewell.MAIN_TITLE)
        status = program.program.proc.wait_exit(10)
        self.assertIsNotNone(status, "did not end")
        out, err = program.program.output()
        printed = [line for line in (out + err).splitlines() if line.strip()]
        return window, program.wm_class, printed, status

    def test_arguments_change_nothing(self):
        plain_window, plain_class, plain_printed, plain_status = self.run_and_close([])
        self.assertEqual(plain_printed, [])
        self.assertEqual(plain_status, 0)
        self.assertEqual(plain_class, ("tidewell", "Tidewell"))
        for args in JUNK:
            with self.subTest(args=args):
                window, wm_class, printed, status = self.run_and_close(args)
                self.assertEqual(printed, [], "printed with %s" % args)
                self.assertEqual(window, plain_window)
                self.assertEqual(wm_class, plain_class)
                self.assertEqual(status, 0)
