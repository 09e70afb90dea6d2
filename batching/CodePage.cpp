// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CodePage.h"

#include <cerrno>
#include <functional>
#include <map>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "ByteScan.h"
#include "HugePages.h"
#include "IconvConverter.h"
#include "Utf8.h"

#ifndef PELLORAN_ANSI_CODEPAGE
#define PELLORAN_ANSI_CODEPAGE "CP936"
#endif

namespace batching {

namespace {

constexpr auto kIconvFailed = static_cast<std::size_t>(-1);

// Shorter ASCII runs between non-ASCII characters go through iconv with them: one iconv call
// costs more than copying a few bytes through it.
constexpr std::ptrdiff_t kAsciiRunWorthCopying = 16;

class Descriptor {
  public:
    Descriptor(const std::string& to, const std::string& from)
        : handle_(iconv_open(to.c_str(), from.c_str())) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (valid()) {
            iconv_close(handle_);
        }
    }
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }
    iconv_t release() { return std::exchange(handle_, reinterpret_cast<iconv_t>(-1)); }

  private:
    iconv_t handle_;
};

// Converts all of `in` to `out`, or returns false.
bool convertWhole(iconv_t converter, std::string_view in, std::string& out) {
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    out.assign(in.size() * 4 + 64, '\0');
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == kIconvFailed ||
        iconv(converter, nullptr, nullptr, &outPtr, &outLeft) == kIconvFailed) {
        return false;
    }
    out.resize(static_cast<std::size_t>(outPtr - out.data()));
    return true;
}

// Links must come out of the code page byte for byte as they went in.
bool keepsAscii(iconv_t toCodePage, iconv_t fromCodePage) {
    std::string sample = "\t\r\n";
    for (char c = 0x20; c < 0x7F; ++c) {
        sample += c;
    }
    std::string encoded;
    std::string decoded;
    return convertWhole(toCodePage, sample, encoded) && encoded == sample &&
           convertWhole(fromCodePage, sample, decoded) && decoded == sample;
}

class ConverterCache {
  public:
    ConverterCache() = default;
    ConverterCache(const ConverterCache&) = delete;
    ConverterCache& operator=(const ConverterCache&) = delete;
    ~ConverterCache() {
        for (auto& entry : entries_) {
            iconv_close(entry.second.toCodePage);
            iconv_close(entry.second.fromCodePage);
        }
    }

    const CodePageConverters& get(const std::string& codePage) {
        if (const auto found = entries_.find(codePage); found != entries_.end()) {
            return found->second;
        }
        Descriptor toCodePage(codePage, "UTF-8");
        Descriptor fromCodePage("UTF-8", codePage);
        if (!toCodePage.valid() || !fromCodePage.valid()) {
            throw std::runtime_error("Unknown code page '" + codePage +
                                     "': iconv cannot convert to or from it");
        }
        if (!keepsAscii(toCodePage.get(), fromCodePage.get())) {
            throw std::runtime_error("Code page '" + codePage +
                                     "' does not keep ASCII as it is, so links would change");
        }
        const CodePageConverters converters{toCodePage.release(), fromCodePage.release()};
        return entries_.emplace(codePage, converters).first->second;
    }

  private:
    std::map<std::string, CodePageConverters, std::less<>> entries_;
};

void appendPercentEncoded(std::string& out, const char* bytes, std::size_t count) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    for (std::size_t k = 0; k < count; ++k) {
        const auto byte = static_cast<unsigned char>(bytes[k]);
        out += '%';
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0x0F];
    }
}

// Runs one iconv call writing into the spare room at the end of `out`. A null `in` asks a
// stateful code page to return to its initial shift state.
std::size_t convertInto(iconv_t converter, char** in, std::size_t* inLeft, std::string& out,
                        int& error) {
    const std::size_t used = out.size();
    const std::size_t room = (inLeft != nullptr ? *inLeft : 0) + 32;
    out.resize(used + room);
    char* outPtr = out.data() + used;
    std::size_t outLeft = room;
    const std::size_t result = iconv(converter, in, inLeft, &outPtr, &outLeft);
    error = errno;
    out.resize(static_cast<std::size_t>(outPtr - out.data()));
    return result;
}

