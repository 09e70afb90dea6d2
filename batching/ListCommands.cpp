// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/ListCommands.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "batching/LineRule.h"
#include "batching/Utf8.h"
#include "detail/LargeBuffers.h"
#include "detail/LineScan.h"
#include "detail/TextHash.h"

namespace batching {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// ---- Keeping lines

// Writes the lines `keep(index, line)` keeps, each with CR LF, into one reservation of the
// `keptBytes` they take with their breaks. Where the text ends without a break, so does the
// result, whichever of its lines comes last, unless that is an empty line: only its break holds
// it.
template <typename Keep>
std::string keptLines(std::string_view text, std::size_t keptBytes, Keep keep) {
    std::string out;
    reserveLarge(out, keptBytes);
    std::size_t index = 0;
    bool lastKeptIsEmpty = false;
    scan::forEachLine(text, [&](std::string_view line) {
        if (keep(index++, line)) {
            out.append(line);
            out.append(kCrLf);
            lastKeptIsEmpty = line.empty();
        }
    });
    if (!out.empty() && !lastKeptIsEmpty && !scan::endsWithLineBreak(text)) {
        out.resize(out.size() - kCrLf.size());
    }
    return out;
}

// The lines seen so far, each once, as offsets into the text: a table of open addressing at most
// half full, sized once for every line of the text, of 16 to 32 bytes a line. A line of a link
// list is longer than that, so the table stays smaller than the text it indexes.
class SeenLines {
  public:
    SeenLines(std::string_view text, std::size_t lineCount) : text_(text) {
        if (text.size() >= kEmpty) {
            // The box holds far less; a longer text would need wider offsets.
            throw std::length_error("A text of " + std::to_string(text.size()) +
                                    " bytes is too long to look for repeated lines in");
        }
        std::size_t capacity = 16;
        while (capacity < 2 * lineCount) {
            capacity *= 2;
        }
        mask_ = capacity - 1;
        reserveLarge(slots_, capacity);
        slots_.assign(capacity, Slot{kEmpty, 0});
    }

    static std::uint64_t hashOf(std::string_view line) { return detail::textHash(line); }

    // The table is far larger than the processor's caches and each line lands at random in it:
    // asking for a line's slot some lines ahead of its turn hides most of the wait for memory.
    void prefetch(std::uint64_t hash) const {
#if defined(__GNUC__)
        __builtin_prefetch(&slots_[static_cast<std::size_t>(hash) & mask_]);
#else
        static_cast<void>(hash);
#endif
    }

    // True where the line, of this hash, had not been seen; it is then remembered.
    bool add(std::string_view line, std::uint64_t hash) {
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t at = static_cast<std::size_t>(hash) & mask_;; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.start == kEmpty) {
                slot = {static_cast<std::uint32_t>(line.data() - text_.data()), tag};
                return true;
            }
            if (slot.tag == tag && isLineAt(slot.start, line)) {
                return false;
            }
        }
    }

  private:
    static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();

    struct Slot {
        std::uint32_t start; // of a line in the text
        std::uint32_t tag;   // the high half of its hash
    };

    // The line at `start` holds no break, so it is `line` when it begins with it and ends there.
    bool isLineAt(std::size_t start, std::string_view line) const {
        const std::size_t end = start + line.size();
        return end <= text_.size() &&
               (end == text_.size() || scan::isLineBreak(static_cast<unsigned char>(text_[end]))) &&
               std::memcmp(text_.data() + start, line.data(), line.size()) == 0;
    }

    std::string_view text_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

// ---- Links

enum class Scheme { Http, Https, Ftp, Ed2k, Magnet, Thunder, Flashget, Qqdl };

struct SchemeName {
    Scheme scheme;
    std::string_view name;  // lower case, up to its colon
    std::string_view after; // what follows the colon
};

