# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the end-to-end tests share to drive a program on a virtual X display as a user would:
the display, xdotool, the clipboard, waiting, skipping where the tools are missing, stopping what
they started, and the bytes a list file must hold.

A test that cannot run here exits 77 (ctest's skip) with the reason, and adds the reason to the
file PELLORAN_SKIP_LOG names, where scripts/test collects them. Under CI=true it fails instead:
there a test that cannot run is a broken machine, not a pass.
"""

import contextlib
import ctypes
import ctypes.util
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
from pathlib import Path

SKIP = 77
# Where each tool comes from on Debian, for the reason of a skip.
PACKAGES = {"Xvfb": "xvfb", "xdotool": "xdotool", "xclip": "xclip", "wine": "wine",
            "import": "imagemagick"}
CODE_PAGE = "cp936"


class Failure(Exception):
    """The program did not do what the test checked or waited for."""


def in_ci():
    return os.environ.get("CI", "").lower() in ("true", "1")


def skip(reason):
    """Ends the test as skipped, or as failed under CI=true."""
    test = Path(sys.argv[0]).stem
    if in_ci():
        print(f"FAILED: {test} cannot run here, and under CI=true that fails: {reason}",
              flush=True)
        sys.exit(1)
    print(f"SKIPPED: {reason}", flush=True)
    log = os.environ.get("PELLORAN_SKIP_LOG")
    if log:
        # One line a skip, short enough to read in a list; the test's output has the rest.
        line = " ".join(reason.split()) or "no reason given"
        if len(line) > 200:
            line = line[:199] + "…"
        with open(log, "a", encoding="utf-8") as skips:
            skips.write(f"{test}: {line}\n")
    sys.exit(SKIP)


def require(*tools):
    """Skips the test unless every tool is on the PATH."""
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        packages = ", ".join(PACKAGES.get(tool, tool) for tool in missing)
        skip(f"{', '.join(missing)} not installed (Debian packages: {packages})")


def wait_for(what, probe, timeout=15.0):
    """Polls probe() until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(0.05)


def expect(checks):
    """Raises Failure naming each check, given as (what, held), that did not hold."""
    failed = [name for name, ok in checks if not ok]
    if failed:
        raise Failure("not kept: " + "; ".join(failed))


def exit_status(app, after, timeout=30):
    """The program's exit status, once it has ended within `timeout` seconds of `after`."""
    try:
        return app.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Failure(f"the program did not end within {timeout} s of {after}")


def stop(*processes, timeout=5):
    """Ends the processes the test started, the last started first, and reaps them."""
    for process in reversed(processes):
        if process is None or process.poll() is not None:
            continue
        process.terminate()
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

def run_probe(probe, what, wine_env):
    """What tests/winui/WindowProbe.cpp reads of the Windows program's windows under Wine, as
    JSON: "main" (the main window's controls), "boxes" (its message boxes) or "close"."""
    # Its answer goes through a file, not a pipe: a Wine process it starts (the desktop) would
    # hold a pipe open long after the probe has ended.
    with tempfile.TemporaryFile() as answer:
        try:
            subprocess.run(["wine", probe, what], env=wine_env, stdin=subprocess.DEVNULL,
                           stdout=answer, stderr=subprocess.DEVNULL, timeout=60)
        except subprocess.TimeoutExpired:
            raise Failure(f"the probe ({what}) did not answer within 60 s")
        answer.seek(0)
        text = answer.read()
    try:
        return json.loads(text.decode("utf-8"))
    except ValueError:
        raise Failure(f"the probe said {text!r}")


def check_probed_layout(state):
    """Every control of the Windows form where the form puts it at the window's display scale,
    within a pixel, and the client area the form's: the probe reads both the real place and, from
    the form's layout scaled, the designed one on the screen."""
    problems = []
    if state["client"][2:] != state["design_client"]:
        problems.append(f"client area {state['client'][2:]} is not {state['design_client']}")
    if state["missing"]:
        problems.append(f"no {', '.join(state['missing'])}")
    for control in (c for c in state["controls"] if "design" in c):
        rect, design = control["rect"], control["design"]
        near = all(abs(a - b) <= 1 for a, b in zip(rect, design))
        # A label grows to its caption in the font the system puts in place of 宋体.
        grown = (control["grows"] and all(abs(a - b) <= 1 for a, b in zip(rect[:2], design[:2]))
                 and rect[2] >= design[2] - 1 and rect[3] >= design[3] - 1)
        if not near and not grown:
            problems.append(f"{control['id']} at {rect}, not {design}")
        if control["hidden"] and control["shown"]:
            problems.append(f"{control['id']} is shown")
    if problems:
        raise Failure("; ".join(problems))


@contextlib.contextmanager
def virtual_display(env):
    """Xvfb on a display number it picks itself, for the length of the block; yields ':N'.
    Where it cannot start, the test is skipped with what Xvfb itself said."""
    # Its messages go to a file: a pipe nobody reads during the test could fill and stall it.
    with tempfile.TemporaryFile() as errors:
        read_end, write_end = os.pipe()
        try:
            server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=errors, env=env)
        except OSError as error:
            os.close(read_end)
            skip(f"Xvfb cannot start: {error}")
        finally:
            os.close(write_end)

        def said():
            errors.seek(0)
            return errors.read().decode(errors="replace").strip() or "no message"

        try:
            number = b""
            deadline = time.monotonic() + 10
            os.set_blocking(read_end, False)
            while not number.endswith(b"\n"):
                if server.poll() is not None:
                    skip(f"Xvfb cannot start (status {server.returncode}): {said()}")
                if time.monotonic() > deadline:
                    skip(f"Xvfb did not report a display within 10 s: {said()}")
                try:
                    number += os.read(read_end, 16)
                except BlockingIOError:
                    time.sleep(0.05)
            yield ":" + number.decode().strip()
        finally:
            os.close(read_end)
            stop(server, timeout=10)


