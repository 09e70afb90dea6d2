// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The code pages through glibc's iconv.
#include "detail/CodePageConverter.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <map>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "BuildConfig.h"
#include "posix/IconvConverter.h"

namespace batching::detail {

// The pair of iconv descriptors of one code page. iconv_open loads and sets up tables, and a
// run writes a thousand list files, so they are opened once; they carry conversion state, so a
// thread never shares them.
class CodePageConverter {
  public:
    CodePageConverter(std::string codePage, iconv_t toCodePage, iconv_t fromCodePage)
        : codePage_(std::move(codePage)), toCodePage_(toCodePage), fromCodePage_(fromCodePage) {}
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;
    ~CodePageConverter() {
        iconv_close(toCodePage_);
        iconv_close(fromCodePage_);
    }
    iconv_t toCodePage() const { return toCodePage_; }
    iconv_t fromCodePage() const { return fromCodePage_; }

    // The bytes an undefined sequence at `at` takes: a lead byte and a byte that may end a
    // character of two (GB18030's € A2 E3 in GBK) are one place, as Windows reads them, so the
    // characters after it stay whole; anything else is one byte.
    std::size_t undefinedLength(const char* at, std::size_t left);

  private:
    // Which bytes begin a character of two and which may end one, asked of iconv once.
    struct DoubleBytes {
        std::array<bool, 256> lead{};
        std::array<bool, 256> trail{};
    };
    DoubleBytes probeDoubleBytes() const;

    std::string codePage_;
    iconv_t toCodePage_;   // from UTF-8
    iconv_t fromCodePage_; // to UTF-8
    std::optional<DoubleBytes> doubleBytes_;
};

namespace {

constexpr auto kIconvFailed = static_cast<std::size_t>(-1);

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

// How iconv takes the bytes as a whole: 0 when it reads them, else its error.
int readError(iconv_t converter, std::string_view in) {
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char* inPtr = const_cast<char*>(in.data()); // iconv only reads it
    std::size_t inLeft = in.size();
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == kIconvFailed) {
        return errno;
    }
    return inLeft == 0 ? 0 : EILSEQ;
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

} // namespace

CodePageConverter::DoubleBytes CodePageConverter::probeDoubleBytes() const {
    DoubleBytes shape;
    // Its own descriptor: the conversion that asks is halfway through the other.
    const Descriptor probe("UTF-8", codePage_);
    if (!probe.valid()) {
        return shape;
    }
    // A lead byte alone is a character cut off, not an undefined one.
    std::vector<char> leads;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char lead = static_cast<char>(byte);
        if (readError(probe.get(), std::string_view(&lead, 1)) == EINVAL) {
            shape.lead[static_cast<std::size_t>(byte)] = true;
            leads.push_back(lead);
        }
    }
    for (int byte = 0; byte <= 0xFF; ++byte) {
        for (const char lead : leads) {
            const char pair[] = {lead, static_cast<char>(byte)};
            if (readError(probe.get(), std::string_view(pair, 2)) == 0) {
                shape.trail[static_cast<std::size_t>(byte)] = true;
                break;
            }
        }
    }
    return shape;
}

std::size_t CodePageConverter::undefinedLength(const char* at, std::size_t left) {
    if (left < 2) {
        return 1;
    }
    if (!doubleBytes_) {
        doubleBytes_ = probeDoubleBytes();
    }
    const auto lead = static_cast<unsigned char>(at[0]);
    const auto trail = static_cast<unsigned char>(at[1]);
    return doubleBytes_->lead[lead] && doubleBytes_->trail[trail] ? 2 : 1;
}

const std::string& systemAnsiCodePage() {
    static const std::string codePage = PELLORAN_ANSI_CODEPAGE;
    return codePage;
}

CodePageConverter& converterFor(const std::string& codePage) {
    thread_local std::map<std::string, CodePageConverter, std::less<>> converters;
    if (const auto found = converters.find(codePage); found != converters.end()) {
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
    return converters.try_emplace(codePage, codePage, toCodePage.release(), fromCodePage.release())
        .first->second;
}

std::size_t encodeUntilUnmappable(CodePageConverter& converter, std::string_view utf8,
                                  std::string& out) {
    const iconv_t descriptor = converter.toCodePage();
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(utf8.data()); // iconv's interface lacks const, it only reads
    std::size_t inLeft = utf8.size();
    while (inLeft != 0) {
        int error = 0;
        if (convertInto(descriptor, &in, &inLeft, out, error) != kIconvFailed || error == E2BIG) {
            continue;
        }
        if (error != EILSEQ && error != EINVAL) {
            throw std::system_error(error, std::generic_category(), "Cannot encode text");
        }
        break;
    }
    returnToInitialState(descriptor, out);
    return utf8.size() - inLeft;
}

void decodeToUtf8(CodePageConverter& converter, std::string_view bytes,
                  const std::function<void(std::string_view)>& sink,
                  const std::function<void()>& replaced) {
    decodeCodePageInto(converter.fromCodePage(), bytes, sink, replaced,
                       [&converter](const char* at, std::size_t left) {
                           return converter.undefinedLength(at, left);
                       });
}

bool decodesWithoutReplacement(CodePageConverter& converter, std::string_view bytes) {
    return decodesCleanly(converter.fromCodePage(), bytes);
}

// glibc's converters skip the Unicode tag characters U+E0000..U+E007F (F3 A0 80 80 to
// F3 A0 81 BF) and report success, so they would vanish from a link without a trace.
bool droppedSilently(std::string_view character) {
    const auto byte = [character](std::size_t i) {
        return static_cast<unsigned char>(character[i]);
    };
    return character.size() == 4 && byte(0) == 0xF3 && byte(1) == 0xA0 && (byte(2) & 0xFE) == 0x80;
}

} // namespace batching::detail
