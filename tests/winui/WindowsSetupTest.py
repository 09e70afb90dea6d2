#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Installs the setup program under Wine as a user would, silently, and takes it away again.
While a Pelloran runs, the setup program and the uninstaller change nothing: silently they end
with a status other than success, through their pages they ask to close it, and 取消 ends them
there; closed, 重试 upgrades or uninstalls. Checks the installed files (the licences with CR LF), the Start-menu shortcut (its target, and the user's Downloads folder
as the folder it starts in) and every registry value it writes, word for word; starts the
program as the shortcut starts it, pastes a list and generates: the list files land in Downloads,
nothing beside pelloran.exe; opens a list with the installed program the way "Open with" does
(its own command from the registry, on a list in a folder with a Chinese name and a space) and
generates beside the list; over an older program another program holds open, the silent setup
ends with status 3 and changes nothing; installs again over a damaged install and finds it whole; installs
over it once more with the Downloads folder moved elsewhere, and the shortcut starts there, and
with the Downloads folder gone, and the shortcut starts in Documents;
uninstalls with the quiet uninstall command Apps & Features runs, and finds nothing of it left,
the user's own .txt settings as they were, and the user's lists and list files still there;
installs through the setup program's pages, and the program 运行 Pelloran starts on the last one
writes a pasted list's files into Downloads, after the first session's; then the same in a folder
of the user's choosing, where running the setup program again without one upgrades it, by a user
whose Windows is in English and who had no .txt settings: the keys made for them go with the
uninstall.

