// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The code pages through the Windows conversions, MultiByteToWideChar and WideCharToMultiByte.
#include "detail/CodePageConverter.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "batching/Utf8.h"
#include "batching/WideText.h"
#include "win32/ApiLength.h"

namespace batching::detail {

namespace {

// Code pages whose conversions take no flags: they can neither refuse a malformed sequence
// nor report a default character, so both are found by other means.
bool takesNoFlags(UINT codePage) {
    return codePage == 42 || (codePage >= 50220 && codePage <= 50229) || codePage == 52936 ||
           (codePage >= 57002 && codePage <= 57011) || codePage == 65000;
}

// UTF-8 and GB18030 map every character, and refuse lpUsedDefaultChar.
bool reportsDefaultCharacter(UINT codePage) {
    return !takesNoFlags(codePage) && codePage != 54936 && codePage != CP_UTF8;
}

// "CP936" or "936", as the build setting names code pages; and the two names people use most.
std::optional<UINT> codePageNumber(const std::string& name) {
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static const std::map<std::string, UINT, std::less<>> kNames = {
        {"UTF-8", CP_UTF8}, {"UTF8", CP_UTF8}, {"ISO-2022-JP", 50220}};
    if (const auto found = kNames.find(upper); found != kNames.end()) {
        return found->second;
    }
    std::string_view digits = upper;
    if (digits.starts_with("CP")) {
        digits.remove_prefix(2);
    }
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return std::nullopt;
    }
    return static_cast<UINT>(std::stoul(std::string(digits)));
}

} // namespace

// A code page's number and the ways its conversions report trouble, with buffers kept for the
// next call: a run converts a thousand list files.
class CodePageConverter {
  public:
    explicit CodePageConverter(UINT codePage) : codePage_(codePage) {}
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    // Appends the code page's bytes for the UTF-16 text and returns true when every character
    // has its own bytes there; otherwise appends nothing and returns false.
    bool encodeExactly(std::wstring_view wide, std::string& out) {
        if (wide.empty()) {
            return true;
        }
        const int units = apiLength(wide.size());
        const DWORD flags = reportsDefaultCharacter(codePage_) ? WC_NO_BEST_FIT_CHARS : 0;
        BOOL usedDefault = FALSE;
        BOOL* const usedDefaultReport = reportsDefaultCharacter(codePage_) ? &usedDefault : nullptr;
        const int bytes = ::WideCharToMultiByte(codePage_, flags, wide.data(), units, nullptr, 0,
                                                nullptr, usedDefaultReport);
        if (bytes <= 0) {
            return false;
        }
        const std::size_t used = out.size();
        out.resize(used + static_cast<std::size_t>(bytes));
        ::WideCharToMultiByte(codePage_, flags, wide.data(), units, out.data() + used, bytes,
                              nullptr, usedDefaultReport);
        bool exact = usedDefault == FALSE;
        if (exact && usedDefaultReport == nullptr) {
            // No report to ask for: a character the code page lacks does not come back.
            exact =
                decodeExactly(std::string_view(out).substr(used), roundTrip_) && roundTrip_ == wide;
        }
        if (!exact) {
            out.resize(used);
        }
        return exact;
    }

    // The UTF-16 text of bytes that are well-formed in the code page; false for any other.
    bool decodeExactly(std::string_view bytes, std::wstring& wide) const {
        wide.clear();
        if (bytes.empty()) {
            return true;
        }
        const int length = apiLength(bytes.size());
        const DWORD flags = takesNoFlags(codePage_) ? 0 : MB_ERR_INVALID_CHARS;
        const int units = ::MultiByteToWideChar(codePage_, flags, bytes.data(), length, nullptr, 0);
        if (units <= 0) {
            return false;
        }
        wide.resize(static_cast<std::size_t>(units));
        ::MultiByteToWideChar(codePage_, flags, bytes.data(), length, wide.data(), units);
        return true;
    }

    // decodeExactly, and no character of the user's own: Windows gives the codes a code page
    // leaves undefined or to its users (GB18030's € A2 E3, GBK's user-defined rows) private-use
    // characters, which glibc does not read at all, so that both read such a code as replaced.
    bool decodeDefined(std::string_view bytes, std::wstring& wide) const {
        return decodeExactly(bytes, wide) &&
               std::none_of(wide.begin(), wide.end(),
                            [](wchar_t unit) { return unit >= 0xE000 && unit <= 0xF8FF; });
    }

