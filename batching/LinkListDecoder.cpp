// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/LinkListDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "batching/Utf8.h"
#include "detail/ByteScan.h"
#include "detail/CodePageConverter.h"
#include "detail/CrLfAppender.h"
#include "detail/LargeBuffers.h"
#include "detail/ReadingPlausibility.h"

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

// How many U+FFFD reading the bytes as UTF-8 would give: one for each maximal subpart.
std::size_t countUtf8Replacements(const char* at, const char* end) {
    std::size_t count = 0;
    while (true) {
        at = scan::findNonAscii(at, end);
        if (at == end) {
            return count;
        }
        const utf8::Sequence sequence = utf8::checkSequence(at, end);
        count += sequence.wellFormed ? 0 : 1;
        at += sequence.length;
    }
}

// The first place where UTF-8 text is not yet as the text box holds it: a break other than CR LF
// or a malformed sequence; end when there is none. Notes in `nonAscii` whether it passed a
// non-ASCII byte.
const char* firstChangeNeeded(const char* at, const char* end, bool& nonAscii) {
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
        nonAscii = true;
        const utf8::Sequence sequence = utf8::checkSequence(at, end);
        if (!sequence.wellFormed) {
            return at;
        }
        at += sequence.length;
    }
}

enum class Utf16Order { None, LittleEndian, BigEndian };

// UTF-16 saved without its mark: every other byte NUL, the high bytes of ASCII text, and not
// all of the others, which would be a file of NULs. A NUL inside a line of 8-bit text stays a
// character of that text. An ordinary file is passed over at its first two bytes.
Utf16Order utf16WithoutMark(std::string_view bytes) {
    if (bytes.size() < 2 || (bytes[0] != '\0' && bytes[1] != '\0')) {
        return Utf16Order::None;
    }
    const auto allNul = [&bytes](std::size_t from) {
        for (std::size_t at = from; at < bytes.size(); at += 2) {
            if (bytes[at] != '\0') {
                return false;
            }
        }
        return true;
    };
    const bool oddNul = allNul(1);
    const bool evenNul = allNul(0);
    if (oddNul != evenNul) {
        return oddNul ? Utf16Order::LittleEndian : Utf16Order::BigEndian;
    }
    return Utf16Order::None;
}

// How many places became U+FFFD, and where the first went in the output.
struct Replacements {
    std::size_t count = 0;
    std::size_t firstEnd = 0;  // the output's length just after the first U+FFFD
    std::size_t firstLine = 0; // its line, where the output already went on in pieces

    template <class Out> void note(const Out& out) {
        if (count++ == 0) {
            firstEnd = out.size();
            if constexpr (requires { out.breaks(); }) {
                firstLine = out.breaks() + 1;
            }
        }
    }

    // A line's text, read apart with `inLine` counting its replacements, put at the end of
    // `out`: the text holds no break.
    template <class Out> void append(Out& out, std::string_view line, const Replacements& inLine) {
        if (count == 0 && inLine.count != 0) {
            firstEnd = out.size() + inLine.firstEnd;
            if constexpr (requires { out.breaks(); }) {
                firstLine = out.breaks() + 1;
            }
        }
        count += inLine.count;
        out += line;
    }
};

// UTF-8 to UTF-8 with breaks made CR LF, in one pass that copies whole stretches between the
// places that need a change (in CR LF text: none). Each malformed sequence becomes U+FFFD.
template <class Out>
void decodeUtf8(const char* from, const char* end, Out& out, Replacements& replacements) {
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
            out.append(copyFrom, at);
            out += utf8::kReplacement;
            replacements.note(out);
            at += sequence.length;
            copyFrom = at;
        }
    }
    out.append(copyFrom, end);
}

// Collects UTF-8 in a small buffer so the output string grows in large appends.
template <class Out> class Utf8Writer {
  public:
    explicit Utf8Writer(Out& out) : out_(out) {}
    Utf8Writer(const Utf8Writer&) = delete;
    Utf8Writer& operator=(const Utf8Writer&) = delete;

    void put(char32_t codePoint) {
        if (used_ > sizeof buffer_ - 4) {
            flush();
        }
        used_ += utf8::encodeCodePoint(codePoint, buffer_ + used_);
    }
    void flush() {
        out_.append(std::string_view(buffer_, used_));
        used_ = 0;
    }

  private:
    Out& out_;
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

template <bool bigEndian, class Out>
void decodeUtf16(const char* from, const char* end, Out& out, Replacements& replacements) {
    constexpr char32_t kReplacement = 0xFFFD;
    Utf8Writer<Out> writer(out);
    const auto replace = [&] {
        writer.put(kReplacement);
        writer.flush(); // rare: the output's length then says where it went
        replacements.note(out);
    };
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
            replace();
        } else {
            writer.put(unit);
        }
    }
    if (from != end) {
        replace(); // a final odd byte: half a unit
    }
    writer.flush();
}

