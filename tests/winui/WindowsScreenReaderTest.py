#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the Windows program under Wine as a screen reader's user and a keyboard user meet it,
and reads it through the probe's MSAA tree (what AccessibleObjectFromWindow gives another
program): without a screen reader (Scintilla's boxes) and with one reported to Windows (the
system's edit), the window is a window named by its caption; Memo1 and Memo2 carry the names
and descriptions of the form's table, the edit's value is the imported list; 作者博客 is a link;
the hidden edits are not in the tree. With real key presses, Tab from Memo1 reaches 导入下载列表,
then 作者博客 (focused in the tree too), then 退出, 软件更新 and the tab strip; at 96, 144 and
192 dpi. The screen reader setting and the display scale are put back as they were.

Usage: WindowsScreenReaderTest.py PROGRAM PROBE
Run through scripts/test-windows (WINEPREFIX, LOCPATH, DISPLAY). Exits 77 (skipped) where Wine
or xdotool is missing; under CI=true that fails instead. PELLORAN_E2E_SCREENSHOTS names a folder
for screenshots of 作者博客 and the tab strip focused at each scale (needs ImageMagick).
"""

import functools
import os
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # the test run leaves the checkout as it found it
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
sys.path.insert(0, str(Path(__file__).resolve().parent))
import desktop as shared  # noqa: E402  (waiting, skips, the probe)
import WindowsEndToEndTest as e2e  # noqa: E402  (the probe's desktop, the form's names)
import WindowsScaleTest as scale  # noqa: E402  (the prefix's display scale)
from desktop import Failure, centre, expect  # noqa: E402

wait_for = functools.partial(shared.wait_for, timeout=30.0)
LINKS = [f"http://example.com/第{i}集.zip" for i in range(30)]
# The order Tab walks from Memo1, as the form gives it.
TAB_ORDER = ["Button3", "Memo2", "Button4", "Label2", "Button1", "Button2", "PageControl1"]


def controls(node):
    """Every object of the tree below node that names a control of the form, by that name."""
    found = {}
    for child in node.get("children", []):
        if child.get("control"):
            found[child["control"]] = child
        found.update(controls(child))
    return found


def check_tree(answer, system_edit):
    tree = answer["tree"]
    if tree is None:
        raise Failure(f"the probe read no MSAA tree: {answer}")
    by_control = controls(tree)
    texts = answer["accessible_texts"]
    checks = [("the window is a window", tree["role"] == "window"),
              ("the window is named by its caption", tree["name"] == e2e.MAIN_TITLE),
              ("the hidden edits are not in the tree",
               not {"Edit_SoftVer", "Edit1", "Edit2"} & by_control.keys())]
    for box in (e2e.MEMO1, e2e.MEMO2):
        read = by_control.get(box, {})
        checks += [(f"{box} is named {texts[box]['name']}", read.get("name") == texts[box]["name"]),
                   (f"{box} is described", read.get("description") == texts[box]["description"]),
                   (f"{box} is {'text' if system_edit else 'in the tree'}",
                    read.get("role") == ("text" if system_edit else "client"))]
    if system_edit:
        memo1 = by_control.get(e2e.MEMO1, {})
        whole = "".join(line + "\r\n" for line in LINKS)
        checks.append(("Memo1's text reads as the imported list",
                       memo1.get("value") == whole[:40] and memo1.get("value_length") == len(whole)))
    link = by_control.get("Label2", {})
    checks += [("作者博客 is a link", link.get("role") == "link" and link.get("name") == "作者博客"),
               ("作者博客 is focusable and linked",
                {"focusable", "linked"} <= set(link.get("state", [])))]
    expect(checks)


def start(program, desktop, work, listed):
    app = subprocess.Popen(["wine", program, e2e.windows_path(listed)], cwd=work,
                           env=desktop.wine_env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The first start in a fresh prefix reads the fonts, which takes a while.
    state = wait_for("the window with the list in Memo1", lambda: (
        lambda s: s if s and s["by_id"][e2e.MEMO1]["text"].count("\n") == len(LINKS) else None)(
            desktop.main()), timeout=120)
    return app, state


def walk_the_tab_order(desktop, state, dpi):
    # Memo1 is on the screen at every scale; at 192 dpi the form is larger than the screen.
    desktop.click(*centre(state["by_id"][e2e.MEMO1]["rect"]))
    wait_for("the focus in Memo1", lambda: desktop.main()["focus"] == e2e.MEMO1, timeout=10)
    for expected in TAB_ORDER:
        desktop.keys("Tab")
        wait_for(f"Tab to reach {expected} at {dpi} dpi",
                 lambda: desktop.main()["focus"] == expected, timeout=10)
        if expected == "Label2":
            link = controls(desktop.probe("tree")["tree"]).get("Label2", {})
            expect([("作者博客 reads as focused", "focused" in link.get("state", []))])
            desktop.screenshot(f"{dpi}dpi-link-focused")
        if expected == e2e.PAGE_CONTROL1:
            desktop.screenshot(f"{dpi}dpi-tabs-focused")


def session(program, desktop, root, dpi, system_edit):
    work = root / f"work-{dpi}-{'edit' if system_edit else 'scintilla'}"
    work.mkdir()
    listed = work / "链接.txt"
    listed.write_text("".join(line + "\n" for line in LINKS), encoding="utf-8")
    scale.set_log_pixels(desktop.wine_env, dpi)
    told = desktop.probe("screen-reader", "on" if system_edit else "off")
    if told.get("screen_reader") is not system_edit:
        raise Failure(f"Windows was not told of the screen reader: {told}")
    app, state = start(program, desktop, work, listed)
    try:
        if dpi == 96:
            check_tree(desktop.probe("tree"), system_edit)
        walk_the_tab_order(desktop, state, dpi)
        desktop.probe("close")
        status = shared.exit_status(app, "closing it")
        expect([("the program ended with status 0", status == 0)])
    finally:
        shared.stop(app, timeout=10)


class Desktop(e2e.Desktop):
    def probe(self, what, *more):
        return shared.run_probe(self.probe_program, what, self.wine_env, *more)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, probe = (os.path.abspath(arg) for arg in sys.argv[1:])
    shared.require("wine", "Xvfb", "xdotool")
    shared.require_wine_session()
    with tempfile.TemporaryDirectory(prefix="pelloran-wine-reader-") as temporary:
        root = Path(temporary)
        with shared.wine_environments() as (desktop_env, wine_env):
            desktop = Desktop(desktop_env, wine_env, probe,
                              os.environ.get("PELLORAN_E2E_SCREENSHOTS"))
            before = scale.log_pixels(wine_env)
            try:
                for dpi, system_edit in ((96, False), (96, True), (144, False), (192, False)):
                    session(program, desktop, root, dpi, system_edit)
            except Failure as failure:
                print(f"FAILED: {failure}", flush=True)
                return 1
            finally:
                desktop.probe("screen-reader", "off")
                scale.set_log_pixels(wine_env, before)
    print("PASSED: with Scintilla's boxes and with the system's edit a screen reader gets, the "
          "MSAA tree showed the window by its caption, Memo1 and Memo2 named and described as the "
          "form's table says, the imported list as the edit's value, 作者博客 a link, no hidden "
          "edit; Tab from Memo1 walked 导入下载列表, 作者博客, 退出, 软件更新 and the tabs at 96, "
          "144 and 192 dpi", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