    bool refusesMalformedInput() const { return !takesNoFlags(codePage_); }

    // The bytes an undefined sequence at the start of `bytes` takes: a lead byte and a byte that
    // may end a character of two (GB18030's € A2 E3 in GBK) are one place, so the characters
    // after it stay whole; anything else is one byte.
    std::size_t undefinedLength(std::string_view bytes) {
        if (bytes.size() < 2 || ::IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(bytes[0])) == 0) {
            return 1;
        }
        if (!trails_) {
            trails_ = probeTrails();
        }
        return (*trails_)[static_cast<unsigned char>(bytes[1])] ? 2 : 1;
    }

  private:
    // Which bytes end a character of two after some lead byte, asked of the system once.
    std::array<bool, 256> probeTrails() const {
        std::array<bool, 256> trails{};
        std::vector<char> leads;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            if (::IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(byte)) != 0) {
                leads.push_back(static_cast<char>(byte));
            }
        }
        std::wstring wide;
        for (int byte = 0; byte <= 0xFF; ++byte) {
            for (const char lead : leads) {
                const char pair[] = {lead, static_cast<char>(byte)};
                if (decodeExactly(std::string_view(pair, 2), wide) && wide.size() == 1) {
                    trails[static_cast<std::size_t>(byte)] = true;
                    break;
                }
            }
        }
        return trails;
    }

    UINT codePage_;
    std::wstring roundTrip_;
    std::optional<std::array<bool, 256>> trails_;
};

namespace {

// Links must come out of the code page byte for byte as they went in.
bool keepsAscii(CodePageConverter& converter) {
    std::string sample = "\t\r\n";
    for (char c = 0x20; c < 0x7F; ++c) {
        sample += c;
    }
    std::string encoded;
    std::wstring decoded;
    return converter.encodeExactly(toWide(sample), encoded) && encoded == sample &&
           converter.decodeExactly(sample, decoded) && decoded == toWide(sample);
}

// Where a piece of the input may end: after a line break, which no code page that keeps ASCII
// uses inside a multi-byte character.
std::size_t pieceEnd(std::string_view bytes, std::size_t from) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    if (bytes.size() - from <= kPiece) {
        return bytes.size();
    }
    const std::size_t lineBreak = bytes.find_first_of("\r\n", from + kPiece);
    return lineBreak == std::string_view::npos ? bytes.size() : lineBreak + 1;
}

} // namespace

const std::string& systemAnsiCodePage() {
    static const std::string codePage = "CP" + std::to_string(::GetACP());
    return codePage;
}

CodePageConverter& converterFor(const std::string& codePage) {
    thread_local std::map<std::string, CodePageConverter, std::less<>> converters;
    if (const auto found = converters.find(codePage); found != converters.end()) {
        return found->second;
    }
    const std::optional<UINT> number = codePageNumber(codePage);
    if (!number || *number == 1200 || *number == 1201 || !::IsValidCodePage(*number)) {
        throw std::runtime_error("Unknown code page '" + codePage +
                                 "': Windows cannot convert to or from it");
    }
    CodePageConverter candidate(*number);
    if (!keepsAscii(candidate)) {
        throw std::runtime_error("Code page '" + codePage +
                                 "' does not keep ASCII as it is, so links would change");
    }
    return converters.try_emplace(codePage, *number).first->second;
}

