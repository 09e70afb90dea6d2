# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the end-to-end tests share to drive a program on a virtual X display as a user would:
the display, xdotool, the clipboard, files dragged from another program, waiting, skipping where
the tools are missing, stopping what they started, and the bytes a list file must hold.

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
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
from pathlib import Path

SKIP = 77
# Where each tool comes from on Debian, for the reason of a skip.
PACKAGES = {"Xvfb": "xvfb", "xdotool": "xdotool", "xclip": "xclip", "wine": "wine",
            "import": "imagemagick", "dbus-run-session": "dbus-daemon"}
CODE_PAGE = "cp936"


def _from_build(setting):
    """A setting the build gives the tests in their environment: ctest to each test added with
    pelloran_set_test_environment, scripts/test-package from the package it installs."""
    value = os.environ.get(setting, "")
    if not value:
        print(f"{setting} is not set: the build sets it for the tests it adds", file=sys.stderr)
    return value


# The program's name and version, as the build has them.
SOFT_NAME = _from_build("PELLORAN_SOFT_NAME")
VERSION = _from_build("PELLORAN_VERSION")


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

def run_probe(probe, what, wine_env, *more):
    """What tests/winui/WindowProbe.cpp reads of the Windows program's windows under Wine, as
    JSON: "main" (the main window's controls), "boxes" (its message boxes, or with a title
    after it another program's) or "close"."""
    # Its answer goes through a file, not a pipe: a Wine process it starts (the desktop) would
    # hold a pipe open long after the probe has ended.
    with tempfile.TemporaryFile() as answer:
        try:
            subprocess.run(["wine", probe, what, *more], env=wine_env, stdin=subprocess.DEVNULL,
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

    def choose_in_dialog(self, dialog, path):
        """Types the path into the open dialog and presses Return until the dialog closes."""
        self.type(str(path), window=dialog)
        self.keys("Return", window=dialog)
        try:
            wait_for("the dialog to close",
                     lambda: dialog not in self.visible_windows("."), timeout=2)
        except Failure:
            # The first Return may only have closed the list of the name's completions.
            self.keys("Return", window=dialog)
            wait_for("the dialog to close", lambda: dialog not in self.visible_windows("."))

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

    def drag_files(self, paths, x, y, window=None):
        """Files dragged from another program to a point on the screen or inside a window and
        dropped there once accepted; the FileDrag returned goes on until stopped."""
        drag = FileDrag(self.env, paths, x, y, window)
        drag.start()
        return drag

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


# A drag of files from another program, by the XDND protocol (version 5) as a file manager does
# it; xdotool cannot be a drag source. Over libX11 through ctypes, so it needs nothing Python
# lacks (the tests may run under any Python 3).
_CLIENT_MESSAGE, _SELECTION_REQUEST, _SELECTION_NOTIFY, _PROPERTY_NOTIFY = 33, 30, 31, 28
_PROPERTY_CHANGE_MASK = 1 << 22
_XDND_VERSION = 5


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class _SelectionRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("owner", ctypes.c_ulong), ("requestor", ctypes.c_ulong),
                ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong),
                ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class _SelectionNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
                ("time", ctypes.c_ulong)]


class _PropertyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("atom", ctypes.c_ulong),
                ("time", ctypes.c_ulong), ("state", ctypes.c_int)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", _ClientMessage),
                ("request", _SelectionRequest), ("notify", _SelectionNotify),
                ("property", _PropertyEvent), ("pad", ctypes.c_long * 24)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# Xlib's default handler ends the process on an error, as for a target window that has gone.
_ignore_x_errors = _ERROR_HANDLER(lambda display, error: 0)
_libx11 = None