constexpr SchemeName kSchemes[] = {
    {Scheme::Http, "http", "//"},         {Scheme::Https, "https", "//"},
    {Scheme::Ftp, "ftp", "//"},           {Scheme::Ed2k, "ed2k", "//"},
    {Scheme::Magnet, "magnet", "?"},      {Scheme::Thunder, "thunder", "//"},
    {Scheme::Flashget, "flashget", "//"}, {Scheme::Qqdl, "qqdl", "//"},
};

// The characters beyond ASCII that end a link: the spaces and the punctuation Chinese text sets
// against it. Hanzi, other letters, ·, ～ and the rest stay in a link, as file names hold them.
struct CodePointRange {
    char32_t first;
    char32_t last;
};

constexpr CodePointRange kEndingCharacters[] = {
    {0x0080, 0x009F}, // the C1 controls, NEL among them
    {0x00A0, 0x00A0}, // no-break space
    {0x2000, 0x200B}, // the typographic spaces and the zero-width space
    {0x2014, 0x2014}, // — (a Chinese dash is two of it)
    {0x2018, 0x2019}, // ‘ ’
    {0x201C, 0x201D}, // “ ”
    {0x2026, 0x2026}, // …
    {0x2028, 0x2029}, // line and paragraph separators
    {0x202F, 0x202F}, // narrow no-break space
    {0x205F, 0x205F}, // medium mathematical space
    {0x3000, 0x3002}, // full-width space, 、 。
    {0x3008, 0x3011}, // 〈 〉 《 》 「 」 『 』 【 】
    {0x3014, 0x301B}, // 〔 〕 〖 〗 〘 〙 〚 〛
    {0x301D, 0x301F}, // 〝 〞 〟
    {0xFEFF, 0xFEFF}, // zero-width no-break space (a byte-order mark pasted inside text)
    {0xFF01, 0xFF02}, // ！ ＂
    {0xFF07, 0xFF09}, // ＇ （ ）
    {0xFF0C, 0xFF0C}, // ，
    {0xFF0E, 0xFF0E}, // ．
    {0xFF1A, 0xFF1C}, // ： ； ＜
    {0xFF1E, 0xFF1F}, // ＞ ？
    {0xFF3B, 0xFF3B}, // ［
    {0xFF3D, 0xFF3D}, // ］
    {0xFF5B, 0xFF5B}, // ｛
    {0xFF5D, 0xFF5D}, // ｝
    {0xFF61, 0xFF64}, // ｡ ｢ ｣ ､ (half-width)
};

bool isEndingCharacter(char32_t c) {
    const auto* const found = std::lower_bound(
        std::begin(kEndingCharacters), std::end(kEndingCharacters), c,
        [](const CodePointRange& range, char32_t value) { return range.last < value; });
    return found != std::end(kEndingCharacters) && found->first <= c;
}

// ASCII that ends a link: controls, white space, quotes, angle and square brackets (the tags of
// forum posts: [url]…[/url]).
constexpr bool isEndingAscii(unsigned char c) {
    return c <= 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '`' || c == '<' || c == '>' ||
           c == '[' || c == ']';
}

// What a byte is to the scan of a link's body, looked up in one step: most bytes of a link are
// plain ones, and a long list is tens of millions of them.
enum class ByteClass : unsigned char { Plain, Ending, Separator, Open, Close, Beyond };

struct ByteClasses {
    ByteClass of[256];
};

constexpr ByteClasses makeByteClasses() {
    ByteClasses classes{};
    for (unsigned c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        classes.of[c] = c >= 0x80                    ? ByteClass::Beyond
                        : isEndingAscii(byte)        ? ByteClass::Ending
                        : byte == ',' || byte == ';' ? ByteClass::Separator
                        : byte == '('                ? ByteClass::Open
                        : byte == ')'                ? ByteClass::Close
                                                     : ByteClass::Plain;
    }
    return classes;
}

constexpr ByteClasses kByteClasses = makeByteClasses();

