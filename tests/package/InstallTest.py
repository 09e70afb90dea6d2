#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Installs the Debian package with apt-get as a user would, checks what it put on the system,
runs the installed /usr/bin/pelloran on a 2,500-line list under Xvfb (StartWithFileTest.py: it
generates and compares 0-2.downlist byte for byte), then removes and purges the package and checks
that no file of it is left.

Usage: InstallTest.py PACKAGE.deb
Run by scripts/test-package. Exits 77 (skipped) with the reason where it cannot install: not
root, no apt-get, Pelloran already installed (it would be replaced and then removed), or a
dependency that cannot be downloaded; under CI=true that fails instead (tests/support/desktop.py).
"""

import os
import shutil
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # the test run leaves the checkout as it found it
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
from desktop import SKIP, SOFT_NAME, VERSION, Failure, skip  # noqa: E402

PACKAGE = "pelloran"
DESKTOP_ID = "com.example.Pelloran.desktop"
MIME_CACHE = Path("/usr/share/applications/mimeinfo.cache")
HERE = Path(__file__).resolve().parent
START_TEST = HERE.parent / "e2e" / "StartWithFileTest.py"
# Where an archive could not be reached: the machine's fault, not the package's.
UNREACHABLE = ("Failed to fetch", "Temporary failure resolving", "Could not resolve",
               "Unable to fetch some archives")


def run(*command, check=True, env=None):
    result = subprocess.run(command, capture_output=True, text=True, env=env, timeout=600)
    if check and result.returncode != 0:
        raise Failure(f"{' '.join(command)} ended with status {result.returncode}:\n"
                      f"{result.stdout}{result.stderr}")
    return result


def apt_get(*arguments, check=True):
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    # Waits for another apt or dpkg run instead of failing at once.
    return run("apt-get", "-o", "DPkg::Lock::Timeout=300", *arguments, check=check, env=env)


def package_status():
    result = run("dpkg-query", "-W", "-f=${Status}", PACKAGE, check=False)
    return result.stdout.strip() if result.returncode == 0 else "not known to dpkg"


def gone(status):
    return status == "not known to dpkg" or status.endswith("not-installed")


def contents(deb):
    """The package's files (and links) and its directories, as absolute paths."""
    files, folders = [], []
    for line in run("dpkg-deb", "-c", deb).stdout.splitlines():
        kind = line[0]
        name = line.split(None, 5)[5].split(" -> ")[0]
        path = Path("/" + name.lstrip("./")) if name not in ("./", ".") else None
        if path is None:
            continue
        (folders if kind == "d" else files).append(path)
    return files, folders


def mime_cache_offers_pelloran():
    if not MIME_CACHE.is_file():
        return None
    for line in MIME_CACHE.read_text(encoding="utf-8", errors="replace").splitlines():
        if line.startswith("text/plain="):
            return DESKTOP_ID in line.split("=", 1)[1].split(";")
    return False


def check_installed(files):
    failures = []
    status = package_status()
    if status != "install ok installed":
        failures.append(f"dpkg says '{status}' after the install")
    missing = [str(path) for path in files if not path.exists() and not path.is_symlink()]
    if missing:
        failures.append(f"files of the package missing: {missing}")
    program = Path("/usr/bin/pelloran")
    if not os.access(program, os.X_OK):
        failures.append(f"{program} is not an executable")
    # No display at all: the version must not need one.
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    version = run(str(program), "--version", check=False, env=env)
    if (version.returncode, version.stdout) != (0, f"{SOFT_NAME} {VERSION}\n"):
        failures.append(f"pelloran --version gave status {version.returncode}, "
                        f"{version.stdout!r} {version.stderr!r}")
    # The desktop's "Open with" list for text files comes from this cache, which the
    # desktop-file-utils trigger rebuilds when a package adds a desktop entry.
    if shutil.which("update-desktop-database"):
        if not mime_cache_offers_pelloran():
            failures.append(f"{MIME_CACHE} does not offer {DESKTOP_ID} for text/plain")
    return failures


def check_removed(files, folders, step):
    failures = []
    left = [str(path) for path in files if path.exists() or path.is_symlink()]
    if left:
        failures.append(f"after {step}, files of the package are left: {left}")
    # A folder only the package used, left empty, was not cleaned up.
    empty = [str(folder) for folder in folders
             if folder.is_dir() and not any(folder.iterdir())]
    if empty:
        failures.append(f"after {step}, empty folders of the package are left: {empty}")
    if shutil.which("update-desktop-database") and mime_cache_offers_pelloran():
        failures.append(f"after {step}, {MIME_CACHE} still offers {DESKTOP_ID}")
    return failures


def install(deb):
    simulated = apt_get("install", "--simulate", "-y", deb, check=False)
    if simulated.returncode != 0:
        # The package's dependencies cannot be met from Debian 12: a fault of the package.
        raise Failure(f"apt-get cannot install the package:\n{simulated.stdout}"
                      f"{simulated.stderr}")
    installed = apt_get("install", "-y", deb, check=False)
    if installed.returncode != 0:
        output = installed.stdout + installed.stderr
        if any(sign in output for sign in UNREACHABLE):
            skip(f"apt-get cannot download the package's dependencies:\n{output}")
        raise Failure(f"apt-get install ended with status {installed.returncode}:\n{output}")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    deb = str(Path(sys.argv[1]).resolve())
    if os.geteuid() != 0:
        skip("installing a package needs root; run scripts/test-package as root")
    for tool in ("apt-get", "dpkg", "dpkg-deb", "dpkg-query"):
        if shutil.which(tool) is None:
            skip(f"{tool} is not on this system")
    before = package_status()
    if not gone(before):
        skip(f"the package {PACKAGE} is on this system already ({before}); the test would "
             f"replace and then remove it. Remove it first: apt-get purge {PACKAGE}")

    files, folders = contents(deb)
    failures = []
    try:
        install(deb)
        print(f"installed {deb}", flush=True)
        failures += check_installed(files)
        started = subprocess.run([sys.executable, str(START_TEST), "/usr/bin/pelloran"],
                                 timeout=300)
        if started.returncode == SKIP:
            skip("the installed program could not be run on a virtual display (see above)")
        if started.returncode != 0:
            failures.append("/usr/bin/pelloran started with a file failed (see above)")

        apt_get("remove", "-y", PACKAGE)
        failures += check_removed(files, folders, "apt-get remove")
        # With no configuration files there is nothing left for a purge, and apt forgets the
        # package at once.
        if package_status().endswith("config-files"):
            apt_get("purge", "-y", PACKAGE)
        if not gone(package_status()):
            failures.append(f"dpkg still knows the package after its removal: "
                            f"'{package_status()}'")
        failures += check_removed(files, folders, "apt-get purge")
    except Failure as failure:
        failures.append(str(failure))
    finally:
        if not gone(package_status()):
            apt_get("purge", "-y", PACKAGE, check=False)

    if failures:
        for failure in failures:
            print(f"FAILED: {failure}", flush=True)
        return 1
    print(f"PASSED: installed with apt-get, ran /usr/bin/pelloran on a 2,500-line list, "
          f"removed and purged; none of its {len(files)} files left", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