def _x11():
    """libX11 with the signatures the drag uses; None where it is not installed."""
    global _libx11
    if _libx11 is None:
        name = ctypes.util.find_library("X11") or "libX11.so.6"
        try:
            x = ctypes.CDLL(name)
        except OSError:
            return None
        ulong, long_, int_, vp = ctypes.c_ulong, ctypes.c_long, ctypes.c_int, ctypes.c_void_p
        for function, result, arguments in [
                ("XOpenDisplay", vp, [ctypes.c_char_p]),
                ("XCloseDisplay", int_, [vp]),
                ("XDefaultRootWindow", ulong, [vp]),
                ("XInternAtom", ulong, [vp, ctypes.c_char_p, int_]),
                ("XCreateSimpleWindow", ulong,
                 [vp, ulong, int_, int_, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ulong,
                  ulong]),
                ("XDestroyWindow", int_, [vp, ulong]),
                ("XSelectInput", int_, [vp, ulong, long_]),
                ("XChangeProperty", int_,
                 [vp, ulong, ulong, ulong, int_, int_, ctypes.c_char_p, int_]),
                ("XGetWindowProperty", int_,
                 [vp, ulong, ulong, long_, long_, int_, ulong, ctypes.POINTER(ulong),
                  ctypes.POINTER(int_), ctypes.POINTER(ulong), ctypes.POINTER(ulong),
                  ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte))]),
                ("XFree", int_, [vp]),
                ("XSetSelectionOwner", int_, [vp, ulong, ulong, ulong]),
                ("XGetSelectionOwner", ulong, [vp, ulong]),
                ("XTranslateCoordinates", int_,
                 [vp, ulong, ulong, int_, int_, ctypes.POINTER(int_), ctypes.POINTER(int_),
                  ctypes.POINTER(ulong)]),
                ("XSendEvent", int_, [vp, ulong, int_, long_, ctypes.POINTER(_Event)]),
                ("XPending", int_, [vp]),
                ("XNextEvent", int_, [vp, ctypes.POINTER(_Event)]),
                ("XConnectionNumber", int_, [vp]),
                ("XFlush", int_, [vp]),
                ("XSetErrorHandler", vp, [_ERROR_HANDLER])]:
            getattr(x, function).restype = result
            getattr(x, function).argtypes = arguments
        x.XSetErrorHandler(_ignore_x_errors)
        _libx11 = x
    return _libx11


def require_file_drags():
    """Skips the test unless libX11 is there for the drag source."""
    if _x11() is None:
        skip("libX11 not found for the drag source (Debian package: libx11-6)")


def file_uri_list(paths):
    """text/uri-list as a file manager offers it: file:// addresses of the paths' bytes,
    percent-encoded, each line ended by CR LF."""
    return b"".join(b"file://" + urllib.parse.quote(os.fsencode(path), safe="/").encode()
                    + b"\r\n" for path in paths)