template <class Out>
void decodeCodePage(std::string_view bytes, const std::string& codePage, Out& out,
                    Replacements& replacements) {
    CrLfAppender<Out> appender(out);
    detail::decodeToUtf8(
        detail::converterFor(codePage), bytes,
        [&appender](std::string_view piece) { appender.append(piece); },
        [&replacements, &out] { replacements.note(out); });
    appender.finish();
}

DecodedLinkList result(std::string text, TextEncoding encoding, const Replacements& replacements) {
    DecodedLinkList decoded;
    decoded.encoding = encoding;
    decoded.replacements = replacements.count;
    if (replacements.count != 0) {
        const auto breaks = std::count(
            text.begin(), text.begin() + static_cast<std::ptrdiff_t>(replacements.firstEnd), '\n');
        decoded.firstReplacedLine = static_cast<std::size_t>(breaks) + 1;
    }
    decoded.size = text.size();
    decoded.text = std::move(text);
    return decoded;
}

// The code page's reading of bytes that it reads without a replacement, made whole so that it
// can be weighed against the UTF-8 reading.
std::string codePageReading(std::string_view bytes, const std::string& codePage) {
    std::string out;
    reserveLarge(out, bytes.size() + bytes.size() / 2 + 16);
    Replacements replacements;
    decodeCodePage(bytes, codePage, out, replacements);
    return out;
}
// The rare characters of valid UTF-8 whose first non-ASCII byte is at `nonAscii`: ASCII holds
// none, but the letter before it is a neighbour.
std::size_t rareCharactersFrom(std::string_view bytes, const char* nonAscii) {
    const auto from = static_cast<std::size_t>(nonAscii - bytes.data());
    return detail::countRareCharacters(bytes.substr(from == 0 ? 0 : from - 1));
}

// Which reading each line took, the file's when they agree. A line that reads the same either
// way (ASCII, or a text the two readings replace alike) takes no side.
class LineReadings {
  public:
    void took(TextEncoding encoding) {
        if (!first_) {
            first_ = encoding;
        } else if (*first_ != encoding) {
            mixed_ = true;
        }
    }
    TextEncoding encoding() const {
        return mixed_ ? TextEncoding::ByLine : first_.value_or(TextEncoding::Utf8);
    }

  private:
    std::optional<TextEncoding> first_;
    bool mixed_ = false;
};

// Reads one line (no break in it) of a file valid as a whole in neither UTF-8 nor the code page,
// by the rule of a whole file: valid in one only, that one; valid in both, UTF-8 unless the code
// page's reading holds fewer rare characters; valid in neither, the reading with fewer
// replacements, weighed as before when they have as many.
class LineReader {
  public:
    explicit LineReader(const std::string& codePage) : converter_(detail::converterFor(codePage)) {}

    template <class Out>
    void read(std::string_view line, Out& out, Replacements& replacements, LineReadings& took) {
        const char* const end = line.data() + line.size();
        const char* const nonAscii = scan::findNonAscii(line.data(), end);
        if (nonAscii == end) {
            out += line;
            return;
        }
        const std::string_view fromNonAscii =
            line.substr(static_cast<std::size_t>(nonAscii - line.data()));
        if (isWellFormedUtf8(nonAscii, end)) {
            if (detail::decodesWithoutReplacement(converter_, fromNonAscii)) {
                readInCodePage(line);
                if (detail::codePageReadsBetter(inCodePage_, line)) {
                    out += inCodePage_;
                    took.took(TextEncoding::AnsiCodePage);
                    return;
                }
            }
            out += line;
            took.took(TextEncoding::Utf8);
            return;
        }
        const Replacements inCodePage = readInCodePage(line);
        const std::size_t inUtf8 = inCodePage.count == 0 ? 0 : countUtf8Replacements(nonAscii, end);
        if (inCodePage.count == 0 || inUtf8 > inCodePage.count) {
            replacements.append(out, inCodePage_, inCodePage);
            took.took(TextEncoding::AnsiCodePage);
            return;
        }
        inUtf8_.clear();
        Replacements asUtf8;
        decodeUtf8(line.data(), end, inUtf8_, asUtf8);
        if (inUtf8 == inCodePage.count && inUtf8_ != inCodePage_ &&
            detail::codePageReadsBetter(inCodePage_, inUtf8_)) {
            replacements.append(out, inCodePage_, inCodePage);
            took.took(TextEncoding::AnsiCodePage);
            return;
        }
        replacements.append(out, inUtf8_, asUtf8);
        if (inUtf8_ != inCodePage_) {
            took.took(TextEncoding::Utf8);
        }
    }

