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

bool IconvWhole::cutOff(std::string_view in) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char out[32];
    char* inPtr = const_cast<char*>(in.data()); // iconv only reads it
    std::size_t inLeft = in.size();
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    return iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft) == kFailed && errno == EINVAL;
}

std::size_t IconvWhole::placeLength(std::string_view at) {
    if (at.size() < 2) {
        return 1;
    }
    const auto first = static_cast<unsigned char>(at[0]);
    const auto second = static_cast<unsigned char>(at[1]);
    if (leads_[first] == 0) {
        leads_[first] = cutOff(at.substr(0, 1)) ? 1 : 2;
    }
    if (leads_[first] != 1) {
        return 1;
    }
    if (trails_[second] == 0) {
        trails_[second] = 2;
        for (int lead = 0x80; lead <= 0xFF && trails_[second] == 2; ++lead) {
            // Read as one character, not as two of a byte each.
            const char pair[] = {static_cast<char>(lead), static_cast<char>(second)};
            const std::optional<std::string> read = convert(std::string_view(pair, 2));
            if (read && !read->empty() && std::count_if(read->begin(), read->end(), [](char c) {
                                              return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                                          }) == 1) {
                trails_[second] = 1;
            }
        }
    }
    return trails_[second] == 1 ? 2 : 1;
}

std::string IconvWhole::convertReplacing(std::string_view in, std::string_view replacement,
                                         std::size_t* places) {
    std::size_t replaced = 0;
    std::string out;
    // Converted a stretch at a time: placeLength asks iconv on its own.
    while (true) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        // No code page we take turns a byte into more than four bytes of UTF-8.
        std::string piece(in.size() * 4 + 16, '\0');
        char* inPtr = const_cast<char*>(in.data()); // iconv only reads it
        std::size_t inLeft = in.size();
        char* outPtr = piece.data();
        std::size_t outLeft = piece.size();
        const bool whole = iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft) != kFailed;
        const int error = errno;
        out.append(piece.data(), static_cast<std::size_t>(outPtr - piece.data()));
        if (whole) {
            break;
        }
        if (error != EILSEQ && error != EINVAL) {
            throw std::system_error(error, std::generic_category(), "iconv");
        }
        in.remove_prefix(in.size() - inLeft);
        out += replacement;
        ++replaced;
        in.remove_prefix(placeLength(in));
    }
    if (places != nullptr) {
        *places = replaced;
    }
    return out;
}

} // namespace fuzz