class FileDrag(threading.Thread):
    """Files dragged from another program and dropped at a point of a window (or of the screen):
    owns XdndSelection, finds the XdndAware top-level window under the point, sends XdndEnter
    (text/uri-list), XdndPosition (XdndActionCopy) and, once XdndStatus accepts, XdndDrop;
    answers every request for the selection until XdndFinished. Runs beside the test, since the
    program asks for the files during the drop and may open a box before it finishes."""

    def __init__(self, env, paths, x, y, window=None):
        super().__init__(daemon=True)
        self.display_name = env["DISPLAY"].encode()
        self.uris = file_uri_list(paths)
        self.point = (x, y)
        self.window = window
        self.accepted = None  # as XdndStatus said
        self.finished_accepted = None  # as XdndFinished said
        self.error = None
        self.status_seen = threading.Event()
        self.finished = threading.Event()
        self.stopping = threading.Event()

    def wait_accepted(self, timeout=15):
        """Whether the window accepted the drag over the point."""
        if not self.status_seen.wait(timeout) and self.error is None:
            raise Failure(f"no XdndStatus within {timeout} s")
        if self.error:
            raise Failure(self.error)
        return self.accepted

    def wait_finished(self, timeout=15):
        """Whether the window said, in XdndFinished, that it took the drop."""
        if not self.finished.wait(timeout) and self.error is None:
            raise Failure(f"no XdndFinished within {timeout} s of the drop")
        if self.error:
            raise Failure(self.error)
        return self.finished_accepted

    def stop(self):
        self.stopping.set()
        self.join(timeout=10)

    def run(self):
        x = _x11()
        display = x.XOpenDisplay(self.display_name)
        if not display:
            self.error = f"cannot open the display {self.display_name.decode()}"
            self.status_seen.set()
            self.finished.set()
            return
        try:
            self._drag(x, display)
        except Failure as failure:
            self.error = str(failure)
        except Exception as error:  # shown to the test, which waits on this thread
            self.error = f"the drag source failed: {error!r}"
        finally:
            self.status_seen.set()
            self.finished.set()
            x.XCloseDisplay(display)

    def _drag(self, x, display):
        atom = {name: x.XInternAtom(display, name.encode(), 0) for name in (
            "XdndAware", "XdndProxy", "XdndSelection", "XdndEnter", "XdndPosition",
            "XdndStatus", "XdndLeave", "XdndDrop", "XdndFinished", "XdndActionCopy",
            "text/uri-list", "TARGETS", "ATOM", "WM_NAME")}
        root = x.XDefaultRootWindow(display)
        source = x.XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0)
        x.XSelectInput(display, source, _PROPERTY_CHANGE_MASK)
        # A timestamp from the server, as the press that starts a drag would give.
        x.XChangeProperty(display, source, atom["WM_NAME"], atom["WM_NAME"], 8, 0,
                          b"pelloran drag source", 20)
        event = self._next(x, display, atom, lambda e: e.type == _PROPERTY_NOTIFY,
                           "the drag source's own property change")
        time_ = event.property.time
        x.XSetSelectionOwner(display, atom["XdndSelection"], source, time_)
        if x.XGetSelectionOwner(display, atom["XdndSelection"]) != source:
            raise Failure("the drag source could not own XdndSelection")
        target, version, (root_x, root_y) = self._drop_window(x, display, root, atom)

        def send(message, *data):
            self._send(x, display, target, atom[message], [source, *data])

        send("XdndEnter", min(version, _XDND_VERSION) << 24, atom["text/uri-list"], 0, 0)
        send("XdndPosition", 0, (root_x << 16) | root_y, time_, atom["XdndActionCopy"])
        status = self._next(x, display, atom, lambda e: self._message(e, atom, "XdndStatus"),
                            "XdndStatus")
        self.accepted = bool(status.client.l[1] & 1)
        self.status_seen.set()
        if not self.accepted:
            send("XdndLeave", 0, 0, 0, 0)
            x.XFlush(display)
            return
        send("XdndDrop", 0, time_, 0, 0)
        finished = self._next(x, display, atom,
                              lambda e: self._message(e, atom, "XdndFinished"),
                              "XdndFinished", timeout=None)
        self.finished_accepted = bool(finished.client.l[1] & 1)
        x.XDestroyWindow(display, source)
        x.XFlush(display)

    def _drop_window(self, x, display, root, atom):
        """The top-level window that takes drops under the point, its XDND version and the
        point on the screen."""
        point_x, point_y = ctypes.c_int(), ctypes.c_int()
        child = ctypes.c_ulong()
        x.XTranslateCoordinates(display, self.window or root, root, *self.point,
                                ctypes.byref(point_x), ctypes.byref(point_y), ctypes.byref(child))
        window = root
        while True:
            inner_x, inner_y = ctypes.c_int(), ctypes.c_int()
            if not x.XTranslateCoordinates(display, root, window, point_x.value, point_y.value,
                                           ctypes.byref(inner_x), ctypes.byref(inner_y),
                                           ctypes.byref(child)) or not child.value:
                raise Failure(f"no window that takes drops at {point_x.value},{point_y.value}")
            window = child.value
            aware = self._property(x, display, window, atom["XdndAware"])
            if aware:
                proxy = self._property(x, display, window, atom["XdndProxy"])
                return (proxy[0] if proxy else window), aware[0], (point_x.value, point_y.value)

    @staticmethod
    def _property(x, display, window, name):
        """A 32-bit property's values, or []."""
        actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
        count, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.POINTER(ctypes.c_ubyte)()
        if x.XGetWindowProperty(display, window, name, 0, 16, 0, 0, ctypes.byref(actual_type),
                                ctypes.byref(actual_format), ctypes.byref(count),
                                ctypes.byref(after), ctypes.byref(data)) != 0:
            return []
        try:
            if actual_format.value != 32 or not data:
                return []
            return list(ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[:count.value])
        finally:
            if data:
                x.XFree(data)

    @staticmethod
    def _send(x, display, window, message_type, data):
        event = _Event()
        event.client.type = _CLIENT_MESSAGE
        event.client.window = window
        event.client.message_type = message_type
        event.client.format = 32
        for i, value in enumerate(data):
            event.client.l[i] = value
        x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
        x.XFlush(display)

    @staticmethod
    def _message(event, atom, name):
        return event.type == _CLIENT_MESSAGE and event.client.message_type == atom[name]

    def _next(self, x, display, atom, wanted, what, timeout=15):
        """The next event `wanted` takes, answering requests for the files meanwhile. With no
        timeout it waits until stopped."""
        deadline = None if timeout is None else time.monotonic() + timeout
        connection = x.XConnectionNumber(display)
        event = _Event()
        while True:
            while x.XPending(display):
                x.XNextEvent(display, ctypes.byref(event))
                if event.type == _SELECTION_REQUEST:
                    self._answer(x, display, atom, event.request)
                elif wanted(event):
                    return event
            if self.stopping.is_set():
                raise Failure(f"stopped before {what}")
            if deadline is not None and time.monotonic() > deadline:
                raise Failure(f"no {what} within {timeout} s")
            select.select([connection], [], [], 0.05)

    def _answer(self, x, display, atom, request):
        """Hands the window the files as text/uri-list (or the list of targets)."""
        target = request.target
        # A requestor of before ICCCM 2 names no property: the target is the property then.
        into = request.property or target
        if request.selection != atom["XdndSelection"]:
            into = 0
        elif target == atom["text/uri-list"]:
            x.XChangeProperty(display, request.requestor, into, target, 8, 0, self.uris,
                              len(self.uris))
        elif target == atom["TARGETS"]:
            targets = (ctypes.c_ulong * 2)(atom["TARGETS"], atom["text/uri-list"])
            x.XChangeProperty(display, request.requestor, into, atom["ATOM"], 32, 0,
                              ctypes.cast(targets, ctypes.c_char_p), 2)
        else:
            into = 0
        reply = _Event()
        reply.notify.type = _SELECTION_NOTIFY
        reply.notify.requestor = request.requestor
        reply.notify.selection = request.selection
        reply.notify.target = target
        reply.notify.property = into
        reply.notify.time = request.time
        x.XSendEvent(display, request.requestor, 0, 0, ctypes.byref(reply))
        x.XFlush(display)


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