  private:
    Replacements readInCodePage(std::string_view line) {
        inCodePage_.clear();
        Replacements replaced;
        detail::decodeToUtf8(
            converter_, line, [this](std::string_view piece) { inCodePage_ += piece; },
            [this, &replaced] { replaced.note(inCodePage_); });
        return replaced;
    }

    detail::CodePageConverter& converter_;
    std::string inCodePage_; // kept from line to line, so that it grows only a few times
    std::string inUtf8_;
};

// A file valid in neither reading as a whole, as a list joined from a UTF-8 list and a GBK list
// is: each line read on its own, every break then CR LF. A break byte is never part of a
// character in UTF-8 or in a code page that keeps ASCII, so the lines are found in the bytes.
template <class Out>
TextEncoding decodeByLine(std::string_view bytes, const std::string& codePage, Out& out,
                          Replacements& replacements) {
    LineReader reader(codePage);
    LineReadings took;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at != end) {
        const char* const lineBreak = scan::findLineBreak(at, end);
        reader.read(std::string_view(at, static_cast<std::size_t>(lineBreak - at)), out,
                    replacements, took);
        if (lineBreak == end) {
            break;
        }
        at = lineBreak +
             (*lineBreak == '\r' && lineBreak + 1 != end && lineBreak[1] == '\n' ? 2 : 1);
        out += "\r\n";
    }
    return took.encoding();
}

bool isContinuationByte(int byte) {
    return (byte & 0xC0) == 0x80;
}

// Where a piece of at most `limit` bytes of `text` ends so that it splits neither a character
// nor a CR LF. `after` is the byte that follows the text, or -1 when it has not come yet.
std::size_t pieceEnd(std::string_view text, std::size_t limit, int after) {
    const auto byteAt = [&](std::size_t at) {
        return at < text.size() ? static_cast<int>(static_cast<unsigned char>(text[at])) : after;
    };
    std::size_t end = limit;
    if (end == text.size() && after < 0) {
        // Nothing known after it: a final CR may yet be followed by its LF, and a character
        // may not be whole.
        std::size_t lead = end;
        while (lead > 0 && end - lead < 4 && isContinuationByte(byteAt(lead - 1))) {
            --lead;
        }
        if (lead > 0 &&
            lead - 1 + utf8::sequenceLength(static_cast<unsigned char>(text[lead - 1])) > end) {
            end = lead - 1;
        }
    } else {
        for (int k = 0; k < 3 && end > 0 && isContinuationByte(byteAt(end)); ++k) {
            --end;
        }
    }
    if (end > 0 && text[end - 1] == '\r' && (byteAt(end) == '\n' || byteAt(end) < 0)) {
        --end;
    }
    return end;
}

// Decoded text handed on to a sink in pieces of about `pieceSize` bytes. A long stretch that
// arrives whole (text that needed no change) is handed on from where it lies, without a copy.
class PieceOutput {
  public:
    PieceOutput(const TextPieceSink& sink, std::size_t pieceSize)
        : sink_(sink), pieceSize_(std::max(pieceSize, kSmallestTextPiece)) {
        buffer_.reserve(pieceSize_);
    }
    PieceOutput(const PieceOutput&) = delete;
    PieceOutput& operator=(const PieceOutput&) = delete;

    void append(const char* from, const char* to) {
        append(std::string_view(from, static_cast<std::size_t>(to - from)));
    }
    PieceOutput& operator+=(std::string_view text) {
        append(text);
        return *this;
    }