bool isTrailingAscii(unsigned char c) {
    return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?';
}

bool isAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

unsigned char lowerAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) {
               return lowerAscii(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
           });
}

// A scheme whose colon is at `colon`, beginning a word.
struct SchemeAt {
    const SchemeName* scheme = nullptr;
    std::size_t start = 0;     // of its name
    std::size_t bodyStart = 0; // past its "//" or "?"
};

SchemeAt schemeWithColonAt(std::string_view text, std::size_t colon) {
    for (const SchemeName& scheme : kSchemes) {
        const std::size_t length = scheme.name.size();
        if (colon < length ||
            !equalsIgnoringCase(text.substr(colon - length, length), scheme.name)) {
            continue;
        }
        const std::size_t start = colon - length;
        if (start > 0 && isAsciiAlnum(static_cast<unsigned char>(text[start - 1]))) {
            return {}; // xhttp:// is another word
        }
        if (text.substr(colon + 1, scheme.after.size()) != scheme.after) {
            return {};
        }
        return {&scheme, start, colon + 1 + scheme.after.size()};
    }
    return {};
}

// Whether a scheme begins at `at`, after a separator that is not part of a word.
bool schemeStartsAt(std::string_view text, std::size_t at) {
    // The longest name is 8 letters: its colon is within the next 9 bytes.
    const std::size_t window = std::min<std::size_t>(text.size() - at, 9);
    const std::size_t colon = text.substr(at, window).find(':');
    if (colon == std::string_view::npos || colon < 3) {
        return false;
    }
    const SchemeAt found = schemeWithColonAt(text, at + colon);
    return found.scheme != nullptr && found.start == at;
}

// How a character at `at` bears on a link, and how many bytes it takes.
struct LinkCharacter {
    bool ends;
    std::size_t length;
};

LinkCharacter linkCharacterAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {isEndingAscii(lead), 1};
    }
    const utf8::Sequence sequence =
        utf8::checkSequence(text.data() + at, text.data() + text.size());
    if (!sequence.wellFormed) {
        return {false, sequence.length}; // bytes that are no UTF-8 stay, as any in a file name
    }
    std::size_t next = at;
    return {isEndingCharacter(utf8::decodeAt(text, next)), sequence.length};
}

// Where a link whose body begins at `from` ends by the general rule, trailing punctuation and
// an unbalanced closing parenthesis left out.
std::size_t generalLinkEnd(std::string_view text, std::size_t from, Scheme scheme) {
    std::size_t at = from;
    // An IPv6 address is written in brackets: http://[::1]/
    const bool hasHost = scheme == Scheme::Http || scheme == Scheme::Https || scheme == Scheme::Ftp;
    if (hasHost && at < text.size() && text[at] == '[') {
        std::size_t close = at + 1;
        while (close < text.size() && text[close] != ']') {
            const LinkCharacter character = linkCharacterAt(text, close);
            if (character.ends) {
                break;
            }
            close += character.length;
        }
        if (close == text.size() || text[close] != ']') {
            return from;
        }
        at = close + 1;
    }
    std::ptrdiff_t openParentheses = 0;
    const std::size_t size = text.size();
    while (at < size) {
        const ByteClass byteClass = kByteClasses.of[static_cast<unsigned char>(text[at])];
        if (byteClass == ByteClass::Plain) {
            ++at;
            continue;
        }
        if (byteClass == ByteClass::Ending ||
            (byteClass == ByteClass::Separator && schemeStartsAt(text, at + 1))) {
            break;
        }
        if (byteClass == ByteClass::Beyond) {
            const LinkCharacter character = linkCharacterAt(text, at);
            if (character.ends) {
                break;
            }
            at += character.length;
            continue;
        }
        openParentheses += byteClass == ByteClass::Open    ? 1
                           : byteClass == ByteClass::Close ? -1
                                                           : 0;
        ++at;
    }
    while (at > from) {
        const unsigned char last = static_cast<unsigned char>(text[at - 1]);
        if (isTrailingAscii(last)) {
            --at;
        } else if (last == ')' && openParentheses < 0) {
            --at;
            ++openParentheses;
        } else {
            break;
        }
    }
    return at;
}

