#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the built program on a virtual X display where links were lost at the edge of a
window's life: A (2,500 links) pasted, generated and quit, then a second start in the same folder
with B (1,500 links) pasted and generated, which must leave A's 0-2.downlist as they were and
write B into 3-4.downlist; 退出 and 导入下载列表 over pasted links not yet generated, answered 否
(Escape) and then 是; Shift+Tab from the generate button back into a 50,000-line Chinese list,
after which Ctrl+C must leave the clipboard as it was; two files dragged from another program and
dropped on Memo1 at once, a UTF-8 one whose last line has no break and a GBK one, which must be
read as one list of 1,100 lines (共1100条, 0-1.downlist beside the first), and drops in which one
file cannot be read, which must show the error naming it and leave the box, panel 0 and the
folder as they were.

Usage: KeepLinksTest.py PROGRAM
Exits 77 (skipped) where Xvfb, xdotool, xclip, ImageMagick's import or libX11 is missing or the
display cannot start; under CI=true that fails instead (tests/support/desktop.py).
PELLORAN_E2E_SCREENSHOTS names a folder for a screenshot of each step (needs ImageMagick).
"""

import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.dont_write_bytecode = True  # the test run leaves the checkout as it found it
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
sys.path.insert(0, str(Path(__file__).resolve().parent))
import desktop as shared  # noqa: E402  (the display, xdotool, the clipboard, skips, list files)
import EndToEndTest as e2e  # noqa: E402  (the window's geometry and its message boxes)
from desktop import Failure, wait_for  # noqa: E402


# Status panel 0 in the window (Unit1.ui): the first 450 px of the 19 px status bar at its foot.
PANEL0 = (0, 489, 440, 19)


def region(image, rect):
    """The pixels of a rectangle (left, top, width, height) of a captured image."""
    width, _, data = image
    x, y, w, h = rect
    return b"".join(data[((y + row) * width + x) * 3:((y + row) * width + x + w) * 3]
                    for row in range(h))


def steady_pixels(desktop, window, rect=None, what="the window to settle"):
    """A window's pixels (or a rectangle's of them), once two looks in a row agree."""
    last = []

    def look():
        image = desktop.capture(window)
        now = None if image is None else (region(image, rect) if rect else image[2])
        same = bool(last) and now is not None and last[-1] == now
        last[:] = [now]
        return now if same else None
    return wait_for(what, look)


def shows(desktop, window, expected, rect=None, timeout=5):
    """Whether the window (or the rectangle of it) comes to show exactly these pixels."""
    def look():
        image = desktop.capture(window)
        return image is not None and (region(image, rect) if rect else image[2]) == expected
    try:
        return wait_for("the expected picture", look, timeout=timeout)
    except Failure:
        return False


def links(count, stem):
    return [f"http://example.com/{stem}/{'第' if i % 7 == 3 else 'n'}{i}.zip" for i in range(count)]


def write_lines(path, lines):
    path.write_text("".join(line + "\n" for line in lines), encoding="utf-8")
    return path


def list_files(lines, first_number):
    return {f"{first_number + n}.downlist": shared.list_bytes(lines[start:start + 999])
            for n, start in enumerate(range(0, len(lines), 999))}


def marks(folder):
    """Each file of the folder: which file it is and its bytes."""
    return {p.name: (p.stat().st_ino, p.read_bytes()) for p in folder.iterdir() if p.is_file()}


class Session:
    """One start of the program in a folder, with its window measured."""

    def __init__(self, program, env, desktop, cwd):
        self.desktop = desktop
        self.helpers = []
        self.drags = []
        self.app = subprocess.Popen([program], cwd=cwd, env=env, stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT)
        self.window = wait_for("the main window",
                               lambda: desktop.visible_windows(e2e.MAIN_TITLE))[0]
        self.row = wait_for("the window to be drawn", self._measured)
        page_top = self.row - e2e.BUTTON_TOP_ON_PAGE - e2e.BUTTON_HEIGHT // 2
        self.memo1 = (e2e.MEMO1_CENTRE_ON_PAGE[0], e2e.MEMO1_CENTRE_ON_PAGE[1] + page_top)

    def _measured(self):
        try:
            return e2e.measure_button_row(self.desktop, self.window)
        except Failure:
            return None

    def paste(self, path, first_line, at_end=False):
        """Pastes the file's text over Memo1's, or after it."""
        self.helpers.append(self.desktop.put_on_clipboard(path, first_line))
        self.desktop.click(*self.memo1, window=self.window)
        self.desktop.keys("ctrl+End" if at_end else "ctrl+a", "ctrl+v", window=self.window)

    def generate(self):
        self.desktop.click(e2e.BUTTON3_X, self.row, window=self.window)
        box = self.desktop.notice()
        self.desktop.answer(box)

    def question(self):
        """The question box, once it is open."""
        return wait_for("the question", lambda: self.desktop.visible_windows(e2e.BOX_TITLE))[0]

    def answer(self, box, key):
        self.desktop.keys(key, window=box)
        wait_for("the question to close",
                 lambda: not self.desktop.visible_windows(e2e.BOX_TITLE))

    def quit(self):
        self.desktop.click(*e2e.BUTTON1_CENTRE, window=self.window)

    def import_through_dialog(self, path):
        desktop = self.desktop
        desktop.click(e2e.BUTTON4_X, self.row, window=self.window)
        dialog = int(wait_for("the file dialog", lambda: [
            w for w in desktop.xdotool("search", "--onlyvisible", "--name", ".",
                                       check=False).split()
            if int(w) != self.window and desktop.geometry(int(w)).get("WIDTH", 0) > 200
            and not desktop.visible_windows(e2e.BOX_TITLE)])[0])
        desktop.choose_in_dialog(dialog, path)

    def drop(self, *paths):
        """Drags the files from another program onto Memo1 and drops them there. Returns the box
        the drop opened, for the caller to answer, or None once the drop ended without one."""
        drag = self.desktop.drag_files(paths, *self.memo1, window=self.window)
        self.drags.append(drag)
        if not drag.wait_accepted():
            raise Failure("Memo1 refused the dragged files")
        # The window asks for the files and imports them before it finishes the drop, and a box
        # it opens holds the drop until it is answered.
        ended = wait_for("the drop to end or open a box", lambda: drag.finished.is_set()
                         or self.desktop.visible_windows(e2e.BOX_TITLE))
        if ended is True:
            drag.wait_finished()
            return None
        return ended[0]

    def answer_drop(self, box):
        """Answers the box a drop opened, and waits for the drop to end."""
        self.desktop.answer(box)
        self.drags[-1].wait_finished()

    def panel0(self):
        """Status panel 0 as the screen shows it."""
        return steady_pixels(self.desktop, self.window, PANEL0)

    def end(self):
        for drag in self.drags:
            drag.stop()
        shared.stop(self.app, *self.helpers)
        return self.app.stdout.read().decode(errors="replace").strip()


def restart_keeps_the_first_list(program, env, desktop, root):
    work = root / "restart"
    work.mkdir()
    a = links(2500, "a")
    b = links(1500, "b")
    a_file = write_lines(root / "a.txt", a)
    b_file = write_lines(root / "b.txt", b)

    first = Session(program, env, desktop, work)
    try:
        first.paste(a_file, a[0])
        first.generate()
        first.quit()
        status = shared.exit_status(first.app, "退出")
    finally:
        first.end()
    kept = marks(work)

    second = Session(program, env, desktop, work)
    try:
        second.paste(b_file, b[0])
        second.generate()
        desktop.screenshot("panel1-after-run")
        after = marks(work)
        second.quit()
        second_status = shared.exit_status(second.app, "退出")
    finally:
        second.end()
    expected_b = list_files(b, 3)
    return [("the first start ended with status 0", status == 0),
            ("A's 0-2.downlist as the first start wrote them",
             sorted(kept) == ["0.downlist", "1.downlist", "2.downlist"]
             and all(after.get(name) == mark for name, mark in kept.items())
             and all(mark[1] == data for mark, data
                     in zip((kept[n] for n in sorted(kept)), list_files(a, 0).values()))),
            ("B in 3-4.downlist", all(shared.same_bytes(work / n, d)
                                      for n, d in expected_b.items())),
            ("no other file", sorted(after) == sorted([*kept, *expected_b])),
            ("the second start ended with status 0", second_status == 0)]


def exit_over_unwritten_links(program, env, desktop, root):
    work = root / "exit"
    work.mkdir()
    pasted = links(600, "exit")
    pasted_file = write_lines(root / "exit.txt", pasted)
    session = Session(program, env, desktop, work)
    try:
        session.paste(pasted_file, pasted[0])
        session.quit()
        box = session.question()
        desktop.screenshot("exit-question")
        session.answer(box, "Escape")
        time.sleep(0.5)
        still_open = (session.app.poll() is None
                      and session.window in desktop.visible_windows(e2e.MAIN_TITLE))
        # The links are still there: generated, they are all in the list file.
        session.generate()
        written = shared.same_bytes(work / "0.downlist", shared.list_bytes(pasted))
        session.paste(pasted_file, pasted[0], at_end=True)
        session.quit()
        session.answer(session.question(), "y")
        status = shared.exit_status(session.app, "是")
    finally:
        session.end()
    return [("否 kept the window open", still_open),
            ("否 kept the 600 links", written),
            ("是 ended the program with status 0", status == 0)]


def import_over_unwritten_links(program, env, desktop, root):
    work = root / "import"
    elsewhere = root / "import-elsewhere"
    work.mkdir()
    elsewhere.mkdir()
    pasted = links(600, "pasted")
    pasted_file = write_lines(root / "pasted.txt", pasted)
    imported = links(1200, "imported")
    imported_file = write_lines(elsewhere / "list.txt", imported)
    session = Session(program, env, desktop, work)
    try:
        session.paste(pasted_file, pasted[0])
        session.import_through_dialog(imported_file)
        session.answer(session.question(), "Escape")
        session.generate()
        kept = shared.same_bytes(work / "0.downlist", shared.list_bytes(pasted))
        stayed = shared.folder_entries(elsewhere) == ["list.txt"]
        session.paste(pasted_file, pasted[0], at_end=True)
        session.import_through_dialog(imported_file)
        session.answer(session.question(), "y")
        session.generate()
        replaced = all(shared.same_bytes(elsewhere / n, d)
                       for n, d in list_files(imported, 0).items())
        session.quit()
        status = shared.exit_status(session.app, "退出 after the import")
    finally:
        session.end()
    return [("否 kept the 600 pasted links and their folder", kept and stayed),
            ("是 imported the list, written beside it", replaced),
            ("the imported list closed without a question", status == 0)]


def shift_tab_into_a_chinese_list(program, env, desktop, root):
    work = root / "tab"
    work.mkdir()
    chinese = [f"http://例子.cn/第{i}集/中文名称.zip" for i in range(50000)]
    chinese_file = write_lines(root / "chinese.txt", chinese)
    sentinel_file = root / "sentinel.txt"
    sentinel_file.write_text("on the clipboard before", encoding="utf-8")
    session = Session(program, env, desktop, work)
    try:
        session.paste(chinese_file, chinese[0])
        session.desktop.keys("ctrl+Home", window=session.window)
        # The clipboard now offers something else; the box is Button3's neighbour in the order.
        session.helpers.append(desktop.put_on_clipboard(sentinel_file, "on the clipboard"))
        desktop.keys("Tab", window=session.window)
        desktop.keys("shift+Tab", window=session.window)
        desktop.keys("ctrl+c", window=session.window)
        time.sleep(0.5)
        copied = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=env,
                                capture_output=True, timeout=20).stdout.decode("utf-8")
        whole = "".join(line + "\r\n" for line in chinese)
        session.generate()
        files = list_files(chinese, 0)
        written = all(shared.same_bytes(work / n, d) for n, d in files.items())
    finally:
        session.end()
    return [("the clipboard unchanged or the whole list, never part",
             copied in ("on the clipboard before", whole)),
            ("the list written whole", written)]


def two_files_dropped_as_one_list(program, env, desktop, root):
    # A UTF-8 list without a mark whose last line has no line break, and one in GBK with CR LF
    # from a Windows machine, in two folders: the lists go beside the first.
    first = [f"http://edu.example.com/2014年度课件/lesson{i}.ppt" for i in range(600)]
    second = [f"http://下载.example.cn/第{i}集/课堂实录.rmvb" for i in range(500)]
    both = first + second
    (root / "drop-a").mkdir()
    (root / "drop-b").mkdir()
    a_file = root / "drop-a" / "a.txt"
    a_file.write_text("\n".join(first), encoding="utf-8")
    b_file = root / "drop-b" / "b.txt"
    b_file.write_bytes("".join(line + "\r\n" for line in second).encode("gbk"))

    # What panel 0 shows for 共1100条: the same 1,100 lines dropped as one file.
    (root / "drop-one").mkdir()
    (root / "drop-one-start").mkdir()
    one_file = write_lines(root / "drop-one" / "ab.txt", both)
    reference = Session(program, env, desktop, root / "drop-one-start")
    try:
        empty_panel = reference.panel0()
        if reference.drop(one_file) is not None:
            raise Failure("a box opened on dropping the 1,100 lines as one file")
        wait_for("panel 0 to change on the import", lambda: reference.panel0() != empty_panel)
        counted = reference.panel0()
    finally:
        reference.end()

    work = root / "drop"
    work.mkdir()
    session = Session(program, env, desktop, work)
    try:
        box = session.drop(a_file, b_file)
        if box is not None:
            desktop.screenshot("two-files-box")
            session.answer_drop(box)
            raise Failure("the drop of the two files opened a box")
        desktop.screenshot("two-files-dropped")
        panel = shows(desktop, session.window, counted, PANEL0)
        session.generate()
        files = list_files(both, 0)
        written = all(shared.same_bytes(root / "drop-a" / n, d) for n, d in files.items())
        # Valid GBK too (骞村害璇句欢), which a link list does not hold.
        first_list = root / "drop-a" / "0.downlist"
        read_right = (first_list.is_file() and first_list.read_bytes().split(b"\r\n")[0]
                      == shared.list_bytes(first[:1])[:-2])
        entries = [shared.folder_entries(root / f) for f in ("drop-a", "drop-b", "drop")]
    finally:
        session.end()
    return [("panel 0 reads 共1100条, as for the 1,100 lines in one file", panel),
            ("a.txt read as the UTF-8 it is: 年度课件", read_right),
            ("0-1.downlist hold a's 600 lines then b's 500, in GBK with CR LF", written),
            ("the lists beside the first file, nothing beside the second or where it started",
             entries == [sorted(["a.txt", *files]), ["b.txt"], []])]


def a_drop_with_a_file_that_cannot_be_read(program, env, desktop, root):
    work = root / "unreadable"
    kept_folder = root / "unreadable-kept"
    elsewhere = root / "unreadable-elsewhere"
    for folder in (work, kept_folder, elsewhere):
        folder.mkdir()
    kept = links(300, "kept")
    kept_file = write_lines(kept_folder / "kept.txt", kept)
    readable = write_lines(elsewhere / "readable.txt", links(700, "readable"))
    # A file chosen and then removed before the drop; a folder named like a list.
    missing = elsewhere / "已删除.txt"
    folder_file = elsewhere / "folder.txt"
    folder_file.mkdir()
    cases = [("a file that is gone, second", (readable, missing), missing),
             ("a folder named like a file, first", (folder_file, readable), folder_file)]
    checks = []
    session = Session(program, env, desktop, work)
    try:
        blank_panel = session.panel0()
        if session.drop(kept_file) is not None:
            raise Failure("a box opened on dropping kept.txt")
        wait_for("panel 0 to change on the import", lambda: session.panel0() != blank_panel)
        kept_panel = session.panel0()
        for name, paths, unreadable in cases:
            # The box that names the file: the one its drop alone opens.
            box = session.drop(unreadable)
            if box is None:
                raise Failure(f"no error box on dropping {unreadable.name} alone")
            named = steady_pixels(desktop, box, what="the error box to settle")
            session.answer_drop(box)
            box = session.drop(*paths)
            if box is None:
                checks.append((f"{name}: an error box", False))
                continue
            desktop.screenshot("unreadable-" + unreadable.name)
            checks.append((f"{name}: the error box names {unreadable.name}",
                           shows(desktop, box, named)))
            session.answer_drop(box)
            checks.append((f"{name}: panel 0 as it was",
                           shows(desktop, session.window, kept_panel, PANEL0)))
        session.generate()
        checks.append(("the box held kept.txt's lines and the folder was kept.txt's",
                       shared.same_bytes(kept_folder / "0.downlist", shared.list_bytes(kept))))
        checks.append(("no other file", [shared.folder_entries(f) for f in
                                         (work, kept_folder, elsewhere)]
                       == [[], ["0.downlist", "kept.txt"], ["folder.txt", "readable.txt"]]))
    finally:
        session.end()
    return checks


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    shared.require("Xvfb", "xdotool", "xclip", "import")
    shared.require_file_drags()
    failed = 0
    with tempfile.TemporaryDirectory(prefix="pelloran-keep-") as temporary:
        root = Path(temporary)
        env = e2e.session_env(root)
        with shared.virtual_display(env) as display:
            env["DISPLAY"] = display
            desktop = e2e.Desktop(env, os.environ.get("PELLORAN_E2E_SCREENSHOTS"))
            for case in (restart_keeps_the_first_list, exit_over_unwritten_links,
                         import_over_unwritten_links, shift_tab_into_a_chinese_list,
                         two_files_dropped_as_one_list, a_drop_with_a_file_that_cannot_be_read):
                name = case.__name__.replace("_", " ")
                try:
                    lost = [what for what, ok in case(program, env, desktop, root) if not ok]
                except Failure as failure:
                    desktop.screenshot("failure")
                    lost = [str(failure)]
                if lost:
                    failed += 1
                    print(f"FAIL {name}: {'; '.join(lost)}", flush=True)
                else:
                    print(f"PASS {name}", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