def require_wine_session(*also):
    """The Wine tests run in the session scripts/test-windows makes: its prefix and locale, and
    whatever else of it the test names (its display, for a test that cannot make its own)."""
    for setting in ("WINEPREFIX", "LOCPATH", *also):
        if not os.environ.get(setting):
            sys.exit(f"{setting} is not set: run this test through scripts/test-windows")


@contextlib.contextmanager
def wine_environments():
    """The environments of the desktop tools (C.UTF-8) and of the program under Wine (code page
    936 from its locale), both on the display of the Wine session, or on a virtual display of
    their own where the session has none. Yields (desktop_env, wine_env)."""
    base = {key: value for key, value in os.environ.items()
            if not key.startswith(("LC_", "LANG", "DISPLAY", "WAYLAND"))}
    desktop_env = dict(base, LC_ALL="C.UTF-8")
    # Wine's desktop belongs to the display its session started on: keep to that one.
    session_display = os.environ.get("DISPLAY")
    with (contextlib.nullcontext(session_display) if session_display
          else virtual_display(desktop_env)) as display:
        desktop_env["DISPLAY"] = display
        wine_env = dict(base, DISPLAY=display, LANG="zh_CN.UTF-8", LC_ALL="zh_CN.UTF-8",
                        WINEDEBUG="-all")
        yield desktop_env, wine_env


def centre(rect):
    """The middle of a rectangle given as left, top, width and height."""
    x, y, width, height = rect
    return x + width // 2, y + height // 2


