"""A download on an interface that is deleted mid-download: made again under
its name (as a VPN, modem or tethering link is on every reconnect), the
program follows it and the download keeps the rule off; gone for good, the
totals stand still and the rule fires."""

import json
import time

from harness import case, procs, tidewell, wait

# Both ends of a veth pair, up: frames sent out of veth1 arrive on veth0.
MAKE_PAIR = ("ip link add veth0 type veth peer name veth1 && "
             "ip link set veth0 up && ip link set veth1 up")
RATE = 200_000      # bytes a second, four times the default threshold of 50 KB/s
THRESHOLD = 50_000
DOWN_TOTAL, DOWN_SPEED = "当前下载总量", "实时下载速度"


class InterfaceDeletedMidDownload(case.EndToEnd):
    def start_download_on_veth0(self):
        """The program watching veth0 with the rule on for 5 s, and a
        download arriving on veth0; returns the program once it shows a few
        seconds of that download."""
        program = self.start(net_setup=MAKE_PAIR)
        sender = program.program.start_download(RATE, 60, interface="veth1")
        self.addCleanup(sender.stop)
        program.start_countdown(duration="5", interface="veth0")
        wait.until(lambda: self.shown(program, DOWN_SPEED) >= THRESHOLD, 10,
                   "the download on veth0 shown")
        wait.until(lambda: self.shown(program, DOWN_TOTAL) >= 3 * RATE, 10,
                   "a few seconds of the download on veth0")
        return program

    @staticmethod
    def shown(program, caption):
        return int(program.shown_after(caption) or 0)

    @staticmethod
    def received_on_veth0(program):
        """The kernel's own count of the bytes veth0 received (64 bits)."""
        text = procs.run(program.program.namespace_command(
            ["ip", "-j", "-s", "link", "show", "veth0"]))
        return json.loads(text)[0]["stats64"]["rx"]["bytes"]

    def test_download_carries_on_over_the_interface_made_again(self):
        program = self.start_download_on_veth0()
        total_before = self.shown(program, DOWN_TOTAL)

        program.program.net_admin("ip link del veth0")  # takes veth1 with it
        time.sleep(1.5)  # away for a moment, as on a reconnect
        program.program.net_admin(MAKE_PAIR)

        totals, idle_counts = [], []
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            self.assertFalse(program.dialog_shown(),
                             "the rule fired while the download ran on "
                             "(idle counts %s)" % idle_counts)
            self.assertEqual(self.logind.power_calls(), [], "a power request arrived")
            totals.append(self.shown(program, DOWN_TOTAL))
            idle_counts.append(program.text_box(tidewell.IDLE_COUNT).text())
            time.sleep(0.25)
        self.assertEqual(program.shown_after("自动关机"), "启动")

        # The totals start again from the new veth0's near-zero count and
        # then keep up with it.
        self.assertLess(min(totals), total_before,
                        "the totals never left the deleted interface's figure")
        received = self.received_on_veth0(program)
        shown = self.shown(program, DOWN_TOTAL)
        self.assertLessEqual(shown, received)
        self.assertGreater(shown, received - 3 * RATE,
                           "the shown total lags the new veth0's count")

    def test_interface_gone_for_good_still_powers_off_once(self):
        program = self.start_download_on_veth0()
        program.program.net_admin("ip link del veth0")

        wait.until(program.dialog_shown, 15, "the countdown dialog")
        total = self.shown(program, DOWN_TOTAL)
        self.assertGreaterEqual(total, 3 * RATE)
        self.watch_countdown(program)
        self.assertEqual(self.shown(program, DOWN_TOTAL), total,
                         "the totals of a deleted interface moved")
        self.assertEqual(self.wait_power_calls(1), [("PowerOffWithFlags", [0])])
        wait.holds(lambda: len(self.logind.power_calls()) == 1, 3,
                   "exactly one power request")