// Where an ed2k link whose body ("|file|name|size|hash|/" and the like) begins at `from` ends:
// at its closing "|/", or at a further "|…|/" part right after it (sources, a hash set). The file
// name may hold spaces and the punctuation of Chinese; no other part may. 0 where the body is not
// of that form.
std::size_t ed2kLinkEnd(std::string_view text, std::size_t from) {
    std::size_t at = from + 1; // past the first '|'
    std::size_t part = 0;
    bool fileLink = false;
    while (at < text.size()) {
        const std::size_t partStart = at;
        const bool isFileName = fileLink && part == 1;
        while (at < text.size() && text[at] != '|') {
            const auto c = static_cast<unsigned char>(text[at]);
            if (isFileName) {
                if (c < 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>') {
                    return 0; // no file name holds these
                }
                ++at;
                continue;
            }
            const LinkCharacter character = linkCharacterAt(text, at);
            if (character.ends) {
                return 0;
            }
            at += character.length;
        }
        if (at == text.size()) {
            return 0;
        }
        if (part == 0) {
            fileLink = equalsIgnoringCase(text.substr(partStart, at - partStart), "file");
        }
        ++at; // the '|'
        ++part;
        if (at < text.size() && text[at] == '/') {
            ++at;
            if (at + 1 < text.size() && text[at] == '|' && text[at + 1] != '/') {
                ++at; // a further part
                continue;
            }
            return at;
        }
    }
    return 0;
}

// Calls onLink(link) for each link of the text in order, as it stands in it.
template <typename OnLink> void forEachLink(std::string_view text, OnLink onLink) {
    std::size_t from = 0;
    // An empty box's text has no data to search at all.
    while (from < text.size()) {
        const void* const found = std::memchr(text.data() + from, ':', text.size() - from);
        if (found == nullptr) {
            return;
        }
        const auto colon = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        from = colon + 1;
        const SchemeAt scheme = schemeWithColonAt(text, colon);
        if (scheme.scheme == nullptr) {
            continue;
        }
        std::size_t end = 0;
        if (scheme.scheme->scheme == Scheme::Ed2k && scheme.bodyStart < text.size() &&
            text[scheme.bodyStart] == '|') {
            end = ed2kLinkEnd(text, scheme.bodyStart);
        }
        if (end == 0) {
            end = generalLinkEnd(text, scheme.bodyStart, scheme.scheme->scheme);
        }
        if (end == scheme.bodyStart) {
            continue; // a scheme alone
        }
        onLink(text.substr(scheme.start, end - scheme.start));
        from = end;
    }
}

constexpr std::string_view kAmpEntity = "&amp;";

// Calls onPiece for the pieces of the link with each "&amp;" made "&".
template <typename OnPiece> void forEachDecodedPiece(std::string_view link, OnPiece onPiece) {
    while (true) {
        const std::size_t entity = link.find(kAmpEntity);
        if (entity == std::string_view::npos) {
            onPiece(link);
            return;
        }
        onPiece(link.substr(0, entity + 1)); // through its '&'
        link.remove_prefix(entity + kAmpEntity.size());
    }
}

