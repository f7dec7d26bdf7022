"""The program takes no command-line options: whatever it is started with,
the same window appears and nothing is printed about the arguments."""

from harness import case, tidewell


JUNK = (["--verbose"], ["-h"], ["--help"], ["--foo=bar"], ["download"],
        ["--verbose", "-h", "--foo=bar", "download", "--help", "-x", "--", "-"])


class CommandLine(case.EndToEnd):
    def run_and_close(self, args):
        """The main window's controls as a person reads them, and what the
        program printed, for one start with these arguments."""
        program = self.start(args=args)
        window = program.main.dump()
        self.screen.close(tidewell.MAIN_TITLE)
        self.assertIsNotNone(program.program.proc.wait_exit(10), "did not end")
        out, err = program.program.output()
        printed = [line for line in (out + err).splitlines() if line.strip()]
        return window, printed

    def test_arguments_change_nothing(self):
        plain_window, plain_printed = self.run_and_close([])
        self.assertEqual(plain_printed, [])
        for args in JUNK:
            with self.subTest(args=args):
                window, printed = self.run_and_close(args)
                self.assertEqual(printed, [], "printed with %s" % args)
                self.assertEqual(window, plain_window)
