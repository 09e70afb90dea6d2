#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the Windows program under Wine at display scales of 100, 125, 150 and 200 % (96, 120,
144 and 192 dpi, set as Windows keeps it: LogPixels under HKCU\\Control Panel\\Desktop, which
each program reads as it starts) and checks, through the probe, that the window shows at that
scale with its client area the form's scaled and every control at the form's place scaled,
within a pixel; then closes it and expects exit status 0. The setting is put back as it was.

Usage: WindowsScaleTest.py PROGRAM PROBE
Run through scripts/test-windows, which sets up WINEPREFIX, LOCPATH and the display. Exits 77
(skipped) where Wine is missing; under CI=true that fails instead (tests/support/desktop.py).
PELLORAN_E2E_SCREENSHOTS names a folder for a screenshot at each scale (needs ImageMagick).
"""

import functools
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # the test run leaves the checkout as it found it
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
import desktop as shared  # noqa: E402  (waiting, skips, the probe and its layout check)
from desktop import Failure  # noqa: E402

MAIN_TITLE = shared.SOFT_NAME + shared.VERSION
SCALES = (96, 120, 144, 192)
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"

wait_for = functools.partial(shared.wait_for, timeout=30.0)


def wine(env, *args):
    return subprocess.run(["wine", *args], env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, errors="replace", timeout=60)


def log_pixels(env):
    """The LogPixels value set in the prefix, or None where there is none."""
    found = re.search(r"LogPixels\s+REG_DWORD\s+0x([0-9a-fA-F]+)",
                      wine(env, "reg", "query", DESKTOP_KEY, "/v", "LogPixels").stdout)
    return int(found.group(1), 16) if found else None


def set_log_pixels(env, dpi):
    if dpi is None:
        wine(env, "reg", "delete", DESKTOP_KEY, "/v", "LogPixels", "/f")
    elif wine(env, "reg", "add", DESKTOP_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
              str(dpi), "/f").returncode != 0:
        raise Failure(f"could not set LogPixels to {dpi}")


def at_scale(program, probe, env, work, dpi, desktop):
    set_log_pixels(env, dpi)
    app = subprocess.Popen(["wine", program], cwd=work, env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        def main():
            state = shared.run_probe(probe, "main", env)
            return state if state.get("title") == MAIN_TITLE else None
        # The first start in a fresh prefix reads the fonts, which takes a while.
        state = wait_for("the main window", main, timeout=120)
        if state["dpi"] != dpi:
            raise Failure(f"the window shows at {state['dpi']} dpi, not {dpi}")
        try:
            shared.check_probed_layout(state)
        except Failure as failure:
            raise Failure(f"at {dpi} dpi: {failure}")
        desktop.screenshot(f"{dpi}dpi")
        shared.run_probe(probe, "close", env)
        status = shared.exit_status(app, f"closing it at {dpi} dpi")
        if status != 0:
            raise Failure(f"at {dpi} dpi the program ended with status {status}")
    finally:
        shared.stop(app, timeout=10)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, probe = (os.path.abspath(arg) for arg in sys.argv[1:])
    shared.require("wine")
    shared.require_wine_session("DISPLAY")
    env = dict(os.environ, LANG="zh_CN.UTF-8", LC_ALL="zh_CN.UTF-8", WINEDEBUG="-all")
    # Only for the pictures: the tools stay in C.UTF-8.
    desktop = shared.Desktop(dict(os.environ, LC_ALL="C.UTF-8"),
                             os.environ.get("PELLORAN_E2E_SCREENSHOTS"))
    before = log_pixels(env)
    try:
        with tempfile.TemporaryDirectory(prefix="pelloran-wine-scale-") as work:
            for dpi in SCALES:
                at_scale(program, probe, env, work, dpi, desktop)
    except Failure as failure:
        print(f"FAILED: {failure}", flush=True)
        return 1
    finally:
        set_log_pixels(env, before)
    print("PASSED: at " + ", ".join(f"{dpi}" for dpi in SCALES) + " dpi the window showed at "
          "the scale, its client area and every control at the form's places scaled; it closed "
          "with status 0", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
