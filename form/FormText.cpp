// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/FormText.h"

#include <new>
#include <stdexcept>

#include "batching/Utf8.h"

namespace form {

namespace {

bool breaksARun(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A run's start in bytes after the given number of characters; a continuation byte starts none.
std::size_t byteOffsetAfter(std::string_view run, std::size_t characters) {
    std::size_t offset = 0;
    for (; offset < run.size(); ++offset) {
        if ((static_cast<unsigned char>(run[offset]) & 0xC0) == 0x80)
            continue;
        if (characters == 0)
            break;
        --characters;
    }
    return offset;
}

std::size_t characterCount(std::string_view run) {
    std::size_t count = 0;
    for (char c : run)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace

std::string validUtf8(std::string_view bytes) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const batching::utf8::Sequence sequence =
            batching::utf8::checkSequence(bytes.data(), bytes.data() + bytes.size());
        if (!sequence.wellFormed) {
            const auto byte = static_cast<unsigned char>(bytes.front());
            text += "\\x";
            text += hex[byte >> 4];
            text += hex[byte & 0xF];
            bytes.remove_prefix(1);
        } else {
            text.append(bytes.substr(0, sequence.length));
            bytes.remove_prefix(sequence.length);
        }
    }
    return text;
}

std::string elideLongRuns(std::string_view text, std::size_t maxRunLength) {
    // The mark takes one of the characters shown.
    const std::size_t kept = maxRunLength > 0 ? maxRunLength - 1 : 0;
    const std::size_t head = (kept + 1) / 2;
    const std::size_t tail = kept - head;
    std::string shown;
    shown.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && !breaksARun(text[end]))
            ++end;
        const std::string_view run = text.substr(start, end - start);
        const std::size_t characters = characterCount(run);
        if (characters > maxRunLength) {
            shown.append(run.substr(0, byteOffsetAfter(run, head)));
            shown += "…";
            shown.append(run.substr(byteOffsetAfter(run, characters - tail)));
        } else {
            shown.append(run);
        }
        // The break itself, then the next run.
        if (end < text.size())
            shown += text[end];
        start = end + 1;
    }
    return shown;
}

std::string messageBoxText(std::string_view message) {
    return elideLongRuns(validUtf8(message));
}

std::string errorBoxText(std::string_view message) {
    // A UTF-8 sequence ends in a byte above 0x7F, as its character's code is above the period's.
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.') {
        return std::string(message);
    }
    return std::string(message) + '.';
}

std::string webAddress(std::string_view host, std::string_view softId, std::string_view version) {
    std::string address = "http://";
    address += host;
    address += "/?qq=";
    address += softId;
    address += version;
    return address;
}

std::string lineCountText(std::size_t lineCount) {
    return "共" + std::to_string(lineCount) + "条";
}

std::string exceptionMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return "Out of memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

std::string styleNotFoundMessage(std::string_view styleName) {
    return "Style '" + std::string(styleName) + "' not found";
}

std::string noBrowserMessage(std::string_view address) {
    return "Cannot open the address " + std::string(address) + ": no web browser could be started";
}

std::string replacementNotice(std::string_view fileName, std::size_t places,
                              std::size_t firstLine) {
    std::string notice =
        "导入的文本中有 " + std::to_string(places) + " 处无法读取，已替换为 \uFFFD";
    notice.append(places == 1 ? "，在 \"" : "；第一处在 \"");
    // The line is the box's: with several files imported together it is not the file's own.
    notice.append(fileName);
    notice.append("\"，文本框第 ");
    notice.append(std::to_string(firstLine));
    notice.append(" 行。");
    return notice;
}

std::string noFileManagerMessage(std::string_view folder) {
    std::string message = "Cannot open the folder ";
    message.append(folder);
    message.append(": no file manager could be started");
    return message;
}

std::string outputFolderText(std::string_view folder) {
    return "保存到 " + std::string(folder);
}

std::string writtenFilesText(const std::vector<std::int64_t>& numbers, std::string_view folder) {
    if (numbers.empty()) {
        return outputFolderText(folder);
    }
    // Runs of consecutive numbers as ranges: a run that passed over another's file says so.
    std::string ranges;
    for (std::size_t first = 0; first < numbers.size();) {
        std::size_t last = first;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) {
            ++last;
        }
        if (!ranges.empty()) {
            ranges += "、";
        }
        ranges += std::to_string(numbers[first]);
        if (last != first) {
            ranges += "–" + std::to_string(numbers[last]);
        }
        first = last + 1;
    }
    return "已生成 " + ranges + ".downlist\u3000" + std::string(folder);
}

namespace {

// Where the character that starts at or before `at` begins.
std::size_t characterStart(std::string_view text, std::size_t at) {
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        --at;
    }
    return at;
}

// Where the character that starts at or after `at` begins.
std::size_t nextCharacterStart(std::string_view text, std::size_t at) {
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        ++at;
    }
    return at;
}

} // namespace

std::string elideMiddle(std::string_view text, int width,
                        const std::function<int(std::string_view)>& measure) {
    if (measure(text) <= width) {
        return std::string(text);
    }
    const std::string ellipsis = "…";
    // The most kept characters that fit, found by halving: the kept part is split evenly
    // between the start and the end.
    const auto elided = [&](std::size_t kept) {
        const std::size_t head = characterStart(text, (kept + 1) / 2);
        const std::size_t tail = nextCharacterStart(text, text.size() - kept / 2);
        return std::string(text.substr(0, head)) + ellipsis + std::string(text.substr(tail));
    };
    std::size_t fits = 0;
    std::size_t tooMany = text.size();
    while (tooMany - fits > 1) {
        const std::size_t kept = fits + (tooMany - fits) / 2;
        if (measure(elided(kept)) <= width) {
            fits = kept;
        } else {
            tooMany = kept;
        }
    }
    return elided(fits);
}

} // namespace form