Usage: WindowsSetupTest.py SETUP PROGRAM PROBE HOLD_FILE
SETUP is pelloran-<version>-setup-x64.exe (scripts/package-windows), PROGRAM the pelloran.exe it
was made from, PROBE the pelloran-probe.exe that reads the program's windows, HOLD_FILE the
pelloran-hold-file.exe that holds a file open as another program would. WINEPREFIX and
LOCPATH must be set up as scripts/test-windows does. Exits 77 (skipped) where Wine or the tools
of the display are missing or the setup program has not been made; under CI=true that fails.
"""

import contextlib
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # the test run leaves the checkout as it found it
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "support"))
sys.path.insert(0, str(HERE))
import desktop as shared  # noqa: E402
import WindowsEndToEndTest as e2e  # noqa: E402  (the probe's view of the window under Wine)
from desktop import (Failure, centre, expect, folder_entries, list_bytes, same_bytes,  # noqa: E402
                     shell_link)

SOURCE = HERE.parent.parent
VERSION = shared.VERSION
APP_KEY = r"HKEY_CURRENT_USER\Software\Classes\Applications\pelloran.exe"
PROG_ID_KEY = r"HKEY_CURRENT_USER\Software\Classes\Pelloran.LinkList"
TXT_KEY = r"HKEY_CURRENT_USER\Software\Classes\.txt"
UNINSTALL_KEY = r"HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelloran"
INSTALLED = ["LICENSE-Scintilla.txt", "LICENSE.txt", "Uninstall.exe", "pelloran.exe"]
# Where the shell finds the user's Downloads folder, which the user may move.
USER_SHELL_FOLDERS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders"
FOLDERID_DOWNLOADS = "{374DE290-123F-4565-9164-39C4925E467B}"
# The setup program's windows and its question while Pelloran runs; the status it ends with then.
SETUP_TITLE = "Pelloran 安装"
UNINSTALL_TITLE = "Pelloran 卸载"
CLOSE_TO_INSTALL = ("Pelloran 正在运行。请先关闭 Pelloran，再点击“重试”继续安装；"
                    "点击“取消”则退出安装，不做任何改动。")
CLOSE_TO_UNINSTALL = ("Pelloran 正在运行。请先关闭 Pelloran，再点击“重试”继续卸载；"
                      "点击“取消”则退出卸载，不做任何改动。")
PROGRAM_RUNS = 2
# The status of a setup program that could not write one of its files.
NOT_WRITTEN = 3


def with_crlf(data):
    """A text file as the setup program and the zips carry it: CR LF."""
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


class Wine:
    """Runs Windows programs in the session's prefix; their output goes through a file, since a
    Wine process they start could hold a pipe open."""

    def __init__(self, env):
        self.env = env

    def run(self, *args, timeout=120, cwd=None, env=None):
        with tempfile.TemporaryFile() as output:
            try:
                done = subprocess.run(["wine", *args], env=env or self.env, cwd=cwd,
                                      stdin=subprocess.DEVNULL, stdout=output,
                                      stderr=subprocess.STDOUT, timeout=timeout)
            except subprocess.TimeoutExpired:
                raise Failure(f"wine {' '.join(args)} did not end within {timeout} s")
            output.seek(0)
            return done.returncode, output.read().decode("utf-8", "replace")

    def unix_path(self, windows_path):
        done = subprocess.run(["winepath", "-u", windows_path], env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=60)
        return Path(done.stdout.strip())

    def variable(self, name):
        status, out = self.run("cmd", "/c", f"echo %{name}%")
        value = out.strip().splitlines()[-1] if out.strip() else ""
        if status != 0 or not value or "%" in value:
            raise Failure(f"%{name}% is not set under Wine: {out!r}")
        return value

    def has_key(self, key):
        status, _ = self.run("reg", "query", key)
        return status == 0

    def registry(self, key):
        """The key and the keys under it as {key: {name: (type, value)}}; None where it is
        missing. The default value is named ""."""
        with tempfile.TemporaryDirectory() as folder:
            exported = Path(folder) / "key.reg"
            status, _ = self.run("reg", "export", key, str(exported), "/y")
            if status != 0 or not exported.is_file():
                return None
            return parse_reg(exported.read_bytes().decode("utf-16"))


def parse_reg(text):
    """The keys and values of a .reg file that `reg export` wrote."""
    text = re.sub(r"\\\r?\n\s*", "", text)  # long hex values go on over several lines
    keys, current = {}, None
    for line in text.splitlines():
        if line.startswith("[") and line.endswith("]"):
            current = keys.setdefault(line[1:-1], {})
            continue
        match = re.match(r'^(@|"((?:[^"\\]|\\.)*)")=(.*)$', line)
        if not match or current is None:
            continue
        name = "" if match.group(1) == "@" else re.sub(r"\\(.)", r"\1", match.group(2))
        data = match.group(3)
        if data.startswith('"'):
            current[name] = ("REG_SZ", re.sub(r"\\(.)", r"\1", data[1:-1]))
        elif data.startswith("dword:"):
            current[name] = ("REG_DWORD", int(data[6:], 16))
        elif data.startswith("hex(0):"):
            current[name] = ("REG_NONE", bytes.fromhex(data[7:].replace(",", "")))
        else:
            current[name] = ("other", data)
    return keys


def expected_registry(install, size_kb, made_programs_folder, type_name, made_txt_keys=()):
    exe = install + r"\pelloran.exe"
    command = f'"{exe}" "%1"'
    return {
        APP_KEY: {
            APP_KEY: {"FriendlyAppName": ("REG_SZ", "Pelloran")},
            APP_KEY + r"\SupportedTypes": {".txt": ("REG_SZ", "")},
            APP_KEY + r"\shell": {},
            APP_KEY + r"\shell\open": {},
            APP_KEY + r"\shell\open\command": {"": ("REG_SZ", command)},
        },
        PROG_ID_KEY: {
            PROG_ID_KEY: {"": ("REG_SZ", type_name)},
            PROG_ID_KEY + r"\DefaultIcon": {"": ("REG_SZ", f'"{exe}",0')},
            PROG_ID_KEY + r"\shell": {},
            PROG_ID_KEY + r"\shell\open": {},
            PROG_ID_KEY + r"\shell\open\command": {"": ("REG_SZ", command)},
        },
        UNINSTALL_KEY: {
            UNINSTALL_KEY: {
                "DisplayName": ("REG_SZ", "Pelloran"),
                "DisplayVersion": ("REG_SZ", VERSION),
                "Publisher": ("REG_SZ", "Pelloran developers"),
                "DisplayIcon": ("REG_SZ", f'"{exe}",0'),
                "EstimatedSize": ("REG_DWORD", size_kb),
                "InstallLocation": ("REG_SZ", install),
                "UninstallString": ("REG_SZ", f'"{install}\\Uninstall.exe"'),
                "QuietUninstallString": ("REG_SZ", f'"{install}\\Uninstall.exe" /S'),
                "NoModify": ("REG_DWORD", 1),
                "NoRepair": ("REG_DWORD", 1),
                **({"MadeProgramsFolder": ("REG_DWORD", 1)} if made_programs_folder else {}),
                **{name: ("REG_DWORD", 1) for name in made_txt_keys},
            },
        },
    }


def differences(what, actual, expected):
    if actual == expected:
        return []
    if actual is None:
        return [f"{what} is missing"]
    problems = []
    for key in sorted(set(actual) | set(expected)):
        if key not in expected:
            problems.append(f"{key} should not be there: {actual[key]}")
        elif key not in actual:
            problems.append(f"{key} is missing")
        elif actual[key] != expected[key]:
            problems.append(f"{key} holds {actual[key]}, not {expected[key]}")
    return problems


def argv_of(command):
    """The words of a Windows command line as the registry holds it: quoted or bare."""
    return [quoted or bare for quoted, bare in re.findall(r'"([^"]*)"|(\S+)', command)]


class Setup:
    """The setup program and where it installs: by default, or in the folder given; run by a
    user whose Windows is in Chinese, or in English."""

    def __init__(self, wine, setup, program, install=None, english=False):
        self.wine = wine
        # The setup program speaks the user's language where it has it: the type's name shows
        # which it chose.
        self.env = dict(wine.env, LANG="en_US.UTF-8", LC_ALL="C.UTF-8") if english else None
        self.type_name = "Download link list" if english else "下载链接列表"
        self.setup = setup
        self.program = program
        local = wine.variable("LOCALAPPDATA")
        self.programs_dir = wine.unix_path(local + r"\Programs")
        self.made_programs_folder = install is None and not self.programs_dir.exists()
        # .txt's keys the first install made, which the uninstaller takes away again.
        self.made_txt_keys = [name for key, name in ((TXT_KEY, "MadeTxtKey"), (
            TXT_KEY + r"\OpenWithProgids", "MadeOpenWithProgids")) if not wine.has_key(key)]
        self.install = install or local + r"\Programs\Pelloran"
        self.install_dir = wine.unix_path(self.install)
        self.shortcut = wine.unix_path(
            wine.variable("APPDATA") + r"\Microsoft\Windows\Start Menu\Programs\Pelloran.lnk")
        # Where the shell keeps the user's Downloads and Documents folders in a new prefix.
        profile = wine.variable("USERPROFILE")
        self.downloads = profile + r"\Downloads"
        self.documents = profile + r"\Documents"

    def run_setup(self, folder=None):
        # /D= comes last, and unquoted: Wine would quote a folder with a space.
        status, out = self.wine.run(self.setup, "/S", *([f"/D={folder}"] if folder else []),
                                    env=self.env)
        if status != 0:
            raise Failure(f"the silent install ended with status {status}: {out}")

    def uninstall(self, txt_before, kept):
        """Runs the quiet uninstall Apps & Features runs, and checks that nothing of the install
        is left, and that the user's .txt settings and files are as they were."""
        quiet = self.wine.registry(UNINSTALL_KEY)[UNINSTALL_KEY]["QuietUninstallString"][1]
        status, out = self.wine.run(*argv_of(quiet), env=self.env)
        if status != 0:
            raise Failure(f"the quiet uninstall ended with status {status}: {out}")
        self.check_removed(txt_before, kept)

    def check_removed(self, txt_before, kept):
        """Nothing of the install is left; the user's .txt settings and files are as they
        were."""
        # The uninstaller copies itself elsewhere, starts the copy and returns at once: wait for
        # the copy's work.
        e2e.wait_for("the uninstaller to finish", lambda: not self.install_dir.exists()
                     and self.wine.registry(UNINSTALL_KEY) is None, timeout=60)
        problems = [f"{key} is still there" for key in (APP_KEY, PROG_ID_KEY, UNINSTALL_KEY)
                    if self.wine.registry(key) is not None]
        txt_after = self.wine.registry(TXT_KEY)
        if txt_after != txt_before:
            problems.append(f".txt is {txt_after}, not as before: {txt_before}")
        everything = self.wine.registry("HKEY_CURRENT_USER") or {}
        left = [f"{key}: {values}" for key, values in everything.items()
                if "pelloran" in (key + repr(values)).lower()]
        if left:
            problems.append(f"the user's registry still names Pelloran: {left}")
        expect([(f"no {self.install_dir}", not self.install_dir.exists()),
                (f"no {self.shortcut}", not self.shortcut.exists()),
                ("no Programs folder, which it made or never needed",
                 not self.programs_dir.exists()),
                ("the user's list and list files stay",
                 all(path.is_file() and path.read_bytes() == data
                     for path, data in kept.items()))]
               + [(problem, False) for problem in problems])

    def check_installed(self, starts_in=None):
        """Checks the files, the shortcut and the registry; the shortcut starts the program in
        starts_in, the user's Downloads folder unless told."""
        starts_in = starts_in or self.downloads
        files = folder_entries(self.install_dir) if self.install_dir.is_dir() else None
        if files != INSTALLED:
            raise Failure(f"{self.install_dir} holds {files}, not {INSTALLED}")
        expect([
                ("pelloran.exe is the program built",
                 same_bytes(self.install_dir / "pelloran.exe", self.program.read_bytes())),
                ("LICENSE.txt is the licence, with CR LF",
                 same_bytes(self.install_dir / "LICENSE.txt",
                            with_crlf((SOURCE / "LICENSE").read_bytes()))),
                ("LICENSE-Scintilla.txt is Scintilla's licence",
                 b"Neil Hodgson" in (self.install_dir / "LICENSE-Scintilla.txt").read_bytes()),
                (f"the shortcut {self.shortcut} points at the program",
                 self.shortcut.is_file() and self.points_at_program(self.shortcut.read_bytes()))])
        link = shell_link(self.shortcut.read_bytes())
        expect([(f"the shortcut starts the program in {starts_in}, not {link['working_dir']}",
                 link["working_dir"] == starts_in)])
        size_kb = sum((self.install_dir / name).stat().st_size for name in INSTALLED) // 1024
        problems = []
        for key, expected in expected_registry(self.install, size_kb,
                                                    self.made_programs_folder,
                                                    self.type_name, self.made_txt_keys).items():
            problems += differences(key, self.wine.registry(key), expected)
        txt = self.wine.registry(TXT_KEY) or {}
        progids = txt.get(TXT_KEY + r"\OpenWithProgids", {})
        if progids.get("Pelloran.LinkList") != ("REG_NONE", b""):
            problems.append(f".txt lists Pelloran.LinkList among its types: {progids}")
        if problems:
            raise Failure("the registry after the install: " + "; ".join(problems))
        return txt

    def state(self):
        """What an install is made of: the installed files' bytes, the shortcut's, whether the
        Programs folder is there, and every registry key the setup writes."""
        files = ({path.name: path.read_bytes() for path in self.install_dir.iterdir()}
                 if self.install_dir.is_dir() else None)
        return {"the installed files": files,
                "the shortcut": self.shortcut.read_bytes() if self.shortcut.exists() else None,
                "the Programs folder": self.programs_dir.exists(),
                **{key: self.wine.registry(key)
                   for key in (APP_KEY, PROG_ID_KEY, TXT_KEY, UNINSTALL_KEY)}}

    def points_at_program(self, link):
        target = self.install + r"\pelloran.exe"
        return any(target.encode(encoding) in link for encoding in ("utf-16-le", "cp936"))


