"""The running program as a person sees it: its windows, controls and texts,
found by what they show rather than by how the program is built."""

from . import app, atspi, wait

MAIN_TITLE = "TidewellV1.01"
DIALOG_TITLE = "关机提示"
SHUTDOWN, FORCED_SHUTDOWN, HIBERNATE = (
    "关机（默认关机）", "关机（强制关机）", "休眠（需要开启休眠支持）")

# Captions in front of the three text boxes of the idle rule.
THRESHOLD, DURATION, IDLE_COUNT = "下载速度低于", "KB/S  累计", "S  已累计"


class Tidewell:
    def __init__(self, desktop, path, system_bus, args=(), env=None,
                 net_setup=None):
        self.desktop = desktop
        self.screen = desktop.screen
        self.program = app.Program(path, desktop, system_bus, args, env=env,
                                   net_setup=net_setup)
        self.pid = self.program.pid
        try:
            self.main_xid = wait.until(lambda: self._one_window(MAIN_TITLE), 30,
                                       "the main window %r on the screen" % MAIN_TITLE)
            # The icon in the notification area is a window of the same class.
            self.wm_class = self.screen.wm_class(self.main_xid)
            self.app = desktop.accessibility.application(self.pid)
            self.main = wait.until(lambda: atspi.window(self.app, MAIN_TITLE), 20,
                                   "the main window on the accessibility bus")
        except BaseException as error:
            self.program.stop()
            out, err = self.program.output()
            raise AssertionError("the program did not come up: %s\n"
                                 "stdout: %s\nstderr: %s" % (error, out, err)) from error

    def _one_window(self, title):
        if not self.program.alive():
            raise wait.GiveUp("the program ended (exit code %s)"
                              % self.program.proc.popen.returncode)
        ids = self.screen.search(title, pid=self.pid)
        return ids[0] if len(ids) == 1 else None

    def alive(self):
        return self.program.alive()

    def stop(self):
        self.program.stop()

    # --- the main window ---------------------------------------------------
    def _after(self, caption, role, within=None):
        """The first control of that role after the label caption, in the
        order in which the window lays its controls out."""
        nodes = (within or self.main).descendants()
        for i, node in enumerate(nodes):
            if node.role == "label" and node.name == caption:
                for later in nodes[i + 1:]:
                    if later.role == role:
                        return later
        raise AssertionError("no %s after %r" % (role, caption))

    def shown_after(self, caption):
        """The text next to a caption: a word of the status panel (e.g. after
        "关机权限") or a live figure (e.g. after "实时下载速度")."""
        return self._after(caption, "label").text()

    def text_box(self, caption):
        return self._after(caption, "text")

    def type_into(self, caption, value):
        box = self.text_box(caption)
        box.set_text(value)
        wait.until(lambda: box.text() == value, 5, "%r in the box" % value)

    def _drop_downs(self):
        boxes = self.main.find_all("combo box")
        actions = [b for b in boxes if b.find_all("menu item", SHUTDOWN)]
        interfaces = [b for b in boxes if b not in actions]
        assert len(actions) == 1 and len(interfaces) == 1, self.main.dump()
        return interfaces[0], actions[0]

    def interfaces(self):
        """The entries of the interface drop-down, in order."""
        return [i.name for i in self._drop_downs()[0].find_all("menu item")]

    def choose_interface(self, name):
        self._drop_downs()[0].find("menu item", name).act()

    def open_interface_list(self):
        """Opens the interface drop-down's list with a real click on its
        arrow, at the right end of the box; returns the open list."""
        box = self._drop_downs()[0]
        x, y, w, h = box.extents()
        self.screen.click(x + w - 8, y + h // 2)
        menu = box.find("menu")
        wait.until(lambda: menu.has_state("showing"), 5, "the interface list open")
        return menu

    def choose_action(self, text):
        box = self._drop_downs()[1]
        box.find("menu item", text).act()
        wait.until(lambda: box.name == text, 5, "%r chosen" % text)

    def switch_rule_on(self):
        """Ticks "启动 满足条件时" with a real click."""
        check = self.main.find("check box")
        self.screen.click(*check.centre())
        wait.until(lambda: check.has_state("checked"), 5, "the box ticked")

    def start_countdown(self, duration="2", action=None, interface="lo"):
        """Sets the rule up to fire after a short stall and switches it on."""
        self.choose_interface(interface)
        if action is not None:
            self.choose_action(action)
        self.type_into(DURATION, duration)
        self.switch_rule_on()

    # --- the countdown dialog -------------------------------------------
    def dialog_xid(self):
        """The dialog's window while it is on the screen, else None."""
        return self._one_window(DIALOG_TITLE)

    def dialog_shown(self):
        return self.dialog_xid() is not None

    def dialog(self):
        node = atspi.window(self.app, DIALOG_TITLE)
        assert node is not None, "no dialog %r on the accessibility bus" % DIALOG_TITLE
        return node

    def dialog_count(self):
        """The remaining seconds the dialog shows, as text."""
        return self._after("系统将于", "label", within=self.dialog()).text()

    def dialog_action(self):
        return self._after("秒后", "label", within=self.dialog()).text()

    def press(self, button):
        """A real click on one of the dialog's buttons ("立即执行", "取消")."""
        self.screen.click(*self.dialog().find("push button", button).centre())

    def tray_icons(self):
        return self.desktop.tray_icons(self.wm_class)
