#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the built program on a virtual X display as a user would, with the mouse, the keyboard
and the clipboard: paste 2,500 links with Chinese, € and an emoji and generate, replace them by a
paste and generate, press the code-editor shortcuts and reach the generate button with Tab, import
a list from another folder through the file dialog and generate again, paste the primary
selection (a NUL in one link) with a middle click and generate, then quit. Checks every
list file byte for byte in code page 936.

Usage: EndToEndTest.py PROGRAM
Exits 77 (skipped) where Xvfb, xdotool or xclip is missing or the display cannot start; under
CI=true that fails instead (tests/support/desktop.py).
PELLORAN_RELIABILITY_LOG names the record file that gets one row per user run.
PELLORAN_E2E_SCREENSHOTS names a folder for a screenshot of each step (needs ImageMagick).
"""

import os
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.dont_write_bytecode = True  # the test run leaves the checkout as it found it
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
import desktop as shared  # noqa: E402  (the display, xdotool, the clipboard, skips, list files)
from desktop import Failure, wait_for  # noqa: E402

MAIN_TITLE = "^" + re.escape(shared.SOFT_NAME + shared.VERSION) + "$"
BOX_TITLE = r"^Pelloran$"

# Window geometry from Unit1.ui. Button3 and Button4 sit on the tab page, whose offset inside
# the window depends on the tab bar's height, so their row is measured on the screen.
BUTTON_TOP_ON_PAGE = 382
BUTTON_HEIGHT = 25
BUTTON3_X = 159 + 178 // 2
BUTTON4_X = 15 + 138 // 2
MEMO1_CENTRE_ON_PAGE = (16 + 450 // 2, 14 + 355 // 2)
BUTTON1_CENTRE = (631 + 75 // 2, 458 + 25 // 2)
# What the measurement found here with the Ruby Graphite style, for when it cannot be made.
USUAL_PAGE_TOP = 23


class Desktop(shared.Desktop):
    """The virtual display with the Qt window's message boxes."""

    def notice(self):
        """The message box "生成完毕", once it is open: on a busy machine a run of thousands of
        links and the box's first showing can take a while."""
        return wait_for("the box 生成完毕", lambda: self.visible_windows(BOX_TITLE), timeout=60)[0]

    def answer(self, box):
        """Presses Return on a message box and waits for it to close."""
        self.keys("Return", window=box)
        wait_for("the box to close", lambda: not self.visible_windows(BOX_TITLE))


def pixel(image, x, y):
    width, _, data = image
    at = (y * width + x) * 3
    return data[at:at + 3]


def measure_button_row(desktop, window):
    """The window row through the middle of Button3, found as the run of one colour, as tall as
    the button's face, in a column just inside the button's left edge."""
    image = desktop.capture(window)
    if image is None:
        print(f"note: no screen capture; assuming a tab page {USUAL_PAGE_TOP} px down",
              flush=True)
        return BUTTON_TOP_ON_PAGE + USUAL_PAGE_TOP + BUTTON_HEIGHT // 2
    column = 159 + 6
    runs = []
    start = BUTTON_TOP_ON_PAGE
    for y in range(BUTTON_TOP_ON_PAGE + 1, min(BUTTON_TOP_ON_PAGE + 80, image[1])):
        if pixel(image, column, y) != pixel(image, column, start):
            runs.append((start, y - start))
            start = y
    faces = [(top, length) for top, length in runs
             if BUTTON_HEIGHT - 6 <= length <= BUTTON_HEIGHT]
    if not faces:
        raise Failure(f"no button face in column {column}; runs of one colour: {runs}")
    top, length = faces[0]
    return top + length // 2


def memo1_shows_text(image, page_top):
    """Whether Memo1's text area, away from where the caret blinks, holds more than paper."""
    if image is None:
        return False
    colours = {pixel(image, x, y) for x in range(16 + 40, 16 + 300, 2)
               for y in range(14 + page_top + 4, 14 + page_top + 150, 2)}
    return len(colours) > 1