LIST_FILE = re.compile(r"(0|[1-9][0-9]*)\.downlist")


def generate_in_downloads(wine, desktop, setup, app, links, clip_file, how):
    """With the installed program just started as a user starts it (how), pastes the links and
    generates: the list files land in the user's Downloads folder, numbered after the lists
    already there, and nothing beside pelloran.exe; then quits. app is the program's process,
    or None for one another program started, which is then seen to end by its window. Returns
    the files written."""
    downloads = wine.unix_path(setup.downloads)
    before = folder_entries(downloads)
    first = 1 + max((int(m.group(1)) for m in map(LIST_FILE.fullmatch, before) if m),
                    default=-1)
    clip_file.write_text("".join(link + "\n" for link in links), encoding="utf-8")
    clip = None
    try:
        state = e2e.wait_for(f"the main window, {how}", desktop.main, timeout=120)
        # Status panel 1 names where the lists will go before any run.
        where = desktop.panel1()[1]
        expect([(f"panel 1 says 保存到 {setup.downloads}, {how}: {where!r}",
                 where == "保存到 " + setup.downloads)])
        clip = desktop.put_on_clipboard(clip_file, links[0])
        desktop.click(*centre(state["by_id"][e2e.MEMO1]["rect"]))
        desktop.keys("ctrl+v")
        e2e.wait_for("the pasted links in Memo1", lambda: desktop.main()["by_id"][e2e.MEMO1][
            "text"] == "".join(link + "\r\n" for link in links))
        desktop.click(*centre(state["by_id"][e2e.BUTTON3]["rect"]))
        box = desktop.notice()
        desktop.screenshot("generated " + how.replace(" ", "-").replace("'", ""))
        written = {f"{first + n}.downlist": list_bytes(links[at:at + 999])
                   for n, at in enumerate(range(0, len(links), 999))}
        numbers = [int(name.split(".")[0]) for name in written]
        files = (f"{numbers[0]}" if len(numbers) == 1 else f"{numbers[0]}–{numbers[-1]}")
        said = f"已生成 {files}.downlist\u3000{setup.downloads}"
        where = desktop.panel1()[1]
        expect([(f"the notice says 生成完毕, {how}", box["text"] == e2e.DONE),
                (f"panel 1 says {said}, {how}: {where!r}", where == said)]
               + [(f"{name} in the Downloads folder, {how}", same_bytes(downloads / name, data))
                  for name, data in written.items()]
               + [(f"nothing more in the Downloads folder, {how}",
                   folder_entries(downloads) == sorted([*before, *written])),
                  (f"nothing beside pelloran.exe, {how}: {folder_entries(setup.install_dir)}",
                   folder_entries(setup.install_dir) == INSTALLED)])
        desktop.answer(box)
        desktop.click(*centre(state["by_id"][e2e.BUTTON1]["rect"]))
        if app is not None:
            expect([("exit status 0", shared.exit_status(app, "退出") == 0)])
        else:
            e2e.wait_for("the window to close after 退出", lambda: not desktop.main())
    except Failure:
        desktop.screenshot("failure")
        if app is None and desktop.main():
            desktop.probe("close")
        raise
    finally:
        shared.stop(app, clip, timeout=10)
    return {downloads / name: (downloads / name).read_bytes() for name in written}