# The strings a Shell Link (.lnk) file may hold after its header, target and link info, in the
# order they are stored, each with the bit of the header's LinkFlags that says it is there.
LINK_STRINGS = (("name", 0x04), ("relative_path", 0x08), ("working_dir", 0x10),
                ("arguments", 0x20), ("icon_location", 0x40))


def shell_link(data, code_page=CODE_PAGE):
    """What a Windows shortcut (.lnk) says, from its bytes in the Shell Link Binary File
    Format: its target ("target", the link info's local path) and each string it holds
    ("working_dir", "arguments", ... as LINK_STRINGS names them); a field it lacks is None.
    Text the link stores in the system code page is read in code_page."""
    def number(offset, size):
        if offset + size > len(data):
            raise Failure(f"the shortcut ends at byte {len(data)}, inside a field at {offset}")
        return int.from_bytes(data[offset:offset + size], "little")

    def c_string(offset, wide):
        if wide:
            end = offset
            while end + 1 < len(data) and data[end:end + 2] != b"\0\0":
                end += 2
            return data[offset:end].decode("utf-16-le")
        end = data.index(b"\0", offset)
        return data[offset:end].decode(code_page)

    if number(0, 4) != 0x4C or data[4:20] != bytes.fromhex("0114020000000000c000000000000046"):
        raise Failure("not a shortcut: its header is not a Shell Link header")
    flags = number(0x14, 4)
    at = 0x4C
    if flags & 0x01:  # HasLinkTargetIDList
        at += 2 + number(at, 2)
    found = {"target": None}
    if flags & 0x02:  # HasLinkInfo
        info_flags, header_size = number(at + 8, 4), number(at + 4, 4)
        if info_flags & 0x01:  # VolumeIDAndLocalBasePath
            wide = header_size >= 0x24
            base = c_string(at + number(at + (0x1C if wide else 0x10), 4), wide)
            suffix = c_string(at + number(at + (0x20 if wide else 0x18), 4), wide)
            found["target"] = base + suffix
        at += number(at, 4)
    unicode = flags & 0x80  # IsUnicode
    for name, bit in LINK_STRINGS:
        found[name] = None
        if flags & bit:
            count = number(at, 2)
            size = count * 2 if unicode else count
            text = data[at + 2:at + 2 + size]
            if len(text) != size:
                raise Failure(f"the shortcut ends inside its {name}")
            # Wine's writer counts the NUL that ends each string; the format has none.
            found[name] = text.decode("utf-16-le" if unicode else code_page).rstrip("\0")
            at += 2 + size
    return found


@contextlib.contextmanager
def own_user_folders(profile, names=("Downloads", "Documents")):
    """Wine links a new prefix's user folders (Downloads, Documents, ...) to the host's home
    folder. For the length of the block each named folder of the profile (a Unix path) that is
    such a link is a real, empty folder of the prefix instead, so that what a program writes
    there stays in the prefix; after it, the links are as they were. Yields the folders."""
    profile = Path(profile)
    links = {}
    try:
        for name in names:
            folder = profile / name
            if folder.is_symlink():
                links[folder] = os.readlink(folder)
                folder.unlink()
            folder.mkdir(exist_ok=True)
        yield [profile / name for name in names]
    finally:
        for folder, target in links.items():
            # Only what the block made is taken away: never through a link.
            if folder.is_dir() and not folder.is_symlink():
                shutil.rmtree(folder)
            if not folder.exists() and not folder.is_symlink():
                os.symlink(target, folder)