def run_program(program, work, env):
    return subprocess.Popen([program], cwd=work, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT)


def peak_kb(pid):
    try:
        status = Path(f"/proc/{pid}/status").read_text()
    except OSError:
        return None
    match = re.search(r"VmHWM:\s+(\d+)", status)
    return int(match.group(1)) if match else None


def reset_peak(pid):
    """Resets the high-water mark to the current size, where the kernel lets us."""
    try:
        Path(f"/proc/{pid}/clear_refs").write_text("5")
    except OSError:
        pass
    return peak_kb(pid)


def growth_mb(pid, baseline):
    now = peak_kb(pid)
    if now is None or baseline is None:
        return "-"
    return f"{(now - baseline) / 1024:.1f}"


class Record:
    """Rows of the reliability record, kind "user"."""

    def __init__(self):
        self.path = os.environ.get("PELLORAN_RELIABILITY_LOG")
        if self.path:
            Path(self.path).parent.mkdir(parents=True, exist_ok=True)
            Path(self.path).write_text("")

    def add(self, tried, did, checks, growth):
        kept = [name for name, ok in checks if ok]
        lost = [name for name, ok in checks if not ok]
        if self.path:
            fields = ["user", tried, did, ", ".join(kept), "; ".join(lost) or "none", growth]
            with open(self.path, "a", encoding="utf-8") as record:
                record.write("\t".join(f.replace("\t", " ").replace("\n", " ")
                                       for f in fields) + "\n")
        return lost