def start_from_shortcut(wine, desktop, setup, root):
    """Starts the installed program as its Start-menu shortcut does (its target, in the folder
    it names), pastes a list and generates."""
    shortcut = shell_link(setup.shortcut.read_bytes())
    app = subprocess.Popen(["wine", shortcut["target"]], cwd=wine.unix_path(
        shortcut["working_dir"]), env=desktop.wine_env, stdin=subprocess.DEVNULL,
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    links = [f"http://example.com/开始菜单/{i}.zip" for i in range(1500)]
    return generate_in_downloads(wine, desktop, setup, app, links,
                                 root / "start menu clipboard.txt", "started from the Start menu")


def press_through_pages(desktop, title, key_presses, done, watch=None):
    """Presses the buttons of the setup program's or the uninstaller's pages, in the window whose
    title begins with `title`, by their access keys in turn until done(window) is true (window
    is None once it has closed). Each key is a button's own, which no other page has, so a key
    that comes early or late does nothing: it is pressed again. watch() looks at each page
    before its key."""
    def setup_window():
        return next((window for window in desktop.visible_windows("Pelloran") if desktop.xdotool(
            "getwindowname", str(window), check=False).startswith(title)), None)

    def next_page():
        window = setup_window()
        if window is not None:
            if watch is not None:
                watch()
            frame = desktop.geometry(window)
            if frame:
                desktop.move(frame["X"] + frame["WIDTH"] // 2, frame["Y"] + 40)
                desktop.keys(key_presses[0])
                key_presses.append(key_presses.pop(0))
        return done(window)

    e2e.wait_for(f"the window {title}", setup_window, timeout=60)
    return e2e.wait_for(f"the pages of {title} to be done", next_page, timeout=120)


def install_through_pages(wine, desktop, setup, root, app=None):
    """Runs the setup program as a user does, through its pages, or goes on with the one already
    started (app): 下一步, 安装, and 完成 with 运行 Pelloran ticked, as it is unless unticked;
    the folder page shows where it installs, as the user would type it; the program it starts
    pastes a list and generates."""
    if app is None:
        app = subprocess.Popen(["wine", setup.setup], env=desktop.wine_env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    shown = set()

    def folder_page():
        for box in shared.run_probe(desktop.probe_program, "boxes", desktop.wine_env,
                                    SETUP_TITLE)["boxes"]:
            shown.update(box["edits"])

    try:
        press_through_pages(desktop, SETUP_TITLE, ["alt+n", "alt+i", "alt+f"],
                            lambda window: desktop.main() if window is None else None,
                            watch=folder_page)
        # The setup program ends once it has started the program.
        expect([("the setup program ended with status 0",
                 shared.exit_status(app, "完成") == 0),
                (f"the folder page showed {setup.install}, not {shown}",
                 shown == {setup.install})])
    except Failure:
        desktop.screenshot("failure")
        shared.stop(app, timeout=10)
        raise
    links = [f"http://example.com/安装完成/{i}.zip" for i in range(1200)]
    return generate_in_downloads(wine, desktop, setup, None, links,
                                 root / "finish page clipboard.txt",
                                 "started from the setup program's last page")


def start_program(desktop, exe, cwd):
    """Starts a Pelloran, which runs until it is closed."""
    app = subprocess.Popen(["wine", str(exe)], cwd=cwd, env=desktop.wine_env,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    try:
        e2e.wait_for("the window of the program that runs", desktop.main, timeout=120)
    except Failure:
        shared.stop(app, timeout=10)
        raise
    return app


def close_program(desktop, app):
    desktop.probe("close")
    expect([("the program that ran ended with status 0",
             shared.exit_status(app, "closing it") == 0)])


def start_windows_program(desktop, *argv):
    return subprocess.Popen(["wine", *argv], env=desktop.wine_env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def boxes_asking(desktop, title, question):
    return [box for box in shared.run_probe(desktop.probe_program, "boxes", desktop.wine_env,
                                            title)["boxes"] if box["text"] == question]


def close_question(desktop, title, question):
    """The question the setup program or the uninstaller asks while Pelloran runs, with 重试
    and 取消."""
    box = e2e.wait_for(f"the question {question}", lambda: next(
        iter(boxes_asking(desktop, title, question)), None), timeout=60)
    labels = [button["text"] for button in box["buttons"]]
    if len(labels) != 2 or not labels[0].startswith("重试") or not labels[1].startswith("取消"):
        raise Failure(f"a question with 重试 and 取消 expected, not {box}")
    desktop.screenshot("asked to close Pelloran")
    return box


def answer_question(desktop, title, box, button):
    desktop.click(*centre(box["buttons"][button]["rect"]))
    e2e.wait_for("the question to close",
                 lambda: not boxes_asking(desktop, title, box["text"]))


@contextlib.contextmanager
def held(wine, holder, windows_path):
    """The file held open by another program, which lets no one write it, while inside."""
    with tempfile.TemporaryFile() as output:
        process = subprocess.Popen(["wine", holder, windows_path], env=wine.env,
                                   stdin=subprocess.PIPE, stdout=output,
                                   stderr=subprocess.STDOUT)
        try:
            def said():
                output.seek(0)
                return process.poll() is not None or output.read().startswith(b"held")
            e2e.wait_for(f"{windows_path} to be held", said, timeout=60)
            if process.poll() is not None:
                output.seek(0)
                raise Failure(f"{windows_path} could not be held: {output.read()!r}")
            yield
        finally:
            process.stdin.close()
            process.wait(timeout=60)


def unchanged(what, before, after):
    expect([(f"{name} as before {what}: {after[name]!r:.300}, not {before[name]!r:.300}",
             after[name] == before[name]) for name in before])


def refused_while_running(wine, desktop, setup, uninstall=True):
    """While Pelloran runs, the setup program changes nothing: run silently it ends with a
    status other than success; through its pages it asks to close Pelloran first, and 取消
    ends it there. The same for the uninstaller where there is an install."""
    before = setup.state()
    status, out = wine.run(setup.setup, "/S")
    expect([(f"the silent setup ended with status {PROGRAM_RUNS}, not {status}: {out}",
             status == PROGRAM_RUNS)])
    unchanged("the silent setup", before, setup.state())

    app = start_windows_program(desktop, setup.setup)
    try:
        box = close_question(desktop, SETUP_TITLE, CLOSE_TO_INSTALL)
        answer_question(desktop, SETUP_TITLE, box, 1)
        status = shared.exit_status(app, "取消")
    finally:
        shared.stop(app, timeout=10)
    expect([(f"the setup program ended with status {PROGRAM_RUNS} at 取消, not {status}",
             status == PROGRAM_RUNS)])
    unchanged("the setup program's 取消", before, setup.state())
    if not uninstall:
        return

    # In its own folder (_?=), the uninstaller does its work itself and its status is its own;
    # started as Apps & Features starts it, it hands the work to a copy of itself.
    uninstaller = setup.install + r"\Uninstall.exe"
    status, out = wine.run(uninstaller, "/S", f"_?={setup.install}")
    expect([(f"the silent uninstall ended with status {PROGRAM_RUNS}, not {status}: {out}",
             status == PROGRAM_RUNS)])
    unchanged("the silent uninstall", before, setup.state())
    app = start_windows_program(desktop, uninstaller)
    try:
        box = close_question(desktop, UNINSTALL_TITLE, CLOSE_TO_UNINSTALL)
        answer_question(desktop, UNINSTALL_TITLE, box, 1)
    finally:
        shared.stop(app, timeout=10)
    unchanged("the uninstaller's 取消", before, setup.state())


def upgrade_after_closing(wine, desktop, setup, root, app):
    """Through the setup program's pages while Pelloran runs: asked, the user closes it and
    chooses 重试, and the setup goes on to upgrade."""
    setup_app = start_windows_program(desktop, setup.setup)
    try:
        box = close_question(desktop, SETUP_TITLE, CLOSE_TO_INSTALL)
        close_program(desktop, app)
        answer_question(desktop, SETUP_TITLE, box, 0)
    except Failure:
        shared.stop(setup_app, timeout=10)
        raise
    return install_through_pages(wine, desktop, setup, root, setup_app)


def uninstall_after_closing(wine, desktop, setup, app, txt_before, kept):
    """Through the uninstaller's pages while Pelloran runs: asked, the user closes it and
    chooses 重试, then 卸载 and 关闭; nothing of the install is left."""
    uninstaller = start_windows_program(desktop, setup.install + r"\Uninstall.exe")
    try:
        box = close_question(desktop, UNINSTALL_TITLE, CLOSE_TO_UNINSTALL)
        close_program(desktop, app)
        answer_question(desktop, UNINSTALL_TITLE, box, 0)
        press_through_pages(desktop, UNINSTALL_TITLE, ["alt+u", "alt+l"],
                            lambda window: window is None)
    except Failure:
        desktop.screenshot("failure")
        raise
    finally:
        shared.stop(uninstaller, timeout=10)
    setup.check_removed(txt_before, kept)


def open_with(wine_env, desktop, command, root):
    """Opens a list with the installed program through its "Open with" command, started in
    another folder, and generates: the list files land beside the list."""
    folder = root / "我的 列表"
    started_in = root / "started in"
    folder.mkdir()
    started_in.mkdir()
    links = [f"http://example.com/打开方式/{i}.zip" for i in range(1500)]
    listed = folder / "links.txt"
    listed.write_text("".join(link + "\r\n" for link in links), encoding="utf-8")

    argv = argv_of(command.replace("%1", e2e.windows_path(listed)))
    app = subprocess.Popen(["wine", *argv], cwd=started_in, env=wine_env,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    try:
        state = e2e.wait_for("the main window", desktop.main, timeout=120)
        loaded = e2e.wait_for("the list in Memo1", lambda: (lambda s: s if s["by_id"][e2e.MEMO1][
            "text"] == "".join(link + "\r\n" for link in links) else None)(desktop.main()))
        expect([("panel 0 says 共1500条", loaded["by_id"][e2e.STATUS_BAR1]["text"] == "共1500条")])
        desktop.click(*centre(state["by_id"][e2e.BUTTON3]["rect"]))
        box = desktop.notice()
        written = {"0.downlist": list_bytes(links[:999]), "1.downlist": list_bytes(links[999:])}
        expect([("the notice says 生成完毕", box["text"] == e2e.DONE)]
               + [(f"{name} beside the list", same_bytes(folder / name, data))
                  for name, data in written.items()]
               + [("nothing more beside it",
                   folder_entries(folder) == sorted([*written, listed.name])),
                  ("nothing where it was started", folder_entries(started_in) == [])])
        desktop.answer(box)
        desktop.click(*centre(state["by_id"][e2e.BUTTON1]["rect"]))
        expect([("exit status 0", shared.exit_status(app, "退出") == 0)])
    except Failure:
        desktop.screenshot("failure")
        raise
    finally:
        shared.stop(app, timeout=10)
    return {path: path.read_bytes() for path in folder.iterdir()}


def move_downloads(wine, location):
    """Moves the user's Downloads folder as its Location tab does, in the shell's own record."""
    status, out = wine.run("reg", "add", USER_SHELL_FOLDERS, "/v", FOLDERID_DOWNLOADS,
                           "/t", "REG_EXPAND_SZ", "/d", location, "/f")
    if status != 0:
        raise Failure(f"reg add {FOLDERID_DOWNLOADS} {location}: {out}")


def scenario(wine, desktop, setup_path, program, hold_file, root):
    # The user's own choices for .txt, which neither the setup nor the uninstaller may change.
    for args in (["/ve", "/d", "txtfile"], ["/v", "Other.Text", "/d", ""]):
        key = TXT_KEY if args[0] == "/ve" else TXT_KEY + r"\OpenWithProgids"
        status, out = wine.run("reg", "add", key, *args, "/f")
        if status != 0:
            raise Failure(f"reg add {key}: {out}")
    txt_before = wine.registry(TXT_KEY)
    setup = Setup(wine, setup_path, program)
    running_in = root / "running"
    running_in.mkdir()

    # 1: while a Pelloran runs (the zip's, here), the setup program installs nothing, silently
    # or through its pages; closed, a silent install for this user.
    app = start_program(desktop, program, running_in)
    try:
        refused_while_running(wine, desktop, setup, uninstall=False)
    finally:
        close_program(desktop, app)
    setup.run_setup()
    txt = setup.check_installed()
    mine = dict(txt_before)
    mine[TXT_KEY + r"\OpenWithProgids"] = dict(mine[TXT_KEY + r"\OpenWithProgids"],
                                                **{"Pelloran.LinkList": ("REG_NONE", b"")})
    expect([(f"the rest of .txt as it was: {txt}", txt == mine),
            ("the Programs folder was new in this prefix", setup.made_programs_folder)])

    # While the installed program runs, neither an upgrade nor the uninstaller changes anything,
    # silently or through the pages; asked through them, the user closes it and the upgrade
    # goes on: the program its last page starts writes into Downloads.
    app = start_program(desktop, setup.install_dir / "pelloran.exe", running_in)
    try:
        refused_while_running(wine, desktop, setup)
        kept = upgrade_after_closing(wine, desktop, setup, root, app)
    finally:
        shared.stop(app, timeout=10)
    setup.check_installed()

    # 2: started from the Start menu, a pasted list's files go to the Downloads folder.
    kept.update(start_from_shortcut(wine, desktop, setup, root))

    # 3: "Open with" runs the program's own command on a list elsewhere.
    command = wine.registry(APP_KEY + r"\shell\open\command")[
        APP_KEY + r"\shell\open\command"][""][1]
    kept.update(open_with(desktop.wine_env, desktop, command, root))

    # 4: an older program another program holds open is not written over: the silent setup
    # ends with a status other than success and records no new version. Installing again over
    # the damaged install, once it is let go, puts it back whole.
    (setup.install_dir / "pelloran.exe").write_bytes(b"old")
    status, out = wine.run("reg", "add", UNINSTALL_KEY.replace("HKEY_CURRENT_USER", "HKCU"),
                           "/v", "DisplayVersion", "/d", "0.9", "/f")
    if status != 0:
        raise Failure(f"reg add DisplayVersion: {out}")
    before = setup.state()
    with held(wine, hold_file, setup.install + r"\pelloran.exe"):
        status, out = wine.run(setup.setup, "/S")
    expect([(f"the silent setup over a held file ended with status {NOT_WRITTEN}, not "
             f"{status}: {out}", status == NOT_WRITTEN)])
    unchanged("the silent setup over a held file", before, setup.state())
    (setup.install_dir / "LICENSE.txt").write_bytes(b"old")
    setup.shortcut.unlink()
    setup.run_setup()
    setup.check_installed()

    # 5: the setup run over the installed copy makes the shortcut anew where the shell now keeps
    # the user's Downloads: moved to a folder of the user's choosing (its Location changed), it
    # starts there; with no Downloads folder at all, in Documents. The folder's own files are
    # kept aside meanwhile.
    moved = r"C:\我的 下载"
    wine.unix_path(moved).mkdir()
    try:
        move_downloads(wine, moved)
        setup.run_setup()
        setup.check_installed(starts_in=moved)
    finally:
        move_downloads(wine, r"%USERPROFILE%\Downloads")
        wine.unix_path(moved).rmdir()
    downloads = wine.unix_path(setup.downloads)
    aside = downloads.with_name(downloads.name + " (aside)")
    downloads.rename(aside)
    try:
        setup.run_setup()
        setup.check_installed(starts_in=setup.documents)
    finally:
        aside.rename(downloads)

    # 6: the quiet uninstall Apps & Features runs.
    setup.uninstall(txt_before, kept)

    # 7: installed through its pages, 运行 Pelloran on the last one starts the program where the
    # shortcut does: a second session's files follow the first one's in Downloads. Removed
    # through the uninstaller's pages while it runs: asked, the user closes it first.
    kept.update(install_through_pages(wine, desktop, setup, root))
    setup.check_installed()
    app = start_program(desktop, setup.install_dir / "pelloran.exe", running_in)
    try:
        uninstall_after_closing(wine, desktop, setup, app, txt_before, kept)
    finally:
        shared.stop(app, timeout=10)

    # 8: installed into a folder of the user's choosing, the setup program installs there again
    # when run once more without one, and the uninstaller leaves the default folder alone; this
    # user's Windows is in English, and has no .txt settings of its own: the keys the setup makes
    # for them go again with the uninstall.
    status, out = wine.run("reg", "delete", TXT_KEY, "/f")
    if status != 0:
        raise Failure(f"reg delete {TXT_KEY}: {out}")
    txt_before = wine.registry(TXT_KEY)
    elsewhere = Setup(wine, setup_path, program, install=r"C:\绿色软件\Pelloran", english=True)
    elsewhere.run_setup(elsewhere.install)
    elsewhere.check_installed()
    elsewhere.run_setup()
    elsewhere.check_installed()
    expect([(f"no {setup.install_dir}", not setup.install_dir.exists())])
    elsewhere.uninstall(txt_before, kept)

def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    setup_path, program, probe, hold_file = (Path(arg).resolve() for arg in sys.argv[1:])
    shared.require("wine", "winepath", "xdotool", "xclip")
    shared.require_wine_session("DISPLAY")
    if not setup_path.is_file():
        shared.skip(f"{setup_path.name} has not been made: run scripts/package-windows")
    with (tempfile.TemporaryDirectory(prefix="wine-setup-test-") as temporary,
          shared.wine_environments() as (desktop_env, wine_env)):
        # Wine's menu builder would copy the Start-menu shortcut into the host's own menus.
        wine_env["WINEDLLOVERRIDES"] = ",".join(
            filter(None, [wine_env.get("WINEDLLOVERRIDES"), "winemenubuilder.exe="]))
        desktop = e2e.Desktop(desktop_env, wine_env, str(probe),
                              os.environ.get("PELLORAN_E2E_SCREENSHOTS"))
        wine = Wine(wine_env)
        try:
            # The prefix's Downloads and Documents link to the host's home folder: the lists the
            # program writes there stay in the prefix.
            with shared.own_user_folders(wine.unix_path(wine.variable("USERPROFILE"))):
                scenario(wine, desktop, str(setup_path), program, str(hold_file),
                         Path(temporary))
        except Failure as failure:
            print(f"FAILED: {failure}", flush=True)
            return 1
    print("PASSED: while Pelloran ran, the setup program and the uninstaller changed nothing, "
          "silently (status 2) or through their pages (取消), and with it closed 重试 upgraded "
          "and uninstalled; installed silently for the user with its files, shortcut and registry values "
          "word for word, the shortcut starting in the Downloads folder; started as the "
          "shortcut starts it, a pasted list's files went to Downloads, none beside the "
          "program; opened a list through its \"Open with\" command and generated beside "
          "it; over a held program file the silent setup ended with status 3 and changed "
          "nothing; installed again over a damaged install and found it whole; with Downloads "
          "moved the shortcut starts where it went, without it in Documents; the quiet uninstall left nothing of it, the "
          "user's .txt settings as they were and the user's list files; installed through its "
          "pages, the program its last page started wrote into Downloads after the first "
          "session's files; "
          "installed in English into a folder of the user's choosing, upgraded there and "
          "removed with the .txt keys it made",
          flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
