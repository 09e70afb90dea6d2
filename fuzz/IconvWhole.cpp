// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "IconvWhole.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace fuzz {

namespace {

constexpr auto kFailed = static_cast<std::size_t>(-1);

} // namespace

IconvWhole::IconvWhole(const std::string& to, const std::string& from)
    : handle_(iconv_open(to.c_str(), from.c_str())) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("iconv cannot convert from " + from + " to " + to);
    }
}

IconvWhole::~IconvWhole() {
    iconv_close(handle_);
}

std::optional<std::string> IconvWhole::convert(std::string_view in) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::string out(in.size() * 4 + 16, '\0');
    char* inPtr = const_cast<char*>(in.data()); // iconv only reads it
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft) == kFailed ||
        iconv(handle_, nullptr, nullptr, &outPtr, &outLeft) == kFailed) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(outPtr - out.data()));
    return out;
}

std::string IconvWhole::convertReplacing(std::string_view in, std::string_view replacement) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    // No code page we take turns a byte into more than four bytes of UTF-8.
    std::string out(in.size() * std::max<std::size_t>(4, replacement.size()) + 16, '\0');
    char* inPtr = const_cast<char*>(in.data()); // iconv only reads it
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    while (iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft) == kFailed) {
        if (errno != EILSEQ && errno != EINVAL) {
            throw std::system_error(errno, std::generic_category(), "iconv");
        }
        outPtr = std::copy(replacement.begin(), replacement.end(), outPtr);
        outLeft -= replacement.size();
        ++inPtr;
        --inLeft;
    }
    out.resize(static_cast<std::size_t>(outPtr - out.data()));
    return out;
}

} // namespace fuzz