// Plain bytes may follow only in the initial shift state.
void returnToInitialState(iconv_t converter, std::string& out) {
    int error = 0;
    while (convertInto(converter, nullptr, nullptr, out, error) == kIconvFailed) {
        if (error != E2BIG) {
            throw std::system_error(error, std::generic_category(), "Cannot encode text");
        }
    }
}

// glibc's converters skip the Unicode tag characters U+E0000..U+E007F (F3 A0 80 80 to
// F3 A0 81 BF) and report success, so they would vanish from a link without a trace.
bool isSkippedByIconv(const char* at, std::size_t length) {
    const auto byte = [at](std::size_t i) { return static_cast<unsigned char>(at[i]); };
    return length == 4 && byte(0) == 0xF3 && byte(1) == 0xA0 && (byte(2) & 0xFE) == 0x80;
}

// The stretch iconv takes in one go: well-formed UTF-8 up to a malformed sequence, a character
// iconv would skip, the end, or an ASCII run long enough to copy on its own.
const char* endOfStretch(const char* from, const char* end) {
    const char* at = from;
    while (at != end) {
        if (static_cast<unsigned char>(*at) < 0x80) {
            const char* const nonAscii = scan::findNonAscii(at, end);
            if (nonAscii == end || nonAscii - at >= kAsciiRunWorthCopying) {
                return at;
            }
            at = nonAscii;
            continue;
        }
        const utf8::Sequence sequence = utf8::checkSequence(at, end);
        if (!sequence.wellFormed || isSkippedByIconv(at, sequence.length)) {
            return at;
        }
        at += sequence.length;
    }
    return at;
}

// Encodes well-formed UTF-8; a character the code page lacks is percent-encoded.
void encodeStretch(iconv_t converter, const char* from, const char* to, std::string& out) {
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(from); // iconv's interface lacks const, it only reads
    std::size_t inLeft = static_cast<std::size_t>(to - from);
    while (inLeft != 0) {
        int error = 0;
        if (convertInto(converter, &in, &inLeft, out, error) != kIconvFailed ||
            error == E2BIG) {
            continue;
        }
        if (error != EILSEQ && error != EINVAL) {
            throw std::system_error(error, std::generic_category(), "Cannot encode text");
        }
        returnToInitialState(converter, out);
        const std::size_t length = utf8::checkSequence(in, in + inLeft).length;
        appendPercentEncoded(out, in, length);
        in += length;
        inLeft -= length;
    }
    returnToInitialState(converter, out);
}

} // namespace

const CodePageConverters& convertersFor(const std::string& codePage) {
    thread_local ConverterCache cache;
    return cache.get(codePage);
}

const std::string& ansiCodePage() {
    static const std::string codePage = PELLORAN_ANSI_CODEPAGE;
    return codePage;
}

void checkAnsiCodePage(const std::string& name) { convertersFor(name); }

std::string encodeToCodePage(std::string_view utf8, const std::string& codePage) {
    const iconv_t converter = convertersFor(codePage).toCodePage;
    std::string out;
    out.reserve(utf8.size() + 64);
    const char* from = utf8.data();
    const char* const end = from + utf8.size();
    while (from != end) {
        const char* const nonAscii = scan::findNonAscii(from, end);
        out.append(from, nonAscii);
        if (nonAscii == end) {
            break;
        }
        const char* const stretchEnd = endOfStretch(nonAscii, end);
        if (stretchEnd == nonAscii) {
            // A byte that is not UTF-8, or a character iconv would skip: keep it, visibly.
            const utf8::Sequence sequence = utf8::checkSequence(nonAscii, end);
            const std::size_t length = sequence.wellFormed ? sequence.length : 1;
            appendPercentEncoded(out, nonAscii, length);
            from = nonAscii + length;
            continue;
        }
        encodeStretch(converter, nonAscii, stretchEnd, out);
        from = stretchEnd;
    }
    return out;
}

std::string decodeFromCodePage(std::string_view bytes, const std::string& codePage) {
    std::string out;
    reserveLarge(out, bytes.size() + bytes.size() / 2 + 16);
    decodeCodePageInto(convertersFor(codePage).fromCodePage, bytes,
                       [&out](std::string_view piece) { out.append(piece); });
    return out;
}

} // namespace batching
