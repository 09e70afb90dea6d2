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
repeats-1m.txt   1,000,000 lines of ascii-1m's kind, CR LF (71 MB): one in ten repeats an
               earlier link and one in ten is blank, for the commands that remove them
forum-78m.txt   78 MB of forum posts, HTML source and chat logs in Chinese, UTF-8, CR LF: links
               of every scheme among hanzi and stuck to full-width punctuation, for 提取链接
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


BLANKS = ["", " \t", "\u3000"]


def repeats_line(n):
    if n % 10 == 9:
        return BLANKS[(n // 10) % len(BLANKS)]
    if n % 10 == 4:
        earlier = n // 3
        return ascii_link(earlier - earlier % 10)
    return ascii_link(n)


# One line of a post each, filled in turn; {text} is Chinese without links.
FORUM_LINES = [
    "下载地址：{http}，提取码：{code}。{text}",
    "第{n}集：{ed2k}；高清版见楼下！",
    "（备用链接{https}）谢谢楼主分享，{text}",
    "【资源】「{magnet}」请用迅雷打开……",
    '<li><a href="{http}?id={n}&amp;type=zip">点击下载第{n}集</a></li>',
    "[2026-12-31 23:{minute:02d}:{second:02d}] 小王: 收到 {thunder} 速度很快",
    "{text}{text}，这一行没有链接：只有文字！",
    "分卷：{http}.part1.rar,{http}.part2.rar、{ftp}",
    "楼主说“{flashget}”和“{qqdl}”已经失效了…",
    "",
]
FORUM_TEXTS = ["今天的资源更新了，大家慢慢下载", "感谢分享，已经收藏", "链接失效请回复楼主",
               "画质很好，字幕同步", "求第二季的资源"]


def forum_line(k):
    n = k // len(FORUM_LINES)
    base = f"http://bbs.example.com/attachments/2026/{n:07d}/资源{n % 1000:03d}.zip"
    return FORUM_LINES[k % len(FORUM_LINES)].format(
        n=n,
        http=base,
        https=base.replace("http://", "https://"),
        ftp=f"ftp://ftp.example.com/pub/{n:07d}.iso",
        ed2k=chinese_link(n),
        magnet=f"magnet:?xt=urn:btih:{(n * 0x9E3779B97F4A7C15) & (2**160 - 1):040x}&dn=某某电影{n}",
        thunder=f"thunder://QUFodHRwOi8vZXhhbXBsZS5jb20v{n:08d}WlpaWg==",
        flashget=f"flashget://W0ZMQVNIR0VUXWh0dHA6Ly9l{n:08d}eGFtcGxl&abc",
        qqdl=f"qqdl://aHR0cDovL2V4YW1wbGUuY29tL2Eu{n:08d}",
        code=f"{n % 10000:04d}",
        minute=n % 60,
        second=k % 60,
        text=FORUM_TEXTS[n % len(FORUM_TEXTS)],
    )


def forum_text(size):
    pieces = []
    total = 0
    k = 0
    while total < size:
        piece = (forum_line(k) + "\r\n").encode("utf-8")
        pieces.append(piece)
        total += len(piece)
        k += 1
    return b"".join(pieces)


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
    repeats = "".join(repeats_line(n) + "\r\n" for n in range(1_000_000))
    write(os.path.join(folder, "repeats-1m.txt"), repeats.encode("utf-8"))
    write(os.path.join(folder, "forum-78m.txt"), forum_text(78_000_000))


if __name__ == "__main__":
    main()
