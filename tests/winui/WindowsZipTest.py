#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the portable zips scripts/package-windows makes, as Windows' own unpacker would: each
holds the program of its architecture byte for byte, both licences with CR LF and the two guides,
in a fixed order and with one date; the guides are UTF-8 with a byte-order mark and CR LF, name
the version and the architecture, and 说明.txt's name is flagged as UTF-8.

Usage: WindowsZipTest.py VERSION X64_ZIP X64_EXE X86_ZIP X86_EXE
Exits 77 (skipped) where the zips have not been made; under CI=true that fails.
"""

import struct
import sys
import zipfile
from pathlib import Path

sys.dont_write_bytecode = True  # the test run leaves the checkout as it found it
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
import desktop as shared  # noqa: E402  (skips)

SOURCE = Path(__file__).resolve().parent.parent.parent
ORDER = ["pelloran.exe", "LICENSE.txt", "LICENSE-Scintilla.txt", "README.txt", "说明.txt"]
MACHINES = {"x64": 0x8664, "x86": 0x14C}
UTF8_NAME = 0x800


def machine(exe):
    header = struct.unpack_from("<I", exe, 0x3C)[0]
    if exe[:2] != b"MZ" or exe[header:header + 4] != b"PE\0\0":
        return None
    return struct.unpack_from("<H", exe, header + 4)[0]


def crlf_only(data):
    """Each line end is CR LF, and there is more than one line."""
    bare = data.replace(b"\r\n", b"")
    return b"\r\n" in data and b"\n" not in bare and b"\r" not in bare


def problems_of(version, arch, zip_path, exe_path):
    problems = []
    with zipfile.ZipFile(zip_path) as archive:
        entries = archive.infolist()
        names = [entry.filename for entry in entries]
        if names != ORDER:
            return [f"{zip_path.name} holds {names}, not {ORDER}"]
        if archive.testzip() is not None:
            problems.append(f"{zip_path.name}: {archive.testzip()} is damaged")
        if len({entry.date_time for entry in entries}) != 1:
            problems.append(f"{zip_path.name}: the entries have different dates")
        for entry in entries:
            flagged = bool(entry.flag_bits & UTF8_NAME)
            if flagged != (not entry.filename.isascii()):
                problems.append(f"{zip_path.name}: {entry.filename}'s UTF-8 flag is {flagged}")
        exe = archive.read("pelloran.exe")
        if exe != exe_path.read_bytes():
            problems.append(f"{zip_path.name}: pelloran.exe is not {exe_path}")
        if machine(exe) != MACHINES[arch]:
            found = "no PE file" if machine(exe) is None else f"machine {machine(exe):#x}"
            problems.append(f"{zip_path.name}: pelloran.exe is {found}")
        licence = archive.read("LICENSE.txt")
        if licence.replace(b"\r\n", b"\n") != (SOURCE / "LICENSE").read_bytes():
            problems.append(f"{zip_path.name}: LICENSE.txt is not the licence")
        if b"Neil Hodgson" not in archive.read("LICENSE-Scintilla.txt"):
            problems.append(f"{zip_path.name}: LICENSE-Scintilla.txt is not Scintilla's licence")
        for name in ("LICENSE.txt", "LICENSE-Scintilla.txt"):
            if not crlf_only(archive.read(name)):
                problems.append(f"{zip_path.name}: {name} has a line end other than CR LF")
        for guide, heading in (("README.txt", f"Pelloran {version} for Windows ({arch})"),
                               ("说明.txt", f"Pelloran {version} Windows 版（{arch}）")):
            data = archive.read(guide)
            text = data[3:].decode("utf-8")
            lines = text.split("\r\n")
            if not data.startswith(b"\xef\xbb\xbf"):
                problems.append(f"{zip_path.name}: {guide} has no byte-order mark")
            if "\n" in text.replace("\r\n", "") or "\r" in text.replace("\r\n", ""):
                problems.append(f"{zip_path.name}: {guide} has a line end other than CR LF")
            if lines[0] != heading or lines[-1] != "":
                problems.append(f"{zip_path.name}: {guide} begins {lines[0]!r}, "
                                f"not {heading!r}, or does not end its last line")
            if "@" in text or "SPDX" in text:
                problems.append(f"{zip_path.name}: {guide} keeps a placeholder or the header")
    return problems


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    version = sys.argv[1]
    pairs = {"x64": (Path(sys.argv[2]), Path(sys.argv[3])),
             "x86": (Path(sys.argv[4]), Path(sys.argv[5]))}
    missing = [str(path) for pair in pairs.values() for path in pair if not path.is_file()]
    if missing:
        shared.skip(f"not made: {', '.join(missing)} (run scripts/build-windows and "
                    "scripts/package-windows)")
    problems = []
    for arch, (zip_path, exe_path) in pairs.items():
        problems += problems_of(version, arch, zip_path, exe_path)
    if problems:
        print("FAILED: " + "; ".join(problems), flush=True)
        return 1
    print("PASSED: both zips hold their program byte for byte, the licences with CR LF and the "
          "guides in UTF-8 with a byte-order mark and CR LF, in a fixed order with one date", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
