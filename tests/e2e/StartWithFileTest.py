#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the program with a file named on its command line, on a virtual X display, as a file
manager's "Open with" does: the list is imported before the user does anything, the list files
land beside it, a file that cannot be imported is reported in an error box over the open window.
Each start is checked by clicking 按组(999条)生成下载列表 and comparing the list files byte for
byte, then quitting with 退出.

Usage: StartWithFileTest.py PROGRAM
Exits 77 (skipped) where Xvfb or xdotool is missing or the display cannot start; under CI=true
that fails instead (tests/support/desktop.py).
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
import EndToEndTest as e2e  # noqa: E402  (the window's geometry and its message boxes)
from desktop import Failure, wait_for  # noqa: E402


def links(count, stem):
    return [f"http://example.com/{stem}/{'第' if i % 7 == 3 else 'n'}{i}.zip" for i in range(count)]


def write_list(path, lines):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text("".join(line + "\n" for line in lines), encoding="utf-8")


def expected_files(lines):
    return {f"{n}.downlist": shared.list_bytes(lines[start:start + 999])
            for n, start in enumerate(range(0, len(lines), 999))}


def cases(root):
    """(name, cwd, arguments, expected folder, expected list files or None for an error box),
    with their files made."""
    work = root / "work"
    made = []

    # The status panel then reads 共2500条: three files, 999 + 999 + 502 lines.
    listed = links(2500, "list")
    write_list(work / "lists" / "links.txt", listed)
    made.append(("a list in another folder, by a relative path", work, ["lists/links.txt"],
                 work / "lists", expected_files(listed)))

    dashed = links(3, "dash")
    write_list(work / "-links.txt", dashed)
    made.append(("a name that begins with - after --", work, ["--", "-links.txt"], work,
                 expected_files(dashed)))

    # A file address is read as a path: the file "file:" + the path inside the working
    # directory, not the file the address names.
    address_root = root / "addressed"
    named = address_root / "elsewhere" / "links.txt"
    write_list(named, links(5, "address-names-this"))
    as_path = address_root / ("file:" + str(named))
    as_path_lines = links(4, "path")
    write_list(as_path, as_path_lines)
    made.append(("a file address is only a path", address_root, ["file://" + str(named)],
                 as_path.parent, expected_files(as_path_lines)))

    # Unpacked from a Windows archive: the folder 列表 and the file 链接.txt named in GBK bytes,
    # which are not UTF-8. The name goes to the program as those bytes.
    gbk_folder = work / os.fsdecode("列表".encode("gbk"))
    gbk_lines = links(1200, "gbk")
    write_list(gbk_folder / os.fsdecode("链接.txt".encode("gbk")), gbk_lines)
    made.append(("a folder and file named in GBK", work,
                 [os.fsdecode(os.fsencode(gbk_folder.name) + b"/" + "链接.txt".encode("gbk"))],
                 gbk_folder, expected_files(gbk_lines)))

    missing = root / "missing"
    missing.mkdir()
    made.append(("a file that does not exist", missing, ["not-there.txt"], missing, None))
    return made


def button_row(desktop, window):
    """The row through Button3, once the new window has been drawn far enough to measure it."""
    def measured():
        try:
            return e2e.measure_button_row(desktop, window)
        except Failure:
            return None
    return wait_for("the window to be drawn", measured)


def check_start(program, env, desktop, name, cwd, arguments, folder, expected):
    """Returns what went wrong, or an empty list."""
    before = {p: p.read_bytes() for p in cwd.rglob("*") if p.is_file()}
    app = subprocess.Popen([program, *arguments], cwd=cwd, env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT)
    failures = []
    try:
        window = wait_for("the main window", lambda: desktop.visible_windows(e2e.MAIN_TITLE))[0]
        if expected is None:
            # Nothing was clicked yet: any box now is the import's error.
            box = wait_for("the error box", lambda: desktop.visible_windows(e2e.BOX_TITLE))[0]
            desktop.screenshot(f"{name}-error")
            if window not in desktop.visible_windows(e2e.MAIN_TITLE):
                failures.append("the main window is not open beside the error box")
            desktop.answer(box)
        else:
            if desktop.visible_windows(e2e.BOX_TITLE):
                desktop.screenshot(f"{name}-unexpected-box")
                raise Failure("a box is open before anything was clicked")
            desktop.click(e2e.BUTTON3_X, button_row(desktop, window), window=window)
            box = desktop.notice()
            desktop.screenshot(f"{name}-generated")
            for file_name, data in expected.items():
                if not shared.same_bytes(folder / file_name, data):
                    failures.append(f"{folder / file_name} is not the list file of its lines")
            desktop.answer(box)
        desktop.click(*e2e.BUTTON1_CENTRE, window=window)
        status = shared.exit_status(app, "退出", timeout=15)
        if status != 0:
            failures.append(f"exit status {status}")
        after = {p: p.read_bytes() for p in cwd.rglob("*") if p.is_file()}
        new = {folder / n for n in (expected or {})}
        if {p: d for p, d in after.items() if p not in new} != before:
            failures.append("files other than the list files were made or changed: "
                            f"{sorted(str(p) for p in set(after) ^ set(before))}")
    finally:
        shared.stop(app)
        output = app.stdout.read().decode(errors="replace").strip()
        if output and (failures or sys.exc_info()[0]):
            print(f"program output:\n{output}", flush=True)
    return failures


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    shared.require("Xvfb", "xdotool")
    with tempfile.TemporaryDirectory(prefix="pelloran-start-") as temporary:
        root = Path(temporary)
        env = e2e.session_env(root)
        with shared.virtual_display(env) as display:
            env["DISPLAY"] = display
            desktop = e2e.Desktop(env, os.environ.get("PELLORAN_E2E_SCREENSHOTS"))
            failed = 0
            for name, cwd, arguments, folder, expected in cases(root / "cases"):
                try:
                    failures = check_start(program, env, desktop, name, cwd, arguments, folder,
                                           expected)
                except Failure as failure:
                    failures = [str(failure)]
                shown = " ".join(arguments)
                if failures:
                    failed += 1
                    print(f"FAIL {name} (pelloran {shown}): {'; '.join(failures)}", flush=True)
                else:
                    print(f"PASS {name} (pelloran {shown})", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