class Desktop:
    """The virtual display and the tools that act on it: xdotool for the mouse and keys, xclip
    for the clipboard, ImageMagick (when installed) for its pixels."""

    def __init__(self, env, screenshots=None):
        self.env = env
        self.screenshots = screenshots
        self.shot = 0
        self.can_capture = shutil.which("import") is not None

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                                text=True, timeout=20)
        if check and result.returncode != 0:
            raise Failure(f"xdotool {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def visible_windows(self, title):
        """The visible windows whose title matches the regular expression."""
        out = self.xdotool("search", "--onlyvisible", "--name", title, check=False)
        return [int(line) for line in out.split()]

    def windows_titled(self, title):
        """The visible windows whose title is exactly `title`; xdotool's search cannot match a
        Chinese title, so each title is read on its own."""
        return [window for window in self.visible_windows("")
                if self.xdotool("getwindowname", str(window), check=False).strip() == title]

    def geometry(self, window):
        """X, Y, WIDTH and HEIGHT; empty for a window that has gone."""
        out = self.xdotool("getwindowgeometry", "--shell", str(window), check=False)
        return {key: int(value) for key, value in re.findall(r"(\w+)=(\d+)", out)}

    def move(self, x, y, window=None):
        """Moves the pointer, on the screen or inside a window."""
        inside = ["--window", str(window)] if window is not None else []
        self.xdotool("mousemove", *inside, str(x), str(y))

    def click(self, x, y, window=None, button=1):
        inside = ["--window", str(window)] if window is not None else []
        self.xdotool("mousemove", *inside, str(x), str(y), "click", str(button))

    def keys(self, *keys, window=None):
        """Presses the keys in the window given, or where the focus is."""
        if window is not None:
            self.xdotool("windowfocus", "--sync", str(window))
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text, window=None, delay=2):
        if window is not None:
            self.xdotool("windowfocus", "--sync", str(window))
        self.xdotool("type", "--delay", str(delay), text)

    def put_on_clipboard(self, path, first_line, selection="clipboard"):
        """Offers the file's text as the clipboard (or the primary selection) until the returned
        process is stopped, and waits until it begins with first_line."""
        server = subprocess.Popen(["xclip", "-quiet", "-selection", selection, "-i", str(path)],
                                  env=self.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            wait_for("the clipboard", lambda: subprocess.run(
                ["xclip", "-o", "-selection", selection], env=self.env, capture_output=True,
                timeout=10).stdout.startswith(first_line.encode()))
        except BaseException:
            stop(server)
            raise
        return server

    def capture(self, window="root"):
        """The window's pixels as (width, height, rgb bytes), or None without ImageMagick."""
        if not self.can_capture:
            return None
        result = subprocess.run(["import", "-window", str(window), "-depth", "8", "ppm:-"],
                                env=self.env, capture_output=True, timeout=20)
        if result.returncode != 0:
            return None
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", result.stdout)
        if not match:
            return None
        width, height = int(match.group(1)), int(match.group(2))
        return width, height, result.stdout[match.end():]

    def screenshot(self, step):
        """A picture of the whole screen in the folder PELLORAN_E2E_SCREENSHOTS named."""
        if not self.screenshots or not self.can_capture:
            return
        self.shot += 1
        path = Path(self.screenshots) / f"{self.shot:02d}-{step}.png"
        subprocess.run(["import", "-window", "root", str(path)], env=self.env, timeout=20)
        print(f"screenshot {path}", flush=True)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]


class _SelectionRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("owner", ctypes.c_ulong),
                ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
                ("time", ctypes.c_ulong)]


class _SelectionNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong),
                ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong),
                ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", _ClientMessage),
                ("request", _SelectionRequest), ("notify", _SelectionNotify),
                ("pad", ctypes.c_long * 24)]


_CLIENT_MESSAGE, _SELECTION_REQUEST, _SELECTION_NOTIFY = 33, 30, 31