def scenario(program, env, root, desktop, record):
    work = root / "work"
    elsewhere = root / "elsewhere"
    work.mkdir()
    elsewhere.mkdir()
    # Chinese is written in code page 936, € as its 0x80, the emoji percent-encoded.
    names = {7: "第二", 13: "€", 21: "😀/"}
    pasted = [f"http://example.com/e2e/{names.get(i % 50, 'file')}{i}.zip" for i in range(2500)]
    clip_file = root / "clipboard.txt"
    clip_file.write_text("".join(line + "\n" for line in pasted), encoding="utf-8")
    imported = [f"http://example.org/导入/{i}.zip" for i in range(1200)]
    import_file = elsewhere / "second list.txt"
    import_file.write_text("\n".join(imported) + "\n", encoding="utf-8")
    other = [f"http://example.net/Other/File{i}.ZIP" for i in range(500)]
    other_file = root / "other.txt"
    other_file.write_text("".join(line + "\n" for line in other), encoding="utf-8")
    # A short list that fits in one file, then a full one pasted over it.
    short = [f"http://example.com/short/{i}.zip" for i in range(10)]
    short_file = root / "short.txt"
    short_file.write_text("".join(line + "\n" for line in short), encoding="utf-8")
    full = [f"http://example.com/full/{i}.zip" for i in range(999)]
    full_file = root / "full.txt"
    full_file.write_text("".join(line + "\n" for line in full), encoding="utf-8")
    # The primary selection, a NUL in its fifth link.
    primary = [f"http://example.com/primary/{'a' + chr(0) + 'b' if i == 4 else i}.zip"
               for i in range(30)]
    primary_file = root / "primary.txt"
    primary_file.write_text("".join(line + "\n" for line in primary), encoding="utf-8")
    failures = []

    app = run_program(program, work, env)
    helpers = [app]
    step = "started the program"
    try:
        window = wait_for("the main window", lambda: desktop.visible_windows(MAIN_TITLE))[0]
        frame = desktop.geometry(window)
        if (frame.get("WIDTH"), frame.get("HEIGHT")) != (730, 508):
            raise Failure(f"the main window's geometry is {frame}, not 730x508")
        button_row = measure_button_row(desktop, window)
        page_top = button_row - BUTTON_TOP_ON_PAGE - BUTTON_HEIGHT // 2
        if not 0 <= page_top <= 40:
            raise Failure(f"the tab page would be {page_top} px down the window: not a button")
        print(f"window {window} at {frame['X']},{frame['Y']}; tab page {page_top} px down",
              flush=True)
        desktop.screenshot("window")

        # 1: paste through the clipboard and generate.
        step = "pasted 2,500 links with ctrl+v and clicked 按组(999条)生成下载列表"
        baseline = reset_peak(app.pid)
        helpers.append(desktop.put_on_clipboard(clip_file, pasted[0]))
        memo_x, memo_y = MEMO1_CENTRE_ON_PAGE
        desktop.click(memo_x, memo_y + page_top, window=window)
        desktop.keys("ctrl+v", window=window)
        if desktop.can_capture:
            wait_for("the pasted text in Memo1",
                     lambda: memo1_shows_text(desktop.capture(window), page_top))
        else:
            time.sleep(1)
        desktop.screenshot("pasted")
        desktop.click(BUTTON3_X, button_row, window=window)
        box = desktop.notice()
        desktop.screenshot("generated")
        expected = {"0.downlist": shared.list_bytes(pasted[0:999]),
                    "1.downlist": shared.list_bytes(pasted[999:1998]),
                    "2.downlist": shared.list_bytes(pasted[1998:2500])}
        checks = [(f"{name} byte for byte", shared.same_bytes(work / name, data))
                  for name, data in expected.items()]
        checks.append(("no other file", shared.folder_entries(work) == sorted(expected)))
        desktop.answer(box)
        failures += record.add(
            step,
            "showed 生成完毕; wrote 0.downlist (999 lines), 1.downlist (999), 2.downlist (502)",
            checks, growth_mb(app.pid, baseline))

        # 2: replace the whole list by a paste and generate: a new list, numbered on.
        step = "replaced the list with ctrl+a, ctrl+v of 500 other links and generated"
        baseline = reset_peak(app.pid)
        helpers.append(desktop.put_on_clipboard(other_file, other[0]))
        desktop.click(memo_x, memo_y + page_top, window=window)
        desktop.keys("ctrl+a", "ctrl+v", window=window)
        desktop.click(BUTTON3_X, button_row, window=window)
        box = desktop.notice()
        expected_other = shared.list_bytes(other)
        checks = [("3.downlist holds the new list byte for byte",
                   shared.same_bytes(work / "3.downlist", expected_other)),
                  ("the first list's files unchanged",
                   all((work / n).read_bytes() == d for n, d in expected.items()))]
        desktop.answer(box)
        failures += record.add(step, "wrote 3.downlist (500 lines); 0-2.downlist kept", checks,
                               growth_mb(app.pid, baseline))
        expected["3.downlist"] = expected_other

        # 3: the code-editor shortcuts must leave the links alone; Tab then Space generates.
        step = ("pressed ctrl+u, ctrl+shift+u, ctrl+l, ctrl+shift+l, ctrl+t, ctrl+d, Insert in "
                "Memo1, then Tab and Space")
        # Told apart by which file has the name: a rewrite is a new file with the same bytes.
        rewritten_from = (work / "3.downlist").stat().st_ino
        desktop.click(memo_x, memo_y + page_top, window=window)
        desktop.keys("ctrl+Home", "Down", "Down", window=window)
        desktop.keys("ctrl+u", "ctrl+shift+u", "ctrl+l", "ctrl+shift+l", "ctrl+t", "ctrl+d",
                     "Insert", "ctrl+plus", window=window)
        desktop.keys("Tab", "space", window=window)
        box = desktop.notice()
        desktop.screenshot("keys")
        checks = [("3.downlist rewritten with the list unchanged",
                   (work / "3.downlist").stat().st_ino != rewritten_from
                   and (work / "3.downlist").read_bytes() == expected_other),
                  ("no other file", shared.folder_entries(work) == sorted(expected))]
        desktop.answer(box)
        failures += record.add(step, "Tab reached 按组(999条)生成下载列表 and Space pressed it; "
                               "3.downlist rewritten as it was", checks, "-")

        # 3b: pressed keys turn the pages from inside a text box: Ctrl+PgDn opens 关于 (Memo1's
        # text gone from view), Ctrl+PgUp brings the first page back.
        if desktop.can_capture:
            step = "pressed ctrl+Next, then ctrl+Prior in Memo1"
            desktop.click(memo_x, memo_y + page_top, window=window)
            desktop.keys("ctrl+Next", window=window)
            wait_for("关于 after Ctrl+PgDn",
                     lambda: not memo1_shows_text(desktop.capture(window), page_top))
            desktop.screenshot("about")
            desktop.keys("ctrl+Prior", window=window)
            wait_for("the first page after Ctrl+PgUp",
                     lambda: memo1_shows_text(desktop.capture(window), page_top))
            failures += record.add(step, "关于 was shown, then the first page again",
                                   [("no list file written", shared.folder_entries(work)
                                     == sorted(expected))], "-")

        # 4: import a list from another folder through the file dialog, and generate.
        step = "imported a 1,200-line list from another folder through the file dialog, generated"
        baseline = reset_peak(app.pid)
        before_import = desktop.capture(window)
        desktop.click(BUTTON4_X, button_row, window=window)
        dialog = wait_for("the file dialog", lambda: [
            w for w in desktop.xdotool("search", "--onlyvisible", "--name", ".",
                                       check=False).split()
            if int(w) != window and desktop.geometry(int(w)).get("WIDTH", 0) > 200])
        dialog = int(dialog[0])
        desktop.screenshot("dialog")
        desktop.choose_in_dialog(dialog, import_file)
        # The dialog's window goes before its loop returns, and a click in between reaches a
        # window the dialog still blocks: the next click waits for the imported list to show.
        if desktop.can_capture:
            wait_for("the imported list in the window",
                     lambda: desktop.capture(window) != before_import)
        else:
            time.sleep(1)
        desktop.screenshot("imported")
        desktop.click(BUTTON3_X, button_row, window=window)
        box = desktop.notice()
        desktop.screenshot("generated-again")
        # Numbered after the lists of that folder, which has none.
        expected_beside = {"0.downlist": shared.list_bytes(imported[0:999]),
                           "1.downlist": shared.list_bytes(imported[999:1200])}
        checks = [(f"{name} beside the imported list, byte for byte",
                   shared.same_bytes(elsewhere / name, data))
                  for name, data in expected_beside.items()]
        checks.append(("no other file", shared.folder_entries(elsewhere)
                       == sorted([*expected_beside, import_file.name])))
        checks.append(("the first run's files",
                       all((work / name).read_bytes() == data for name, data in expected.items())
                       and shared.folder_entries(work) == sorted(expected)))
        desktop.answer(box)
        failures += record.add(
            step,
            "wrote 0.downlist (999 lines) and 1.downlist (201) beside the imported list",
            checks, growth_mb(app.pid, baseline))

        # 5: a short list pasted over the imported one, then a full one over it: the short
        # list's file stays, the full one follows it.
        step = "pasted 10 links over the list and generated, then 999 others over them, generated"
        baseline = reset_peak(app.pid)
        for number, (links, links_file) in enumerate([(short, short_file), (full, full_file)]):
            helpers.append(desktop.put_on_clipboard(links_file, links[0]))
            desktop.click(memo_x, memo_y + page_top, window=window)
            desktop.keys("ctrl+a", "ctrl+v", window=window)
            desktop.click(BUTTON3_X, button_row, window=window)
            box = desktop.notice()
            desktop.answer(box)
            expected_beside[f"{2 + number}.downlist"] = shared.list_bytes(links)
        desktop.screenshot("short-then-full")
        checks = [(f"{name} beside the imported list, byte for byte",
                   shared.same_bytes(elsewhere / name, data))
                  for name, data in expected_beside.items()]
        checks.append(("no other file", shared.folder_entries(elsewhere)
                       == sorted([*expected_beside, import_file.name])))
        failures += record.add(
            step, "wrote 2.downlist (10 lines), then 3.downlist (999); 2.downlist kept", checks,
            growth_mb(app.pid, baseline))

        # 5b: the primary selection, a NUL inside one of its links, pasted by a middle click into
        # the emptied box: every line after the NUL arrives and is written.
        step = "emptied the list, pasted the primary selection with a middle click and generated"
        baseline = reset_peak(app.pid)
        desktop.click(memo_x, memo_y + page_top, window=window)
        desktop.keys("ctrl+a", "Delete", window=window)
        # Only now: selecting in the box makes its selection the primary one.
        helpers.append(desktop.put_on_clipboard(primary_file, primary[0], selection="primary"))
        desktop.click(memo_x, memo_y + page_top, window=window, button=2)
        desktop.click(BUTTON3_X, button_row, window=window)
        box = desktop.notice()
        desktop.answer(box)
        expected_beside["4.downlist"] = shared.list_bytes(primary)
        checks = [("4.downlist holds every line of the selection",
                   shared.same_bytes(elsewhere / "4.downlist", expected_beside["4.downlist"]))]
        failures += record.add(step, "wrote 4.downlist (30 lines)", checks,
                               growth_mb(app.pid, baseline))

        # 6: quit.
        step = "clicked 退出"
        desktop.click(*BUTTON1_CENTRE, window=window)
        status = shared.exit_status(app, "退出", timeout=15)
        checks = [("exit status 0", status == 0),
                  ("every list file", all((work / n).read_bytes() == d for n, d in expected.items())
                   and all((elsewhere / n).read_bytes() == d
                           for n, d in expected_beside.items()))]
        failures += record.add(step, f"ended with status {status}", checks, "-")
        step = None
    except Failure as failure:
        desktop.screenshot("failure")
        if step:
            record.add(step, f"stopped: {failure}",
                       [("unknown: the run stopped before its checks were done", False)], "-")
        raise
    finally:
        shared.stop(*helpers)
        output = app.stdout.read().decode(errors="replace").strip()
        if output:
            print(f"program output:\n{output}", flush=True)
    return failures