std::size_t encodeUntilUnmappable(CodePageConverter& converter, std::string_view utf8,
                                  std::string& out) {
    // Where each character ends in the (well-formed) UTF-8, found only as far as needed.
    std::vector<std::size_t> ends{0};
    const auto prefix = [&](std::size_t characters) {
        while (ends.size() <= characters && ends.back() < utf8.size()) {
            ends.push_back(ends.back() +
                           utf8::sequenceLength(static_cast<unsigned char>(utf8[ends.back()])));
        }
        return utf8.substr(0, ends[std::min(characters, ends.size() - 1)]);
    };
    std::string scratch;
    const auto fits = [&](std::size_t characters) {
        scratch.clear();
        return converter.encodeExactly(toWide(prefix(characters)), scratch);
    };
    // The Windows calls say only that some character is missing, not which. The longest prefix
    // that converts is found by doubling its length and then halving the step: the work grows
    // with the distance to the first missing character, not with the text after it, so a text
    // with many missing characters costs n log n, not n squared. The prefix then goes in one
    // call, so a code page with shift states does not shift at every character.
    std::size_t good = 0;
    std::size_t bad = 0;
    for (std::size_t step = 1; bad == 0; step *= 2) {
        const std::size_t next = good + step;
        if (!fits(next)) {
            bad = next;
        } else if (prefix(next).size() == utf8.size()) {
            out += scratch;
            return utf8.size();
        } else {
            good = next;
        }
    }
    while (bad - good > 1) {
        const std::size_t middle = good + (bad - good) / 2;
        (fits(middle) ? good : bad) = middle;
    }
    const std::string_view taken = prefix(good);
    converter.encodeExactly(toWide(taken), out);
    return taken.size();
}

void decodeToUtf8(CodePageConverter& converter, std::string_view bytes,
                  const std::function<void(std::string_view)>& sink,
                  const std::function<void()>& replaced) {
    std::wstring wide;
    if (!converter.refusesMalformedInput()) {
        // Its shift state runs on across lines: one piece. What it cannot read it replaces
        // with U+FFFD without a word, so each U+FFFD it gives is taken for a replacement.
        converter.decodeExactly(bytes, wide);
        std::wstring_view rest = wide;
        for (std::size_t mark = rest.find(L'\uFFFD'); mark != std::wstring_view::npos;
             mark = rest.find(L'\uFFFD')) {
            sink(toUtf8(rest.substr(0, mark + 1)));
            replaced();
            rest.remove_prefix(mark + 1);
        }
        sink(toUtf8(rest));
        return;
    }
    // A malformed sequence makes a whole call fail without saying where; the line, then the
    // character, that holds it is found by converting smaller pieces.
    const auto decodeCharacters = [&](std::string_view line) {
        while (!line.empty()) {
            std::size_t length = 1;
            const std::size_t longest = std::min<std::size_t>(4, line.size());
            while (length <= longest && !converter.decodeDefined(line.substr(0, length), wide)) {
                ++length;
            }
            if (length > longest) {
                sink(utf8::kReplacement);
                replaced();
                line.remove_prefix(converter.undefinedLength(line));
            } else {
                sink(toUtf8(wide));
                line.remove_prefix(length);
            }
        }
    };
    const auto decodeLines = [&](std::string_view piece) {
        while (!piece.empty()) {
            const std::size_t lineBreak = piece.find_first_of("\r\n");
            const std::size_t length =
                lineBreak == std::string_view::npos ? piece.size() : lineBreak + 1;
            const std::string_view line = piece.substr(0, length);
            if (converter.decodeDefined(line, wide)) {
                sink(toUtf8(wide));
            } else {
                decodeCharacters(line);
            }
            piece.remove_prefix(length);
        }
    };
    for (std::size_t from = 0; from < bytes.size();) {
        const std::size_t end = pieceEnd(bytes, from);
        const std::string_view piece = bytes.substr(from, end - from);
        if (converter.decodeDefined(piece, wide)) {
            sink(toUtf8(wide));
        } else {
            decodeLines(piece);
        }
        from = end;
    }
}

bool decodesWithoutReplacement(CodePageConverter& converter, std::string_view bytes) {
    std::wstring wide;
    if (!converter.refusesMalformedInput()) {
        return converter.decodeExactly(bytes, wide) && wide.find(L'\uFFFD') == std::wstring::npos;
    }
    // The first line alone first: UTF-8 Chinese fails there, before a whole piece is converted.
    const std::size_t firstBreak = bytes.find_first_of("\r\n");
    const std::size_t firstLine =
        firstBreak == std::string_view::npos ? bytes.size() : firstBreak + 1;
    if (!converter.decodeDefined(bytes.substr(0, firstLine), wide)) {
        return false;
    }
    for (std::size_t from = firstLine; from < bytes.size();) {
        const std::size_t end = pieceEnd(bytes, from);
        if (!converter.decodeDefined(bytes.substr(from, end - from), wide)) {
            return false;
        }
        from = end;
    }
    return true;
}

// The Windows conversions report every character they cannot represent.
bool droppedSilently(std::string_view) {
    return false;
}

} // namespace batching::detail
