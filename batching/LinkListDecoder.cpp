// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/LinkListDecoder.h"

#include <cstddef>
#include <cstdint>

#include "detail/ByteScan.h"
#include "detail/CodePageConverter.h"
#include "detail/CrLfAppender.h"
#include "detail/LargeBuffers.h"
#include "detail/Utf8.h"

namespace batching {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

bool isWellFormedUtf8(const char* from, const char* end) {
    while (true) {
        from = scan::findNonAscii(from, end);
        if (from == end) {
            return true;
        }
        const utf8::Sequence sequence = utf8::checkSequence(from, end);
        if (!sequence.wellFormed) {
            return false;
        }
        from += sequence.length;
    }
}

// The first place where UTF-8 text is not yet in the text box's form: a break other than CR LF
// or a malformed sequence; end when there is none.
const char* firstChangeNeeded(const char* at, const char* end) {
    while (true) {
        at = scan::findLineBreakOrNonAscii(at, end);
        if (at == end) {
            return end;
        }
        if (*at == '\r' && at + 1 != end && at[1] == '\n') {
            at += 2;
            continue;
        }
        if (*at == '\r' || *at == '\n') {
            return at;
        }
        const utf8::Sequence sequence = utf8::checkSequence(at, end);
        if (!sequence.wellFormed) {
            return at;
        }
        at += sequence.length;
    }
}

enum class Malformed { Replace, Refuse };

// UTF-8 to UTF-8 with breaks made CR LF, in one pass that copies whole stretches between the
// places that need a change (in CR LF text: none). With Malformed::Refuse, gives up and returns
// false at the first malformed sequence.
bool decodeUtf8(const char* from, const char* end, Malformed malformed, std::string& out) {
    const char* copyFrom = from;
    const char* at = from;
    while (true) {
        at = scan::findLineBreakOrNonAscii(at, end);
        if (at == end) {
            break;
        }
        if (*at == '\r' && at + 1 != end && at[1] == '\n') {
            at += 2;
        } else if (*at == '\r' || *at == '\n') {
            out.append(copyFrom, at);
            out += "\r\n";
            copyFrom = ++at;
        } else {
            const utf8::Sequence sequence = utf8::checkSequence(at, end);
            if (sequence.wellFormed) {
                at += sequence.length;
                continue;
            }
            if (malformed == Malformed::Refuse) {
                return false;
            }
            out.append(copyFrom, at);
            out += utf8::kReplacement;
            at += sequence.length;
            copyFrom = at;
        }
    }
    out.append(copyFrom, end);
    return true;
}

// Collects UTF-8 in a small buffer so the output string grows in large appends.
class Utf8Writer {
  public:
    explicit Utf8Writer(std::string& out) : out_(out) {}
    Utf8Writer(const Utf8Writer&) = delete;
    Utf8Writer& operator=(const Utf8Writer&) = delete;

    void put(char32_t codePoint) {
        if (used_ > sizeof buffer_ - 4) {
            flush();
        }
        used_ += utf8::encodeCodePoint(codePoint, buffer_ + used_);
    }
    void flush() {
        out_.append(buffer_, used_);
        used_ = 0;
    }

  private:
    std::string& out_;
    char buffer_[8192];
    std::size_t used_ = 0;
};

template <bool bigEndian> char16_t readUnit(const char* at) {
    const auto first = static_cast<unsigned char>(at[0]);
    const auto second = static_cast<unsigned char>(at[1]);
    return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

template <bool bigEndian> void decodeUtf16(const char* from, const char* end, std::string& out) {
    constexpr char32_t kReplacement = 0xFFFD;
    Utf8Writer writer(out);
    while (end - from >= 2) {
        const char16_t unit = readUnit<bigEndian>(from);
        from += 2;
        if (unit == '\r' || unit == '\n') {
            if (unit == '\r' && end - from >= 2 && readUnit<bigEndian>(from) == '\n') {
                from += 2;
            }
            writer.put('\r');
            writer.put('\n');
        } else if (isHighSurrogate(unit) && end - from >= 2 &&
                   isLowSurrogate(readUnit<bigEndian>(from))) {
            const char16_t low = readUnit<bigEndian>(from);
            from += 2;
            writer.put(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                       (static_cast<char32_t>(low) - 0xDC00));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            writer.put(kReplacement);
        } else {
            writer.put(unit);
        }
    }
    if (from != end) {
        writer.put(kReplacement); // a final odd byte: half a unit
    }
    writer.flush();
}

void decodeCodePage(std::string_view bytes, const std::string& codePage, std::string& out) {
    CrLfAppender appender(out);
    detail::decodeToUtf8(detail::converterFor(codePage), bytes,
                         [&appender](std::string_view piece) { appender.append(piece); });
    appender.finish();
}

} // namespace

TextEncoding detectEncoding(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) {
        return TextEncoding::Utf8WithMark;
    }
    if (bytes.starts_with(kUtf16LittleEndianMark)) {
        return TextEncoding::Utf16LittleEndian;
    }
    if (bytes.starts_with(kUtf16BigEndianMark)) {
        return TextEncoding::Utf16BigEndian;
    }
    const char* const end = bytes.data() + bytes.size();
    const char* const nonAscii = scan::findNonAscii(bytes.data(), end);
    return nonAscii != end && isWellFormedUtf8(nonAscii, end) ? TextEncoding::Utf8
                                                              : TextEncoding::AnsiCodePage;
}

std::string decodeLinkList(std::string_view bytes, const std::string& codePage) {
    // Plain ASCII skips iconv below, which is right only for a code page that keeps ASCII.
    checkAnsiCodePage(codePage);
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    std::string out;
    if (bytes.starts_with(kUtf8Mark)) {
        reserveLarge(out, bytes.size() + bytes.size() / 8 + 16);
        decodeUtf8(begin + kUtf8Mark.size(), end, Malformed::Replace, out);
    } else if (bytes.starts_with(kUtf16LittleEndianMark)) {
        reserveLarge(out, bytes.size() + bytes.size() / 2 + 16);
        decodeUtf16<false>(begin + kUtf16LittleEndianMark.size(), end, out);
    } else if (bytes.starts_with(kUtf16BigEndianMark)) {
        reserveLarge(out, bytes.size() + bytes.size() / 2 + 16);
        decodeUtf16<true>(begin + kUtf16BigEndianMark.size(), end, out);
    } else {
        // Read it as UTF-8 first: that is the usual case, and plain ASCII comes out the same
        // either way. Only malformed UTF-8 sends it to the code page, starting over.
        reserveLarge(out, bytes.size() + bytes.size() / 8 + 16);
        if (!decodeUtf8(begin, end, Malformed::Refuse, out)) {
            out.clear();
            decodeCodePage(bytes, codePage, out);
        }
    }
    return out;
}

std::string decodeLinkListInPlace(std::string bytes, const std::string& codePage) {
    checkAnsiCodePage(codePage);
    if (bytes.starts_with(kUtf16LittleEndianMark) || bytes.starts_with(kUtf16BigEndianMark)) {
        return decodeLinkList(bytes, codePage);
    }
    const std::size_t markLength = bytes.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
    const char* const end = bytes.data() + bytes.size();
    // Without a mark, text in form is ASCII or well-formed UTF-8: it reads the same either way.
    if (firstChangeNeeded(bytes.data() + markLength, end) != end) {
        return decodeLinkList(bytes, codePage);
    }
    bytes.erase(0, markLength);
    return bytes;
}

} // namespace batching