    void append(std::string_view text) {
        size_ += text.size();
        // What waits in the buffer is made up to a whole piece first.
        while (!buffer_.empty() && buffer_.size() + text.size() >= pieceSize_) {
            const std::size_t taken = pieceSize_ - buffer_.size();
            buffer_.append(text.substr(0, taken));
            text.remove_prefix(taken);
            const std::size_t end =
                pieceEnd(buffer_, buffer_.size(),
                         text.empty() ? -1 : static_cast<unsigned char>(text.front()));
            handOn(std::string_view(buffer_).substr(0, end));
            buffer_.erase(0, end);
        }
        if (buffer_.empty()) {
            while (text.size() >= pieceSize_) {
                const std::size_t end = pieceEnd(text, pieceSize_, -1);
                handOn(text.substr(0, end));
                text.remove_prefix(end);
            }
        }
        buffer_.append(text);
    }

    // The whole text's length so far.
    std::size_t size() const { return size_; }

    // The line breaks in the text so far.
    std::size_t breaks() const {
        return handedBreaks_ +
               static_cast<std::size_t>(std::count(buffer_.begin(), buffer_.end(), '\n'));
    }

    void finish() {
        if (!buffer_.empty()) {
            handOn(buffer_);
            buffer_.clear();
        }
    }

  private:
    void handOn(std::string_view piece) {
        handedBreaks_ += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
        sink_(piece);
    }

    const TextPieceSink& sink_;
    const std::size_t pieceSize_;
    std::string buffer_;
    std::size_t size_ = 0;
    std::size_t handedBreaks_ = 0;
};

// How the bytes are turned into text once their reading is chosen.
enum class Decoder {
    Utf8, // also ASCII, which every code page that keeps it reads the same
    Utf16LittleEndian,
    Utf16BigEndian,
    CodePage,
    ByLine,
    Held, // the code page's reading, already made whole while the readings were weighed
};

// The reading of a file, chosen once over its bytes for the whole and the piece reading alike.
struct ReadingChoice {
    TextEncoding encoding = TextEncoding::AnsiCodePage; // ByLine's is known only once read
    Decoder decoder = Decoder::Utf8;
    std::size_t markLength = 0; // a byte-order mark passed over
    std::string held;           // the text, for Decoder::Held
};

// What a caller already found of bytes without a mark: they are well-formed UTF-8 (with CR LF
// breaks), and whether any byte of them is not ASCII.
struct KnownUtf8 {
    bool nonAscii = false;
};

// The rule of readLinkList: a byte-order mark; UTF-16 without its mark; then ASCII, UTF-8, the
// code page, or each line on its own. Only where both UTF-8 and the code page read the bytes
// and the UTF-8 reading holds rare characters is the code page's reading made whole, to be
// weighed; when it wins, it is held in the choice rather than read again.
ReadingChoice chooseReading(std::string_view bytes, const std::string& codePage,
                            const std::optional<KnownUtf8>& known = std::nullopt) {
    const auto choice = [](TextEncoding encoding, Decoder decoder, std::size_t markLength = 0) {
        ReadingChoice chosen;
        chosen.encoding = encoding;
        chosen.decoder = decoder;
        chosen.markLength = markLength;
        return chosen;
    };
    if (bytes.starts_with(kUtf8Mark)) {
        return choice(TextEncoding::Utf8WithMark, Decoder::Utf8, kUtf8Mark.size());
    }
    if (bytes.starts_with(kUtf16LittleEndianMark)) {
        return choice(TextEncoding::Utf16LittleEndian, Decoder::Utf16LittleEndian,
                      kUtf16LittleEndianMark.size());
    }
    if (bytes.starts_with(kUtf16BigEndianMark)) {
        return choice(TextEncoding::Utf16BigEndian, Decoder::Utf16BigEndian,
                      kUtf16BigEndianMark.size());
    }
    switch (utf16WithoutMark(bytes)) {
    case Utf16Order::LittleEndian:
        return choice(TextEncoding::Utf16LittleEndian, Decoder::Utf16LittleEndian);
    case Utf16Order::BigEndian:
        return choice(TextEncoding::Utf16BigEndian, Decoder::Utf16BigEndian);
    case Utf16Order::None:
        break;
    }
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* const nonAscii = known && !known->nonAscii ? end : scan::findNonAscii(begin, end);
    if (nonAscii == end) {
        return choice(TextEncoding::AnsiCodePage, Decoder::Utf8);
    }
    const auto fromNonAscii = bytes.substr(static_cast<std::size_t>(nonAscii - begin));
    // The code page's check stops at its first unreadable byte, in practice in the first line
    // of non-ASCII text.
    const bool inCodePage =
        detail::decodesWithoutReplacement(detail::converterFor(codePage), fromNonAscii);
    if (known || isWellFormedUtf8(nonAscii, end)) {
        // Valid both ways: UTF-8 with no rare character wins before the code page reads it.
        const std::size_t rareInUtf8 = inCodePage ? rareCharactersFrom(bytes, nonAscii) : 0;
        if (rareInUtf8 != 0) {
            ReadingChoice held = choice(TextEncoding::AnsiCodePage, Decoder::Held);
            held.held = codePageReading(bytes, codePage);
            if (detail::countRareCharacters(held.held) < rareInUtf8) {
                return held;
            }
        }
        return choice(TextEncoding::Utf8, Decoder::Utf8);
    }
    return inCodePage ? choice(TextEncoding::AnsiCodePage, Decoder::CodePage)
                      : choice(TextEncoding::ByLine, Decoder::ByLine);
}