def session_env(root):
    """The environment the program runs in on the virtual display, its settings in the scratch
    folder ROOT."""
    runtime = root / "runtime"
    runtime.mkdir(mode=0o700)
    env = {key: value for key, value in os.environ.items()
           if key not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SESSION_MANAGER")}
    # The file dialog remembers folders in the user's settings: keep them in the scratch.
    env.update(XDG_RUNTIME_DIR=str(runtime), XDG_CONFIG_HOME=str(root / "config"),
               LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb")
    return env


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    # Started first, so a skipped run leaves no rows of an earlier one behind.
    record = Record()
    shared.require("Xvfb", "xdotool", "xclip")
    with tempfile.TemporaryDirectory(prefix="pelloran-e2e-") as temporary:
        root = Path(temporary)
        env = session_env(root)
        with shared.virtual_display(env) as display:
            env["DISPLAY"] = display
            desktop = Desktop(env, os.environ.get("PELLORAN_E2E_SCREENSHOTS"))
            try:
                failures = scenario(program, env, root, desktop, record)
            except Failure as failure:
                print(f"FAILED: {failure}", flush=True)
                return 1
    if failures:
        print("FAILED: not kept: " + "; ".join(failures), flush=True)
        return 1
    print("PASSED: pasted, generated, replaced by paste, generated, shortcuts and Tab, imported "
          "through the dialog, generated, a short list then a full one pasted and generated, "
          "middle-click paste generated, quit",
          flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