// Empty, or of spaces, tabs and full-width spaces (U+3000) only.
bool isBlankLine(std::string_view line) {
    for (std::size_t at = 0; at < line.size();) {
        if (line[at] == ' ' || line[at] == '\t') {
            ++at;
        } else if (line.substr(at, 3) == "\xE3\x80\x80") { // U+3000
            at += 3;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

LineRemoval removeDuplicateLines(std::string_view text) {
    const std::size_t lineCount = countLines(text);
    if (lineCount < 2) {
        return {std::nullopt, 0, lineCount};
    }
    // The first pass marks the repeats; the second writes the rest, once the table is gone, so
    // that the table and the result never take room at the same time.
    std::vector<bool> repeated(lineCount);
    std::size_t removed = 0;
    std::size_t keptBytes = 0;
    {
        SeenLines seen(text, lineCount);
        // Lines wait here, in order, for their slots to come in from memory.
        struct Waiting {
            std::string_view line;
            std::uint64_t hash;
        };
        constexpr std::size_t kAhead = 16;
        Waiting waiting[kAhead];
        std::size_t index = 0;
        const auto addLine = [&](const Waiting& line, std::size_t lineIndex) {
            if (seen.add(line.line, line.hash)) {
                keptBytes += line.line.size() + kCrLf.size();
            } else {
                repeated[lineIndex] = true;
                ++removed;
            }
        };
        scan::forEachLine(text, [&](std::string_view line) {
            Waiting& slot = waiting[index % kAhead];
            if (index >= kAhead) {
                addLine(slot, index - kAhead);
            }
            slot = {line, SeenLines::hashOf(line)};
            seen.prefetch(slot.hash);
            ++index;
        });
        for (std::size_t k = index > kAhead ? index - kAhead : 0; k < index; ++k) {
            addLine(waiting[k % kAhead], k);
        }
    }
    if (removed == 0) {
        return {std::nullopt, 0, lineCount};
    }
    return {
        keptLines(text, keptBytes,
                  [&repeated](std::size_t index, std::string_view) { return !repeated[index]; }),
        removed, lineCount - removed};
}

LineRemoval removeBlankLines(std::string_view text) {
    std::size_t lineCount = 0;
    std::size_t removed = 0;
    std::size_t keptBytes = 0;
    scan::forEachLine(text, [&](std::string_view line) {
        ++lineCount;
        if (isBlankLine(line)) {
            ++removed;
        } else {
            keptBytes += line.size() + kCrLf.size();
        }
    });
    if (removed == 0) {
        return {std::nullopt, 0, lineCount};
    }
    return {keptLines(text, keptBytes,
                      [](std::size_t, std::string_view line) { return !isBlankLine(line); }),
            removed, lineCount - removed};
}

std::vector<std::string_view> findLinks(std::string_view text) {
    std::vector<std::string_view> links;
    forEachLink(text, [&links](std::string_view link) { links.push_back(link); });
    return links;
}

LinkExtraction extractLinks(std::string_view text) {
    std::size_t found = 0;
    std::size_t bytes = 0;
    // How much of the text the links written so far would rewrite as it stands: a list that is
    // its links already is told so without being written again.
    std::size_t sameUpTo = 0;
    bool same = true;
    forEachLink(text, [&](std::string_view link) {
        ++found;
        const std::size_t before = bytes;
        forEachDecodedPiece(link, [&bytes](std::string_view piece) { bytes += piece.size(); });
        const auto start = static_cast<std::size_t>(link.data() - text.data());
        same = same && start == sameUpTo && bytes - before == link.size();
        if (same) {
            sameUpTo = start + link.size();
            if (text.substr(sameUpTo, kCrLf.size()) == kCrLf) {
                sameUpTo += kCrLf.size();
            } else if (sameUpTo != text.size()) {
                same = false;
            }
        }
    });
    if (found == 0 || (same && sameUpTo == text.size())) {
        return {std::nullopt, found};
    }
    bytes += found * kCrLf.size();
    std::string out;
    reserveLarge(out, bytes);
    forEachLink(text, [&out](std::string_view link) {
        forEachDecodedPiece(link, [&out](std::string_view piece) { out.append(piece); });
        out.append(kCrLf);
    });
    if (!scan::endsWithLineBreak(text)) {
        out.resize(out.size() - kCrLf.size());
    }
    return {std::move(out), found};
}

} // namespace batching