def drop_files(env, target_window, x, y, paths, timeout=20.0):
    """Drops the files on the X window at root point (x, y), in their order, as a file manager
    does through the XDND protocol (text/uri-list); Wine hands such a drop to the window under
    the point as WM_DROPFILES. Returns whether the target took it."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
    xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 4 \
        + [ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    xlib.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                        ctypes.c_ulong]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.c_void_p]
    xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                     ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_char_p,
                                     ctypes.c_int]
    xlib.XPending.argtypes = [ctypes.c_void_p]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = xlib.XOpenDisplay(env["DISPLAY"].encode())
    if not display:
        raise Failure(f"cannot open the display {env['DISPLAY']}")

    def atom(name):
        return xlib.XInternAtom(display, name.encode(), 0)

    uri_list = atom("text/uri-list")
    source = xlib.XCreateSimpleWindow(display, xlib.XDefaultRootWindow(display), 0, 0, 1, 1, 0,
                                      0, 0)
    uris = "".join("file://" + urllib.parse.quote(str(Path(path).resolve())) + "\r\n"
                   for path in paths).encode()

    def send(message, *values):
        event = _Event()
        event.client.type = _CLIENT_MESSAGE
        event.client.window = target_window
        event.client.message_type = atom(message)
        event.client.format = 32
        for i, value in enumerate(values):
            event.client.l[i] = value
        xlib.XSendEvent(display, target_window, 0, 0, ctypes.byref(event))
        xlib.XFlush(display)

    def wait_for_message(message):
        wanted = atom(message)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            while xlib.XPending(display):
                event = _Event()
                xlib.XNextEvent(display, ctypes.byref(event))
                if event.type == _SELECTION_REQUEST:
                    request = event.request
                    xlib.XChangeProperty(display, request.requestor, request.property,
                                         request.target, 8, 0, uris, len(uris))
                    reply = _Event()
                    reply.notify.type = _SELECTION_NOTIFY
                    reply.notify.requestor = request.requestor
                    reply.notify.selection = request.selection
                    reply.notify.target = request.target
                    reply.notify.property = request.property
                    reply.notify.time = request.time
                    xlib.XSendEvent(display, request.requestor, 0, 0, ctypes.byref(reply))
                    xlib.XFlush(display)
                elif event.type == _CLIENT_MESSAGE and event.client.message_type == wanted:
                    return event.client
            time.sleep(0.02)
        return None

    try:
        xlib.XSetSelectionOwner(display, atom("XdndSelection"), source, 0)
        send("XdndEnter", source, 5 << 24, uri_list, 0, 0)
        send("XdndPosition", source, 0, (x << 16) | y, 0, atom("XdndActionCopy"))
        status = wait_for_message("XdndStatus")
        if status is None or not status.l[1] & 1:
            send("XdndLeave", source)
            return False
        send("XdndDrop", source, 0, 0)
        return wait_for_message("XdndFinished") is not None
    finally:
        xlib.XDestroyWindow(display, source)
        xlib.XCloseDisplay(display)


def list_bytes(lines):
    """A list file's bytes: code page 936, CR LF after every line, a character 936 lacks
    percent-encoded as its UTF-8 bytes."""
    out = bytearray()
    for line in lines:
        for character in line:
            try:
                # Windows' 936 and glibc's CP936 have the euro sign at 0x80; Python's lacks it.
                out += b"\x80" if character == "€" else character.encode(CODE_PAGE)
            except UnicodeEncodeError:
                out += "".join(f"%{byte:02X}" for byte in character.encode("utf-8")).encode()
        out += b"\r\n"
    return bytes(out)


def same_bytes(path, expected):
    """Whether the file holds exactly these bytes; where not, the first difference is printed."""
    actual = path.read_bytes() if path.is_file() else None
    if actual == expected:
        return True
    if actual is None:
        print(f"{path.name}: missing", flush=True)
        return False
    at = next((i for i, (a, b) in enumerate(zip(actual, expected)) if a != b),
              min(len(actual), len(expected)))
    print(f"{path.name}: {len(actual)} bytes, {len(expected)} expected; from byte {at}: "
          f"{actual[at:at + 40]!r} instead of {expected[at:at + 40]!r}", flush=True)
    return False


def folder_entries(folder):
    return sorted(entry.name for entry in Path(folder).iterdir())
