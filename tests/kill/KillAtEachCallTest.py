#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Kills a generation at each of its system calls, and checks what it leaves and that the next
run completes the list.

Over two list files another program wrote, a window generates a list and then, after more
links were appended, completes its last file in place and writes the next. strace kills the
process at the Nth call of each kind it makes (open, write, flush, close, rename, link, unlink),
for every N. After each kill every list file must hold whole bytes it held at some point (the
other program's, the first run's or the second's) or be absent, nothing but temporary files may
be beside them, and a program started anew must remove those and write the whole list after the
folder's last file.

Then the power cut: a 1,002-file list generated into an empty folder and over itself again, each
replaced file's data flushed before its rename and the folder after it.

  KillAtEachCallTest.py TOOL [--spread K]    K: try every Kth call of each kind (default 1)
  KillAtEachCallTest.py --stopping-seam TOOL.exe [--spread K]

The second form is for the Windows program under Wine, where strace would see Wine's calls and
not the program's: the program stops itself at each call of its file backend instead (the
calls are not told apart by kind there), and the power cut's order is left to the recorded
calls of the core's own suite.
"""
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile

CALLS = ["openat", "write", "fdatasync", "fsync", "close", "rename", "renameat2", "link",
         "unlink"]
TEMPORARY = re.compile(r"^\.(0|[1-9][0-9]*)\.downlist\.[0-9]+\.[0-9]+\.tmp$")
LIST_FILE = re.compile(r"^(0|[1-9][0-9]*)\.downlist$")
FIRST, MORE = 2500, 600


def links(count):
    return b"".join(b"http://example.com/%d\r\n" % i for i in range(count))


def files_of(folder):
    return {name: open(os.path.join(folder, name), "rb").read()
            for name in sorted(os.listdir(folder))}


def with_old_lists(folder):
    os.makedirs(folder)
    for n in range(2):
        with open(os.path.join(folder, f"{n}.downlist"), "wb") as out:
            out.write(b"http://old.example/%d\r\n" % n)


SEAM = False
STOPPED = 137  # the status the program stops itself with


def run(tool, folder, *arguments, strace=None):
    if SEAM:
        return subprocess.run(["wine", tool, *map(str, arguments)], cwd=folder,
                              capture_output=True)
    command = ([*strace, "--", tool] if strace else [tool]) + [str(a) for a in arguments]
    environment = dict(os.environ)
    if strace:
        # LeakSanitizer cannot work under ptrace; the sanitizer build is otherwise checked.
        environment["ASAN_OPTIONS"] = ":".join(
            filter(None, [environment.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    return subprocess.run(command, cwd=folder, capture_output=True, env=environment)


def calls_made(tool, folder):
    with_old_lists(folder)
    if SEAM:
        done = run(tool, folder, "--count-calls", "grow", FIRST, MORE)
        if done.returncode != 0:
            sys.exit(f"the uninjected run failed: {done.stderr.decode()}")
        return collections.Counter({"file backend": int(done.stdout.split()[-1])})
    log = os.path.join(os.path.dirname(folder), "calls.txt")
    done = run(tool, folder, "grow", FIRST, MORE,
               strace=["strace", "-f", "-qq", "-o", log, "-e", "trace=" + ",".join(CALLS)])
    if done.returncode != 0:
        sys.exit(f"the uninjected run failed: {done.stderr.decode()}")
    counts = collections.Counter()
    for line in open(log):
        found = re.match(r"^(?:\d+\s+)?(\w+)\(", line)
        if found:
            counts[found.group(1)] += 1
    return counts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--spread", type=int, default=1)
    parser.add_argument("--stopping-seam", action="store_true")
    options = parser.parse_args()
    global SEAM
    SEAM = options.stopping_seam
    tool = os.path.abspath(options.tool)
    failures = []
    with tempfile.TemporaryDirectory(prefix="pelloran-kill-") as root:
        # The bytes each list file may hold: the other program's, then the first run's, then the
        # second's, each from a run that was not killed.
        allowed = collections.defaultdict(set)
        for step, arguments in (("old", None), ("first", ("restart", FIRST)),
                                ("final", ("grow", FIRST, MORE))):
            folder = os.path.join(root, step)
            with_old_lists(folder)
            if arguments:
                done = run(tool, folder, *arguments)
                if done.returncode != 0:
                    sys.exit(f"{step}: {done.stderr.decode()}")
            for name, data in files_of(folder).items():
                allowed[name].add(data)
        final_names = set(files_of(os.path.join(root, "final")))

        counts = calls_made(tool, os.path.join(root, "counted"))
        points = killed = 0
        for call in counts:
            for n in range(1, counts[call] + 1, options.spread):
                points += 1
                folder = os.path.join(root, f"{call}-{n}".replace(" ", "-"))
                with_old_lists(folder)
                if SEAM:
                    done = run(tool, folder, "--stop-at", n, "grow", FIRST, MORE)
                else:
                    done = run(tool, folder, "grow", FIRST, MORE,
                               strace=["strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                       f"inject={call}:signal=KILL:when={n}"])
                where = f"killed at {call} #{n}"
                if done.returncode not in (-9, 128 + 9, STOPPED):
                    # strace passes the signal on as its own status.
                    failures.append(f"{where}: the run was not killed (status {done.returncode})")
                    continue
                killed += 1
                left = files_of(folder)
                for name, data in left.items():
                    if TEMPORARY.match(name):
                        continue
                    if not LIST_FILE.match(name) or name not in allowed:
                        failures.append(f"{where}: {name} should not be there")
                    elif data not in allowed[name]:
                        failures.append(f"{where}: {name} holds {len(data)} bytes that no run "
                                        "wrote whole")
                highest = max(int(LIST_FILE.match(name).group(1))
                              for name in left if LIST_FILE.match(name))
                done = run(tool, folder, "restart", FIRST + MORE)
                if done.returncode != 0:
                    failures.append(f"{where}: the next run failed: {done.stderr.decode()}")
                    continue
                after = files_of(folder)
                stale = [name for name in after if TEMPORARY.match(name)]
                if stale:
                    failures.append(f"{where}: the next run left {stale}")
                written = [after[f"{k}.downlist"] for k in range(highest + 1, highest + 5)
                           if f"{k}.downlist" in after]
                if b"".join(written) != links(FIRST + MORE) or len(written) != 4:
                    failures.append(f"{where}: the next run did not write the whole list after "
                                    f"{highest}.downlist")
        print(f"{points} kill points ({', '.join(f'{c} {counts[c]}' for c in counts if counts[c])}"
              f"), {killed} kills, {len(failures)} faults")
        if final_names - set(allowed):
            failures.append("the reference runs disagree")

        if SEAM:
            return finish(failures, points, killed, counts, options, None)
        # The power cut: the order of flushes and renames over a 1,002-file list written twice.
        folder = os.path.join(root, "again")
        os.makedirs(folder)
        log = os.path.join(root, "again.txt")
        lines = 1002 * 999
        done = run(tool, folder, "again", lines,
                   strace=["strace", "-f", "-qq", "-y", "-o", log, "-e",
                           "trace=fdatasync,fsync,rename,renameat,renameat2"])
        if done.returncode != 0:
            sys.exit(f"the 1,002-file run failed: {done.stderr.decode()}")
        replaced = checked = 0
        flushed = set()
        waiting_folder = None
        real_folder = os.path.realpath(folder)
        for line in open(log):
            sync = re.match(r'^(?:\d+\s+)?f(?:data)?sync\(\d+<(.*)>\)\s+=\s+0', line)
            if sync:
                path = sync.group(1)
                if path == real_folder:
                    waiting_folder = None
                    checked += 1
                else:
                    flushed.add(os.path.basename(path))
                continue
            moved = re.match(r'^(?:\d+\s+)?rename(?:at2?)?\((?:\w+,\s*)?"([^"]+)",\s*(?:\w+,\s*)?'
                             r'"([^"]+)"(.*)\)\s+=\s+0', line)
            if not moved:
                continue
            source, target, flags = moved.groups()
            if "RENAME_NOREPLACE" in flags:
                continue  # a new name: the first run's
            replaced += 1
            if waiting_folder is not None:
                failures.append(f"the folder was not flushed after {waiting_folder} replaced")
            if os.path.basename(source) not in flushed:
                failures.append(f"{target} was replaced before its data was flushed")
            waiting_folder = target
        if waiting_folder is not None:
            failures.append(f"the folder was not flushed after {waiting_folder} replaced")
        if replaced != 1002:
            failures.append(f"{replaced} files replaced of the 1,002")
        print(f"power cut: {replaced} files replaced, each flushed before its rename; the folder "
              f"flushed {checked} times after them")
    return finish(failures, points, killed, counts, options, replaced)


def finish(failures, points, killed, counts, options, replaced):
    """Records what was tried and prints the faults; the exit status."""
    spread = "each" if options.spread == 1 else f"every {options.spread}th"
    how = ("stopping itself at each call of its file backend, under Wine" if SEAM
           else "killed by strace")
    tool = "--stopping-seam build/windows/tests/kill/generate-runs.exe" if SEAM else \
        "build/tests/kill/generate-runs"
    record(f"a generation {how}, at {spread} of its calls, {points} in all ("
           f"{', '.join(f'{c} {counts[c]}' for c in counts if counts[c])}): over two list "
           f"files of another program's, {FIRST:,} links generated, {MORE} appended and "
           f"generated again (`tests/kill/KillAtEachCallTest.py {tool}`)",
           f"{killed} kills",
           "every list file whole, as before or after; the next start removes the temporary file "
           "and writes the whole list after the folder's last file",
           "none" if not failures else f"{len(failures)} faults")
    if replaced is not None:
        record("a power cut at any point of a 1,002-file run over its own files (the order of "
               "its flushes and renames, recorded by strace)",
               f"{replaced} files replaced",
               "each file's data on the disk before its rename, the folder's entry after it",
               "none" if replaced == 1002 and not failures else "see the test's output")
    for failure in failures[:40]:
        print("FAIL:", failure)
    return 1 if failures else 0


def record(tried, did, kept, lost):
    """A row of the reliability record, where the test run keeps one."""
    log = os.environ.get("PELLORAN_RELIABILITY_LOG")
    if log:
        os.makedirs(os.path.dirname(log), exist_ok=True)
        with open(log, "a", encoding="utf-8") as out:
            out.write("\t".join(["fault", tried, did, kept, lost, "0.0"]) + "\n")


if __name__ == "__main__":
    sys.exit(main())
