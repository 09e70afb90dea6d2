#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the Windows program under Wine on a virtual X display as a user would, with the mouse,
the keyboard and the clipboard: paste 2,500 links with Chinese, € and an emoji and generate
(status panel 1 names the files and the folder); import a list from another folder through the
open dialog and generate; choose a file that does not exist and read the error box; reach the
generate button with Tab and press Space; paste a short list over the box and generate, then a
full one over it and generate (the short list's file is kept); take the paste back with Ctrl+Z
and put it back with Ctrl+Y; import and write a list with a NUL in a line; paste 100,000 links
and generate; paste 50,000 Chinese links, Shift+Tab back into the box and Ctrl+C (nothing of the
list selected); 退出 and an import over them, answered 否 with Escape and Enter (nothing moves);
two files dropped on the window, answered 是 (one list); quit over unwritten links with 是; start
again in the first folder, paste 1,500 links and generate (the first run's files kept, the new
ones numbered after them).
Checks every list file byte for byte in code page 936.

Usage: WindowsEndToEndTest.py PROGRAM PROBE
PROGRAM is pelloran.exe, PROBE the pelloran-probe.exe that reads its windows (a message box's
text cannot be read from the X display). WINEPREFIX must name a prefix made under the zh_CN.UTF-8
locale and LOCPATH the folder that holds that locale, as scripts/test-windows sets them up; the
test uses the display in DISPLAY, where Wine's session runs, or else starts Xvfb.
Exits 77 (skipped) where Wine, Xvfb, xdotool or xclip is missing or the display cannot start;
under CI=true that fails instead (tests/support/desktop.py).
PELLORAN_E2E_SCREENSHOTS names a folder for a screenshot of each step (needs ImageMagick).
"""

import functools
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.dont_write_bytecode = True  # the test run leaves the checkout as it found it
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
import desktop as shared  # noqa: E402  (the display, xdotool, the clipboard, skips, list files)
from desktop import Failure, centre, expect, folder_entries, list_bytes, same_bytes  # noqa: E402

MAIN_TITLE = shared.SOFT_NAME + shared.VERSION
DONE = "生成完毕"

# The controls as the probe names them, after the form (form/include/form/FormLayout.h).
BUTTON1, BUTTON3, BUTTON4 = "Button1", "Button3", "Button4"
MEMO1, MEMO2 = "Memo1", "Memo2"
EDIT1, EDIT2 = "Edit1", "Edit2"
STATUS_BAR1 = "StatusBar1"
LABEL1, PAGE_CONTROL1 = "Label1", "PageControl1"


# Wine answers more slowly than a Qt window: wait twice as long.
wait_for = functools.partial(shared.wait_for, timeout=30.0)


def windows_path(path):
    """The path as Wine's Z: drive shows a Unix path."""
    return "Z:" + str(path).replace("/", "\\")


class Desktop(shared.Desktop):
    """The virtual display, the program under Wine and the probe that reads its windows."""

    def __init__(self, desktop_env, wine_env, probe, screenshots):
        super().__init__(desktop_env, screenshots)
        self.wine_env = wine_env
        self.probe_program = probe

    def probe(self, what):
        return shared.run_probe(self.probe_program, what, self.wine_env)

    def main(self):
        state = self.probe("main")
        if state.get("title") != MAIN_TITLE:
            return None
        state["by_id"] = {control["id"]: control for control in state["controls"]}
        return state

    def boxes(self):
        return self.probe("boxes")["boxes"]

    def point_at(self, rect):
        """Focus follows the pointer: keys go where it rests."""
        x, y, width, _ = rect
        self.move(x + width // 2, y + 5)

    def notice(self):
        return wait_for("a message box", self.boxes)[0]

    def answer(self, box, key="Return"):
        self.point_at(box["rect"])
        self.keys(key)
        wait_for("the box to close", lambda: not self.boxes())

    def question(self):
        """The question box that is open: the one with 是 and 否."""
        box = self.notice()
        labels = [button["text"] for button in box["buttons"]]
        if len(labels) != 2 or not labels[0].startswith("是") or not labels[1].startswith("否"):
            raise Failure(f"a question with 是 and 否 expected, not {box}")
        return box

    def answer_yes(self, box):
        self.click(*centre(box["buttons"][0]["rect"]))
        wait_for("the question to close", lambda: not self.boxes())

    def panel1(self):
        """Status panel 1 as shown, and its tip."""
        bar = self.main()["by_id"][STATUS_BAR1]
        return bar["panels"][1], bar["tip"]

    def drop(self, paths, on):
        """Drops the files on the main window at the rectangle, as a file manager does."""
        drag = self.drag_files(paths, *centre(on))
        try:
            if not drag.wait_accepted() or not drag.wait_finished():
                raise Failure(f"the window took no drop of {[str(p) for p in paths]}")
        finally:
            drag.stop()


def open_dialog_and_choose(desktop, state, path):
    desktop.click(*centre(state["by_id"][BUTTON4]["rect"]))
    dialog = wait_for("the open dialog 打开", lambda: desktop.windows_titled("打开"))[0]
    frame = desktop.geometry(dialog)
    desktop.move(frame["X"] + 20, frame["Y"] + 40)
    desktop.type(windows_path(path), delay=20)
    desktop.keys("Return")
    try:
        wait_for("the dialog to close", lambda: not desktop.windows_titled("打开"), timeout=3)
    except Failure:
        desktop.keys("Return")  # the first Return may only have closed the completions
        wait_for("the dialog to close", lambda: not desktop.windows_titled("打开"))


def scenario(program, desktop, root):
    work = root / "work"
    elsewhere = root / "elsewhere"
    work.mkdir()
    elsewhere.mkdir()
    pasted = []
    for i in range(2500):
        kind = i % 50
        if kind == 7:
            pasted.append(f"http://example.com/第二集/{i}.mkv")
        elif kind == 13:
            pasted.append(f"http://example.com/€{i}.zip")
        elif kind == 21:
            pasted.append(f"http://example.com/😀/{i}.zip")
        else:
            pasted.append(f"http://example.com/file{i}.zip")
    clip_file = root / "clipboard.txt"
    clip_file.write_text("".join(line + "\n" for line in pasted), encoding="utf-8")
    imported = [f"http://example.org/导入/{i}.zip" for i in range(1200)]
    import_file = elsewhere / "second list.txt"
    import_file.write_text("\n".join(imported) + "\n", encoding="utf-8")

    app = subprocess.Popen(["wine", program], cwd=work, env=desktop.wine_env,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    clip = None
    try:
        # The first start in a fresh prefix reads the fonts, which takes a while.
        state = wait_for("the main window", desktop.main, timeout=120)
        shared.check_probed_layout(state)
        if state["focus"] != BUTTON1:
            raise Failure(f"the focus starts on control {state['focus']}, not 退出")
        desktop.screenshot("window")

        # 1: paste through the clipboard and generate.
        clip = desktop.put_on_clipboard(clip_file, pasted[0])
        desktop.click(*centre(state["by_id"][MEMO1]["rect"]))
        desktop.keys("ctrl+v")
        wait_for("the pasted links in Memo1", lambda: desktop.main()["by_id"][MEMO1]["text"]
                 .count("\n") == 2500)
        desktop.screenshot("pasted")
        desktop.click(*centre(state["by_id"][BUTTON3]["rect"]))
        box = desktop.notice()
        expected = {"0.downlist": list_bytes(pasted[0:999]),
                    "1.downlist": list_bytes(pasted[999:1998]),
                    "2.downlist": list_bytes(pasted[1998:2500])}
        expect([(f"the notice says 生成完毕 without an icon, not {box}", box["text"] == DONE
                 and not box["icon"])]
               + [(f"{name} byte for byte", same_bytes(work / name, data))
                  for name, data in expected.items()]
               + [("no other file", folder_entries(work) == sorted(expected))])
        desktop.screenshot("generated")
        desktop.answer(box)
        # Status panel 1 says which files went where, whole in its tip.
        shown, tip = desktop.panel1()
        written_where = f"已生成 0–2.downlist\u3000{windows_path(work)}"
        expect([(f"panel 1's tip says {written_where!r}, not {tip!r}", tip == written_where),
                (f"panel 1 shows it, or its start and end around …: {shown!r}",
                 shown == tip or ("…" in shown and tip.startswith(shown.split("…")[0])
                                  and tip.endswith(shown.split("…")[1])))])

        # 2: import a UTF-8 list from another folder through the open dialog, and generate.
        open_dialog_and_choose(desktop, state, import_file)
        after_import = wait_for("the imported list", lambda: (
            lambda s: s if s["by_id"][MEMO1]["text"].count("\n") == 1200 else None)(
                desktop.main()))
        expect([("Memo1 holds the imported list",
                 after_import["by_id"][MEMO1]["text"] == "".join(l + "\r\n" for l in imported)),
                ("panel 0 says 共1200条", after_import["by_id"][STATUS_BAR1]["text"] == "共1200条")])
        desktop.click(*centre(state["by_id"][BUTTON3]["rect"]))
        box = desktop.notice()
        # Numbered in the imported list's folder, which holds no lists yet.
        beside = {"0.downlist": list_bytes(imported[0:999]),
                  "1.downlist": list_bytes(imported[999:1200])}
        expect([(f"{name} beside the imported list", same_bytes(elsewhere / name, data))
                for name, data in beside.items()]
               + [("nothing more beside it",
                   folder_entries(elsewhere) == sorted([*beside, import_file.name])),
                  ("the first list's files as they were",
                   all((work / n).read_bytes() == d for n, d in expected.items())
                   and folder_entries(work) == sorted(expected))])
        desktop.answer(box)

        # 3: a file that does not exist: the error box, and nothing moves.
        before = desktop.main()
        missing = elsewhere / "missing.txt"
        open_dialog_and_choose(desktop, state, missing)
        box = desktop.notice()
        desktop.screenshot("error")
        prefix = f'Cannot open file "{windows_path(missing)}". '
        expect([("the error box names the file and the reason", box["text"].startswith(prefix)
                 and len(box["text"]) > len(prefix) + 1),
                ("the error box ends with a period", box["text"].endswith(".")),
                ("the error box has its icon", box["icon"])])
        desktop.answer(box)
        after = desktop.main()
        expect([(f"control {c} unchanged", before["by_id"][c]["text"] == after["by_id"][c]["text"])
                for c in (MEMO1, MEMO2, EDIT1, EDIT2, STATUS_BAR1)])

        # 4: Tab from the first box reaches the generate button, and Space presses it; the
        # files land where the imported list is, so the failed choice moved nothing.
        desktop.click(*centre(state["by_id"][MEMO1]["rect"]))
        desktop.keys("Tab")
        focus = wait_for("the focus on the generate button",
                         lambda: desktop.main()["focus"] == BUTTON3, timeout=10)
        desktop.keys("space")
        box = desktop.notice()
        expect([("Tab then Space generated", focus and box["text"] == DONE),
                ("1.downlist written again beside the imported list",
                 (elsewhere / "1.downlist").read_bytes() == beside["1.downlist"]),
                ("nothing written anywhere else", folder_entries(work) == sorted(expected)
                 and folder_entries(elsewhere) == sorted([*beside, import_file.name]))])
        desktop.answer(box)

        # 5: real key presses turn the pages: Ctrl+Tab in the first box opens 关于, Ctrl+PgUp
        # comes back, and the box's text is untouched.
        def page_shown(label1_shown):
            def probe():
                now = desktop.main()
                shown = now["by_id"][LABEL1]["shown"], now["by_id"][MEMO1]["shown"]
                return now if shown == (label1_shown, not label1_shown) else None
            return probe
        desktop.click(*centre(state["by_id"][MEMO1]["rect"]))
        desktop.keys("ctrl+Tab")
        about = wait_for("关于 after Ctrl+Tab", page_shown(True), timeout=10)
        desktop.keys("ctrl+Prior")
        back = wait_for("the first page after Ctrl+PgUp", page_shown(False), timeout=10)
        expect([("Memo1 unchanged by the page keys",
                 back["by_id"][MEMO1]["text"] == after_import["by_id"][MEMO1]["text"]),
                ("the focus on the tabs while 关于 is shown", about["focus"] == PAGE_CONTROL1)])

        # 6: a short list pasted over the imported one, then a full one over it: the short
        # list's file stays, and the full one follows it.
        short = [f"http://example.com/short/{i}.zip" for i in range(10)]
        full = [f"http://example.com/full/{i}.zip" for i in range(999)]
        kept = {}
        for number, links in ((2, short), (3, full)):
            links_file = root / f"{len(links)} links.txt"
            links_file.write_text("".join(line + "\n" for line in links), encoding="utf-8")
            shared.stop(clip)
            clip = desktop.put_on_clipboard(links_file, links[0])
            desktop.click(*centre(state["by_id"][MEMO1]["rect"]))
            desktop.keys("ctrl+a", "ctrl+v")
            wait_for(f"{len(links)} pasted links in Memo1", lambda links=links: desktop.main()[
                "by_id"][MEMO1]["text"] == "".join(l + "\r\n" for l in links))
            desktop.click(*centre(state["by_id"][BUTTON3]["rect"]))
            box = desktop.notice()
            desktop.answer(box)
            kept[f"{number}.downlist"] = list_bytes(links)
        expect([(f"{name} beside the imported list", same_bytes(elsewhere / name, data))
                for name, data in {**beside, **kept}.items()]
               + [("nothing more beside it", folder_entries(elsewhere)
                   == sorted([*beside, *kept, import_file.name]))])

        # 7: Ctrl+Z takes the last paste back whole, and Ctrl+Y puts it back.
        desktop.click(*centre(state["by_id"][MEMO1]["rect"]))
        desktop.keys("ctrl+z")
        wait_for("the short list back after Ctrl+Z", lambda: desktop.main()["by_id"][MEMO1][
            "text"] == "".join(l + "\r\n" for l in short))
        desktop.keys("ctrl+y")
        wait_for("the full list again after Ctrl+Y", lambda: desktop.main()["by_id"][MEMO1][
            "text"] == "".join(l + "\r\n" for l in full))

        # 8: a list with a NUL in a line is imported whole and written with it. Meanwhile Wine
        # takes over the clipboard's next text, 100,000 links, which it reads whole.
        many = [f"http://example.com/many/{i}.zip" for i in range(100_000)]
        many_file = root / "many links.txt"
        many_file.write_text("".join(line + "\n" for line in many), encoding="utf-8")
        shared.stop(clip)
        clip = desktop.put_on_clipboard(many_file, many[0])
        nul_file = elsewhere / "nul list.txt"
        nul_file.write_bytes(b"http://example.com/a\r\nhttp://example.com/b\0c\r\n")
        open_dialog_and_choose(desktop, state, nul_file)
        wait_for("the list with the NUL in Memo1", lambda: desktop.main()["by_id"][MEMO1][
            "text"] == "http://example.com/a\r\nhttp://example.com/b\0c\r\n")
        desktop.click(*centre(state["by_id"][BUTTON3]["rect"]))
        desktop.answer(desktop.notice())
        expect([("4.downlist keeps the NUL", same_bytes(
            elsewhere / "4.downlist", nul_file.read_bytes()))])

        # 9: 100,000 links pasted over it and generated.
        desktop.click(*centre(state["by_id"][MEMO1]["rect"]))
        many_text = "".join(l + "\r\n" for l in many)
        # Wine may still offer the clipboard's last text for a moment after its owner changed,
        # and takes a while to fetch this one from X on a busy machine; a user would paste again.
        for attempt in range(2):
            desktop.keys("ctrl+a", "ctrl+v")
            try:
                wait_for("100,000 pasted links in Memo1", lambda: desktop.main()["by_id"][MEMO1][
                    "text"] == many_text, timeout=90)
                break
            except Failure:
                if attempt == 1:
                    held = desktop.main()["by_id"][MEMO1]["text"].split("\r\n")
                    raise Failure(f"after two pastes of 100,000 links Memo1 holds {len(held)} "
                                  f"pieces, the first {held[0]!r}")
        desktop.click(*centre(state["by_id"][BUTTON3]["rect"]))
        box = desktop.notice()
        desktop.answer(box)
        written = {f"{5 + n}.downlist": list_bytes(many[n * 999:(n + 1) * 999])
                   for n in range(101)}
        expect([("the 100,000 links' notice says 生成完毕", box["text"] == DONE)]
               + [(f"{name} of the 100,000 links", same_bytes(elsewhere / name, data))
                  for name, data in written.items()])

        # 10: 50,000 Chinese links pasted; Tab to the generate button and Shift+Tab back into the
        # box select nothing of them: Ctrl+C then leaves the clipboard as it was.
        chinese = [f"http://example.com/第{i}集/中文名称{i}.mkv" for i in range(50_000)]
        chinese_file = root / "chinese links.txt"
        chinese_file.write_text("".join(line + "\n" for line in chinese), encoding="utf-8")
        shared.stop(clip)
        clip = desktop.put_on_clipboard(chinese_file, chinese[0])
        chinese_text = "".join(l + "\r\n" for l in chinese)
        desktop.click(*centre(state["by_id"][MEMO1]["rect"]))
        desktop.keys("ctrl+a", "ctrl+v")
        wait_for("50,000 Chinese links in Memo1",
                 lambda: desktop.main()["by_id"][MEMO1]["text"] == chinese_text, timeout=90)
        # The caret put in the list by a click away from the last one, which Scintilla would
        # take under Wine for the second of a double click.
        memo_x, memo_y = centre(state["by_id"][MEMO1]["rect"])
        desktop.click(memo_x, memo_y - 60)
        desktop.keys("Tab")
        wait_for("the focus on the generate button", lambda: desktop.main()["focus"] == BUTTON3,
                 timeout=10)
        desktop.keys("shift+Tab")
        wait_for("the focus back in Memo1", lambda: desktop.main()["focus"] == MEMO1, timeout=10)
        desktop.keys("ctrl+c")
        time.sleep(1)
        copied = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=desktop.env,
                                capture_output=True, timeout=30).stdout.decode("utf-8", "replace")
        whole = copied.replace("\r\n", "\n") == chinese_file.read_text(encoding="utf-8")
        expect([(f"the clipboard unchanged or the whole list after Shift+Tab and Ctrl+C, not "
                 f"{len(copied)} characters ending {copied[-40:]!r}", whole)])

        # 11: 退出 over the unwritten links asks; Escape answers 否 and nothing changes.
        before = desktop.main()
        desktop.click(*centre(state["by_id"][BUTTON1]["rect"]))
        box = desktop.question()
        asked = "文本框中有 50000 条链接尚未生成下载列表，仍要退出吗？"
        expect([(f"the question says {asked!r}, not {box['text']!r}", box["text"] == asked)])
        desktop.screenshot("question")
        desktop.answer(box, "Escape")
        after = desktop.main()
        expect([("the window stays after 否", app.poll() is None and after is not None)]
               + [(f"control {c} unchanged after 否",
                   before["by_id"][c]["text"] == after["by_id"][c]["text"])
                  for c in (MEMO1, MEMO2, EDIT1, EDIT2, STATUS_BAR1)]
               + [("panel 1 unchanged after 否", before["by_id"][STATUS_BAR1]["panels"]
                   == after["by_id"][STATUS_BAR1]["panels"])])

        # 12: an import over them asks too; Enter on the default 否 keeps the box.
        open_dialog_and_choose(desktop, state, import_file)
        box = desktop.question()
        expect([("the import's question", box["text"] ==
                 "文本框中有 50000 条链接尚未生成下载列表，仍要导入吗？")])
        desktop.answer(box, "Return")
        after = desktop.main()
        expect([(f"control {c} unchanged after 否",
                 before["by_id"][c]["text"] == after["by_id"][c]["text"])
                for c in (MEMO1, EDIT1, EDIT2, STATUS_BAR1)]
               + [("nothing written", folder_entries(elsewhere) == sorted(
                   [*beside, *kept, "4.downlist", *written, import_file.name, nul_file.name]))])

        # 13: two files dropped on the window, answered 是: one list, in their order, numbered
        # in the first one's folder.
        dropped = root / "dropped"
        dropped.mkdir()
        first, second = dropped / "第一.txt", work / "second.txt"
        first.write_text("http://example.com/一/1.zip\nhttp://example.com/一/2.zip",
                         encoding="utf-8")
        second.write_bytes("http://example.com/二/1.zip\r\n".encode("gbk"))
        desktop.drop([first, second], state["by_id"][MEMO1]["rect"])
        desktop.answer_yes(desktop.question())
        both = ("http://example.com/一/1.zip\r\nhttp://example.com/一/2.zip\r\n"
                "http://example.com/二/1.zip\r\n")
        after = wait_for("the dropped files in Memo1", lambda: (
            lambda s: s if s["by_id"][MEMO1]["text"] == both else None)(desktop.main()))
        expect([("panel 0 says 共3条", after["by_id"][STATUS_BAR1]["text"] == "共3条"),
                ("panel 1 names the first file's folder",
                 after["by_id"][STATUS_BAR1]["tip"] == f"保存到 {windows_path(dropped)}")])

        # 14: a link typed after them, then 退出, answered 是: the program ends.
        desktop.click(*centre(state["by_id"][MEMO1]["rect"]))
        desktop.keys("ctrl+End")
        desktop.type("http://example.com/typed.zip")
        desktop.click(*centre(state["by_id"][BUTTON1]["rect"]))
        box = desktop.question()
        expect([("the question counts the typed line alone: the dropped ones are in files",
                 box["text"] == "文本框中有 1 条链接尚未生成下载列表，仍要退出吗？")])
        desktop.answer_yes(box)
        expect([("exit status 0", shared.exit_status(app, "退出") == 0),
                ("nothing written beside the dropped files", folder_entries(dropped) == [first.name])])
    except Failure:
        desktop.screenshot("failure")
        raise
    finally:
        shared.stop(app, clip, timeout=10)
    return pasted, expected


def restart(program, desktop, root, first_run):
    """A second start in the folder of the first run: a list pasted there is numbered after the
    first run's files, which stay as they were."""
    work = root / "work"
    pasted, expected = first_run
    b_links = [f"http://example.com/B/{i}.zip" for i in range(1500)]
    b_file = root / "B links.txt"
    b_file.write_text("".join(line + "\n" for line in b_links), encoding="utf-8")
    before = {name: (work / name).read_bytes() for name in expected}
    app = subprocess.Popen(["wine", program], cwd=work, env=desktop.wine_env,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    clip = None
    try:
        state = wait_for("the main window", desktop.main, timeout=60)
        expect([("panel 1 says where the lists go",
                 state["by_id"][STATUS_BAR1]["tip"] == f"保存到 {windows_path(work)}")])
        clip = desktop.put_on_clipboard(b_file, b_links[0])
        desktop.click(*centre(state["by_id"][MEMO1]["rect"]))
        desktop.keys("ctrl+v")
        wait_for("B's links in Memo1", lambda: desktop.main()["by_id"][MEMO1]["text"]
                 .count("\n") == 1500)
        desktop.click(*centre(state["by_id"][BUTTON3]["rect"]))
        box = desktop.notice()
        desktop.answer(box)
        b_files = {"3.downlist": list_bytes(b_links[0:999]),
                   "4.downlist": list_bytes(b_links[999:1500])}
        expect([(f"{name} of the first run untouched", (work / name).read_bytes() == data)
                for name, data in before.items()]
               + [(f"B's {name} after them", same_bytes(work / name, data))
                  for name, data in b_files.items()]
               + [("nothing else in the folder", folder_entries(work)
                   == sorted([*expected, *b_files, "second.txt"])),
                  ("panel 1 names B's files", desktop.panel1()[1]
                   == f"已生成 3–4.downlist\u3000{windows_path(work)}")])
        # Every line written: 退出 asks nothing.
        desktop.click(*centre(state["by_id"][BUTTON1]["rect"]))
        expect([("exit status 0 without a question", shared.exit_status(app, "退出") == 0)])
    except Failure:
        desktop.screenshot("failure")
        raise
    finally:
        shared.stop(app, clip, timeout=10)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, probe = (os.path.abspath(arg) for arg in sys.argv[1:])
    shared.require("wine", "Xvfb", "xdotool", "xclip")
    shared.require_file_drags()
    shared.require_wine_session()
    with tempfile.TemporaryDirectory(prefix="pelloran-wine-e2e-") as temporary:
        root = Path(temporary)
        with shared.wine_environments() as (desktop_env, wine_env):
            desktop = Desktop(desktop_env, wine_env, probe,
                              os.environ.get("PELLORAN_E2E_SCREENSHOTS"))
            try:
                restart(program, desktop, root, scenario(program, desktop, root))
            except Failure as failure:
                print(f"FAILED: {failure}", flush=True)
                return 1
    print("PASSED: pasted 2,500 links with Chinese, € and an emoji, generated, panel 1 naming "
          "the files; imported through the open dialog, generated beside it; a missing file gave "
          "the error box and moved nothing; Tab and Space generated; a short list's file kept "
          "when a full one was pasted over it; Ctrl+Z and Ctrl+Y took the paste back and put it "
          "back; a NUL kept from the imported file to the list file; 100,000 pasted links "
          "generated; Shift+Tab into 50,000 Chinese links selected nothing; 退出 and an import "
          "over them asked, and 否 (Escape, Enter) kept everything; two dropped files imported "
          "as one list; 退出 over a typed link asked and 是 ended with status 0; a second start "
          "in the first folder numbered its files after the first run's and kept them",
          flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
