#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the Windows program under Wine with a command line, as Explorer's "Open with" and a
file dropped on the program's icon do: a list in a Chinese folder with spaces is imported before
the user does anything (共N条, the list files written beside it); a file that cannot be loaded
gives the error box over a window that stays usable and writes into the folder it started in;
--version answers on the output it was given; an unknown option and two files give the error box
naming the mistake, and status 2 once it is answered.

Usage: WindowsStartWithFileTest.py PROGRAM PROBE
As WindowsEndToEndTest.py: run through scripts/test-windows (WINEPREFIX, LOCPATH, DISPLAY);
exits 77 (skipped) where Wine, Xvfb or xdotool is missing.
"""

import os
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # the test run leaves the checkout as it found it
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
sys.path.insert(0, str(Path(__file__).resolve().parent))
import desktop as shared  # noqa: E402  (the display, xdotool, skips, list files)
import WindowsEndToEndTest as e2e  # noqa: E402  (the probe, the form's names, Wine's paths)
from desktop import Failure, centre, expect, folder_entries, list_bytes, same_bytes  # noqa: E402

VERSION = f"{shared.SOFT_NAME} {shared.VERSION}"


def start(desktop, program, arguments, cwd, stdout=subprocess.DEVNULL):
    return subprocess.Popen(["wine", program, *arguments], cwd=cwd, env=desktop.wine_env,
                            stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.DEVNULL)


def quit_window(desktop, app, state):
    desktop.click(*centre(state["by_id"][e2e.BUTTON1]["rect"]))
    expect([("退出 ended the program with status 0", shared.exit_status(app, "退出") == 0)])


def a_chinese_path_with_spaces(program, desktop, root):
    work = root / "work"
    folder = root / "下载 列表"
    work.mkdir()
    folder.mkdir()
    links = [f"http://example.com/{'第二集' if i % 7 == 3 else 'n'}/{i}.zip" for i in range(2500)]
    listed = folder / "第二 集 链接.txt"
    listed.write_text("".join(line + "\n" for line in links), encoding="utf-8")

    app = start(desktop, program, [e2e.windows_path(listed)], work)
    try:
        # The first start in a fresh prefix reads the fonts, which takes a while.
        state = e2e.wait_for("the window with the list in Memo1", lambda: (
            lambda s: s if s and s["by_id"][e2e.MEMO1]["text"].count("\n") == 2500 else None)(
                desktop.main()), timeout=120)
        desktop.screenshot("started-with-a-list")
        expect([("no box at start", not desktop.boxes()),
                ("Memo1 holds the list", state["by_id"][e2e.MEMO1]["text"]
                 == "".join(line + "\r\n" for line in links)),
                ("panel 0 says 共2500条", state["by_id"][e2e.STATUS_BAR1]["text"] == "共2500条")])
        desktop.click(*centre(state["by_id"][e2e.BUTTON3]["rect"]))
        box = desktop.notice()
        written = {f"{n}.downlist": list_bytes(links[n * 999:(n + 1) * 999]) for n in range(3)}
        expect([("the notice says 生成完毕", box["text"] == e2e.DONE)]
               + [(f"{name} beside the list", same_bytes(folder / name, data))
                  for name, data in written.items()]
               + [("nothing else beside it", folder_entries(folder)
                   == sorted([*written, listed.name])),
                  ("nothing in the folder it started in", not folder_entries(work))])
        desktop.answer(box)
        quit_window(desktop, app, state)
    finally:
        shared.stop(app, timeout=10)


def a_missing_file(program, desktop, root):
    work = root / "work"
    elsewhere = root / "另一个 文件夹"
    work.mkdir()
    elsewhere.mkdir()
    missing = elsewhere / "不在 这里.txt"

    app = start(desktop, program, [e2e.windows_path(missing)], work)
    try:
        box = e2e.wait_for("the error box", desktop.boxes, timeout=120)[0]
        desktop.screenshot("started-with-a-missing-file")
        state = desktop.main()
        prefix = f'Cannot open file "{e2e.windows_path(missing)}". '
        expect([("the main window is open under the box", state is not None),
                ("the error box names the file and the reason", box["text"].startswith(prefix)
                 and len(box["text"]) > len(prefix) + 1),
                ("the error box has its icon", box["icon"])])
        desktop.answer(box)
        state = desktop.main()
        expect([("Memo1 is empty", state["by_id"][e2e.MEMO1]["text"] == ""),
                ("panel 0 is empty", state["by_id"][e2e.STATUS_BAR1]["text"] == "")])

        # Still usable, and still writing where it started: the failed load moved nothing.
        typed = "http://example.com/typed.zip"
        desktop.click(*centre(state["by_id"][e2e.MEMO1]["rect"]))
        desktop.type(typed, delay=20)
        e2e.wait_for("the typed link in Memo1",
                     lambda: desktop.main()["by_id"][e2e.MEMO1]["text"] == typed)
        desktop.click(*centre(state["by_id"][e2e.BUTTON3]["rect"]))
        box = desktop.notice()
        expect([("the notice says 生成完毕", box["text"] == e2e.DONE),
                ("0.downlist in the folder it started in",
                 same_bytes(work / "0.downlist", list_bytes([typed]))),
                ("nothing in the missing file's folder", not folder_entries(elsewhere))])
        desktop.answer(box)
        quit_window(desktop, app, state)
    finally:
        shared.stop(app, timeout=10)


def the_version_on_its_output(program, desktop, root):
    answer = root / "version.txt"
    with answer.open("wb") as out:
        app = start(desktop, program, ["--version"], root, stdout=out)
    try:
        # A box in its place would keep the program from ending.
        status_zero = shared.exit_status(app, "its start", timeout=120) == 0
    finally:
        shared.stop(app, timeout=10)
    expect([("status 0", status_zero),
            ("the version on the output, UTF-8 with CR LF",
             answer.read_bytes() == (VERSION + "\r\n").encode())])


def mistakes_in_the_error_box(program, desktop, root):
    mistakes = [
        (["--bogus"], "unknown option '--bogus'"),
        (["C:\\一 个.txt", "C:\\两个.txt"], "one FILE at most, but 2 were given"),
    ]
    for arguments, mistake in mistakes:
        answer = root / "output.txt"
        with answer.open("wb") as out:
            app = start(desktop, program, arguments, root, stdout=out)
        try:
            box = e2e.wait_for(f"the error box for {arguments}", desktop.boxes, timeout=120)[0]
            desktop.screenshot("refused")
            expect([(f"the box names the mistake, not {box['text']!r}", box["text"]
                     == f"pelloran.exe: {mistake}\nTry 'pelloran.exe --help' for more "
                        "information."),
                    ("the box has the error icon", box["icon"]),
                    ("no window", desktop.main() is None)])
            desktop.answer(box)
            expect([("status 2 once the box is answered", shared.exit_status(app, "the box answered") == 2),
                    ("nothing on the output", answer.read_bytes() == b"")])
        finally:
            shared.stop(app, timeout=10)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, probe = (os.path.abspath(arg) for arg in sys.argv[1:])
    shared.require("wine", "Xvfb", "xdotool")
    shared.require_wine_session()
    cases = [a_chinese_path_with_spaces, a_missing_file, the_version_on_its_output,
             mistakes_in_the_error_box]
    failed = 0
    with tempfile.TemporaryDirectory(prefix="pelloran-wine-start-") as temporary:
        with shared.wine_environments() as (desktop_env, wine_env):
            desktop = e2e.Desktop(desktop_env, wine_env, probe,
                                  os.environ.get("PELLORAN_E2E_SCREENSHOTS"))
            for case in cases:
                name = case.__name__.replace("_", " ")
                root = Path(temporary) / case.__name__
                try:
                    root.mkdir()
                    case(program, desktop, root)
                    print(f"PASS {name}", flush=True)
                except Failure as failure:
                    desktop.screenshot(f"{case.__name__}-failure")
                    failed += 1
                    print(f"FAIL {name}: {failure}", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
