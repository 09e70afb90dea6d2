#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the window as a screen reader does, through its AT-SPI tree on a virtual X display:
the main window is a frame named by its caption; the two text boxes are text with the names and
descriptions of the form's table, and Memo1's list (imported from the command line) is read
through the Text interface; the hidden edits are not in the tree; 作者博客 is a link whose press
opens the blog through the desktop's opener, here a stand-in that writes the address down.

Usage: AccessibilityTreeTest.py PROGRAM
Runs itself in a D-Bus session of its own (dbus-run-session), where the accessibility bus is
started on demand. Exits 77 (skipped) where Xvfb, dbus-run-session, the accessibility bus or
pyatspi is missing; under CI=true that fails instead (tests/support/desktop.py).
"""

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # the test run leaves the checkout as it found it
SOURCE = Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(SOURCE / "tests" / "support"))
import desktop as shared  # noqa: E402  (the display, skips, waiting)
from desktop import Failure, expect, wait_for  # noqa: E402

IN_SESSION = "PELLORAN_IN_ACCESSIBILITY_SESSION"
BUS_LAUNCHER = Path("/usr/libexec/at-spi-bus-launcher")
LINES = ["http://example.com/a.zip", "ed2k://|file|第1集.mkv|1|ABCDEF|/", "magnet:?xt=urn:btih:1"]


def form_accessible_texts():
    """Memo1's and Memo2's (name, description) as the form's table gives them, read from its
    header: the strings are written there once, for both windows."""
    header = (SOURCE / "form" / "include" / "form" / "FormLayout.h").read_text(encoding="utf-8")
    table = re.search(r"kAccessibleTexts\[\]\s*=\s*\{(.*?)\n\};", header, re.S)
    if not table:
        raise Failure("no kAccessibleTexts table in FormLayout.h")
    literals = r'((?:\s*"(?:[^"\\]|\\.)*")+)'
    texts = {}
    for control, name, description in re.findall(r"\{\s*k(\w+)\s*," + literals + r"\s*,"
                                                  + literals + r"\s*\}", table.group(1)):
        texts[control] = tuple("".join(re.findall(r'"((?:[^"\\]|\\.)*)"', joined))
                               for joined in (name, description))
    if set(texts) != {"Memo1", "Memo2"}:
        raise Failure(f"the table names {sorted(texts)}, not Memo1 and Memo2")
    return texts


def in_own_session(program):
    """Runs this test again inside a D-Bus session of its own, and returns its status."""
    shared.require("Xvfb", "dbus-run-session")
    if not BUS_LAUNCHER.exists():
        shared.skip(f"{BUS_LAUNCHER} not installed (Debian package: at-spi2-core)")
    env = dict(os.environ, **{IN_SESSION: "1"})
    return subprocess.run(["dbus-run-session", "--", sys.executable, __file__, program],
                          env=env).returncode


def walk(node, depth=0):
    """(depth, node) for the node and everything below it in the tree."""
    yield depth, node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, depth + 1)


def describe(node):
    return f"[{node.getRoleName()}] {node.name!r}"


def has_text(node):
    return "Text" in node.get_interfaces()


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def check_tree(pyatspi, app, env, opened):
    """Returns what the tree does not show as it should."""
    texts = form_accessible_texts()
    title = shared.SOFT_NAME + shared.VERSION

    def application():
        registry = pyatspi.Registry.getDesktop(0)
        for index in range(registry.childCount):
            candidate = registry.getChildAtIndex(index)
            if candidate is not None and candidate.get_process_id() == app.pid:
                return candidate
        return None

    # The window is in the tree once the program has loaded the list into Memo1.
    def loaded():
        found = application()
        if found is None or found.childCount == 0:
            return None
        nodes = [node for _, node in walk(found)]
        filled = [n for n in nodes if n.getState().contains(pyatspi.STATE_EDITABLE)
                  and text_of(n) == "".join(line + "\r\n" for line in LINES)]
        return (found, nodes) if filled else None

    found, nodes = wait_for("the window's tree with the list in a box", loaded, timeout=30)
    # The tree as the test read it, for the log.
    print("\n".join("  " * depth + describe(node) for depth, node in walk(found)), flush=True)

    windows = [found.getChildAtIndex(i) for i in range(found.childCount)]
    frames = [w for w in windows if w.getRole() == pyatspi.ROLE_FRAME]
    editable = [n for n in nodes if n.getState().contains(pyatspi.STATE_EDITABLE)]
    by_name = {n.name: n for n in editable}
    memo1, memo2 = by_name.get(texts["Memo1"][0]), by_name.get(texts["Memo2"][0])
    links = [n for n in nodes if n.getRole() == pyatspi.ROLE_LINK and n.name == "作者博客"]
    problems = []
    expect_checks = [
        ("the main window is the one frame, named by its caption",
         len(windows) == 1 and len(frames) == 1 and frames[0].name == title),
        ("the only editable objects are the two boxes, named as the table names them (no hidden "
         "edit is in the tree)",
         len(editable) == 2 and memo1 is not None and memo2 is not None),
        ("no text in the tree is the version the hidden Edit_SoftVer holds",
         not any(text_of(n) == shared.VERSION for n in nodes if has_text(n))),
    ]
    for name, box in (("Memo1", memo1), ("Memo2", memo2)):
        if box is None:
            continue
        expect_checks += [
            (f"{name} is text", box.getRole() == pyatspi.ROLE_TEXT),
            (f"{name} has the table's description", box.description == texts[name][1]),
            (f"{name} is focusable and shown",
             box.getState().contains(pyatspi.STATE_FOCUSABLE)
             and box.getState().contains(pyatspi.STATE_SHOWING)),
        ]
    if memo1 is not None:
        read = text_of(memo1)
        expect_checks.append((f"Memo1's text reads as the imported list (read {read!r})",
                              read == "".join(line + "\r\n" for line in LINES)))
    if memo2 is not None:
        expect_checks.append(("Memo2's text reads empty", text_of(memo2) == ""))
    expect_checks.append(("作者博客 is one link, focusable",
                          len(links) == 1 and links[0].getState().contains(
                              pyatspi.STATE_FOCUSABLE)))
    try:
        expect(expect_checks)
    except Failure as failure:
        problems.append(str(failure))
    if len(links) != 1:
        return problems

    action = links[0].queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        return problems + [f"作者博客's actions are {names}, without Press"]
    action.doAction(names.index("Press"))
    address = f"http://{env['PELLORAN_BLOG_HOST']}/?qq={shared.SOFT_NAME}{shared.VERSION}"
    try:
        wait_for("the blog's address at the opener",
                 lambda: opened.exists() and opened.read_text().splitlines())
    except Failure as failure:
        return problems + [str(failure)]
    if opened.read_text().splitlines() != [address]:
        problems.append(f"pressing 作者博客 opened {opened.read_text().splitlines()}, "
                        f"not {address}")
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    if os.environ.get(IN_SESSION) != "1":
        return in_own_session(program)
    try:
        import pyatspi
    except ImportError as error:
        shared.skip(f"pyatspi cannot be imported by {sys.executable} ({error}; Debian package: "
                    "python3-pyatspi, for Debian's own python3)")
    with tempfile.TemporaryDirectory(prefix="pelloran-a11y-") as temporary:
        root = Path(temporary)
        runtime = root / "runtime"
        runtime.mkdir(mode=0o700)
        # The desktop's opener, found first on the PATH: it writes the address down.
        opener_folder = root / "bin"
        opener_folder.mkdir()
        opened = root / "opened.txt"
        opener = opener_folder / "xdg-open"
        opener.write_text(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{opened}"\n')
        opener.chmod(0o755)
        listed = root / "links.txt"
        listed.write_text("".join(line + "\n" for line in LINES), encoding="utf-8")
        env = {key: value for key, value in os.environ.items()
               if key not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SESSION_MANAGER")}
        env.update(XDG_RUNTIME_DIR=str(runtime), XDG_CONFIG_HOME=str(root / "config"),
                   LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb",
                   PATH=f"{opener_folder}{os.pathsep}{env.get('PATH', '')}",
                   # Qt shows its tree to the accessibility bus without a screen reader running.
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        with shared.virtual_display(env) as display:
            env["DISPLAY"] = display
            app = subprocess.Popen([program, str(listed)], cwd=root, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                problems = check_tree(pyatspi, app, env, opened)
            except Failure as failure:
                problems = [str(failure)]
            finally:
                shared.stop(app)
    for problem in problems:
        print(f"FAIL {problem}", flush=True)
    if not problems:
        print("PASS the window's accessibility tree", flush=True)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
