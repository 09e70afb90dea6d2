#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the benchmark's link lists into a folder:
ascii-1m.txt   1,000,000 ASCII links of 76 characters, CR LF (78 MB)
ascii-100k.txt, ascii-10k.txt   its first 100,000 and 10,000 lines
chinese-200k.txt   200,000 ed2k links with Chinese names, UTF-8 with a byte-order mark, CR LF
chinese-200k-nomark.txt   the same without the mark, as today's editors save it
chinese-200k-gbk.txt   the same in GBK, as older Windows programs save it
mixed-1m.txt   1,000,000 such links without a mark, the first half UTF-8 and the second GBK, as
               `cat a b` joins two lists: valid in neither as a whole, so read line by line
"""
import os
import sys


def ascii_link(n):
    token = (n * 2654435761) & 0xFFFFFFFFFFFFF
    return f"http://dl.example.com/files/2026/12/{n:07d}/part-{n % 1000:03d}.zip?token={token:013x}"


TITLES = ["某某电影", "纪录片集", "动画剧场", "综艺节目"]


def chinese_link(n):
    size = 700_000_000 + (n * 7919) % 900_000_000
    digest = f"{(n * 0x9E3779B97F4A7C15) & (2**128 - 1):032X}"
    title = TITLES[n % len(TITLES)]
    return f"ed2k://|file|[中文名称]{title}第{n + 1}集.HDTV.1080p.mkv|{size}|{digest}|/"


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "data"
    os.makedirs(folder, exist_ok=True)
    lines = [ascii_link(n).encode("ascii") + b"\r\n" for n in range(1_000_000)]
    write(os.path.join(folder, "ascii-1m.txt"), b"".join(lines))
    write(os.path.join(folder, "ascii-100k.txt"), b"".join(lines[:100_000]))
    write(os.path.join(folder, "ascii-10k.txt"), b"".join(lines[:10_000]))
    chinese = "".join(chinese_link(n) + "\r\n" for n in range(200_000))
    write(os.path.join(folder, "chinese-200k.txt"), b"\xef\xbb\xbf" + chinese.encode("utf-8"))
    write(os.path.join(folder, "chinese-200k-nomark.txt"), chinese.encode("utf-8"))
    write(os.path.join(folder, "chinese-200k-gbk.txt"), chinese.encode("gbk"))
    half = "".join(chinese_link(n) + "\r\n" for n in range(500_000))
    write(os.path.join(folder, "mixed-1m.txt"), half.encode("utf-8") + half.encode("gbk"))


if __name__ == "__main__":
    main()