// The one decoder: the bytes read as chosen, to `out`. Returns the reading taken.
template <class Out>
TextEncoding decode(std::string_view bytes, const ReadingChoice& choice,
                    const std::string& codePage, Out& out, Replacements& replacements) {
    const char* const begin = bytes.data() + choice.markLength;
    const char* const end = bytes.data() + bytes.size();
    switch (choice.decoder) {
    case Decoder::Utf8:
        decodeUtf8(begin, end, out, replacements);
        break;
    case Decoder::Utf16LittleEndian:
        decodeUtf16<false>(begin, end, out, replacements);
        break;
    case Decoder::Utf16BigEndian:
        decodeUtf16<true>(begin, end, out, replacements);
        break;
    case Decoder::CodePage:
        decodeCodePage(bytes, codePage, out, replacements);
        break;
    case Decoder::ByLine:
        return decodeByLine(bytes, codePage, out, replacements);
    case Decoder::Held:
        out += choice.held; // read without a replacement
        break;
    }
    return choice.encoding;
}

LinkListReport readInPieces(std::string_view bytes, const ReadingChoice& choice,
                            const std::string& codePage, const TextPieceSink& sink,
                            std::size_t pieceSize) {
    PieceOutput out(sink, pieceSize);
    Replacements replacements;
    LinkListReport reading;
    reading.encoding = decode(bytes, choice, codePage, out, replacements);
    out.finish();
    reading.replacements = replacements.count;
    reading.firstReplacedLine = replacements.count == 0 ? 0 : replacements.firstLine;
    reading.size = out.size();
    return reading;
}

// The whole reading is the pieces collected, but for text that is already the bytes as they
// are (`owned`, when given, holds them) and a reading already made whole: those are handed back.
DecodedLinkList read(std::string_view bytes, std::string* owned, const std::string& codePage) {
    // Plain ASCII skips the code page's conversion, which is right only for one that keeps it.
    checkAnsiCodePage(codePage);
    const std::size_t mark = bytes.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
    // Text that needs no change (ASCII or UTF-8 with CR LF breaks, the usual import) is scanned
    // once.
    KnownUtf8 known;
    const bool needsNoChange =
        owned != nullptr && firstChangeNeeded(bytes.data() + mark, bytes.data() + bytes.size(),
                                              known.nonAscii) == bytes.data() + bytes.size();
    ReadingChoice choice = chooseReading(
        bytes, codePage, needsNoChange && mark == 0 ? std::optional(known) : std::nullopt);
    if (needsNoChange && choice.decoder == Decoder::Utf8) {
        owned->erase(0, choice.markLength);
        return result(std::move(*owned), choice.encoding, {});
    }
    if (choice.decoder == Decoder::Held) {
        return result(std::move(choice.held), choice.encoding, {});
    }
    std::string text;
    reserveLarge(text,
                 bytes.size() + bytes.size() / (choice.decoder == Decoder::Utf8 ? 8 : 2) + 16);
    const LinkListReport reading = readInPieces(
        bytes, choice, codePage, [&text](std::string_view piece) { text += piece; },
        kTextPieceSize);
    DecodedLinkList decoded;
    static_cast<LinkListReport&>(decoded) = reading;
    decoded.text = std::move(text);
    return decoded;
}
} // namespace

DecodedLinkList readLinkList(std::string bytes, const std::string& codePage) {
    const std::string_view view = bytes; // `bytes` may be moved from: the view is taken first
    return read(view, &bytes, codePage);
}

LinkListReport readLinkListInPieces(std::string_view bytes, const TextPieceSink& sink,
                                    const std::string& codePage, std::size_t pieceSize) {
    checkAnsiCodePage(codePage);
    return readInPieces(bytes, chooseReading(bytes, codePage), codePage, sink, pieceSize);
}

} // namespace batching
