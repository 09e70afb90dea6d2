// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace batching::detail {

// Runs all of `bytes` through iconv, handing the output to sink(std::string_view) in pieces. At a
// sequence the code page does not define (or one cut off by the end of the input),
// undefined(at, left) says how many bytes to pass over before going on; when it says none, the
// run stops and returns false.
template <typename Sink, typename Undefined>
bool convertAll(iconv_t converter, std::string_view bytes, Sink&& sink, Undefined&& undefined) {
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char buffer[16384];
    char* in = const_cast<char*>(bytes.data()); // iconv's interface lacks const, it only reads
    std::size_t inLeft = bytes.size();
    while (true) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = inLeft == 0 ? iconv(converter, nullptr, nullptr, &out, &outLeft)
                                               : iconv(converter, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        sink(std::string_view(buffer, static_cast<std::size_t>(out - buffer)));
        if (result != static_cast<std::size_t>(-1)) {
            if (inLeft == 0 && out == buffer) {
                return true; // input used up and shift state flushed
            }
            continue;
        }
        if (error == E2BIG) {
            continue;
        }
        if ((error != EILSEQ && error != EINVAL) || inLeft == 0) {
            throw std::system_error(error, std::generic_category(), "Cannot decode text");
        }
        const std::size_t passed = undefined(static_cast<const char*>(in), inLeft);
        if (passed == 0) {
            return false;
        }
        in += passed;
        inLeft -= passed;
    }
}

// Decodes bytes of the code page to UTF-8, handing the output to sink(std::string_view) in
// pieces. An undefined sequence becomes U+FFFD, reported to replaced() once it has gone to the
// sink, and decoding goes on after the placeLength(at, left) bytes it takes.
template <typename Sink, typename Replaced, typename PlaceLength>
void decodeCodePageInto(iconv_t converter, std::string_view bytes, Sink&& sink, Replaced&& replaced,
                        PlaceLength&& placeLength) {
    convertAll(converter, bytes, sink, [&](const char* at, std::size_t left) {
        sink(std::string_view("\xEF\xBF\xBD"));
        replaced();
        return placeLength(at, left);
    });
}

// Whether iconv reads all of the bytes, stopping at the first it cannot.
inline bool decodesCleanly(iconv_t converter, std::string_view bytes) {
    return convertAll(
        converter, bytes, [](std::string_view) {},
        [](const char*, std::size_t) { return std::size_t{0}; });
}

} // namespace batching::detail
