// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelCodePage.h"

#include <iconv.h>

#include <stdexcept>

#include "BuildConfig.h"
#include "ModelText.h"

namespace model {

namespace {

iconv_t handle(void* descriptor) {
    return static_cast<iconv_t>(descriptor);
}

void* open(const std::string& to, const std::string& from) {
    const iconv_t descriptor = iconv_open(to.c_str(), from.c_str());
    if (descriptor == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv cannot convert " + from + " to " + to);
    return descriptor;
}

void appendPercentEncoded(std::string& out, std::string_view bytes) {
    static const char hex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += hex[byte >> 4];
        out += hex[byte & 0x0F];
    }
}

} // namespace

CodePage::CodePage(std::string name)
    : name_(std::move(name)), toCodePage_(open(name_, "UTF-8")),
      fromCodePage_(open("UTF-8", name_)) {}

CodePage::~CodePage() {
    iconv_close(handle(toCodePage_));
    iconv_close(handle(fromCodePage_));
}

bool CodePage::convert(void* descriptor, std::string_view in, std::string& out) {
    const iconv_t cd = handle(descriptor);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[64];
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0)
        return false;
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return false;
    out.assign(buffer, outPtr);
    return !out.empty();
}

bool CodePage::represents(std::string_view character) {
    std::string bytes;
    return convert(toCodePage_, character, bytes);
}

std::string CodePage::encode(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = readUtf8(utf8, i).length;
        const std::string_view character = utf8.substr(i, length);
        i += length;
        // Each character is asked of iconv once; lists repeat their characters a great deal.
        const auto byte = static_cast<unsigned char>(character[0]);
        std::optional<std::string>* known = byte < 0x80 ? &encodedAscii_[byte] : nullptr;
        if (!known || !*known) {
            auto found = encoded_.find(std::string(character));
            if (found == encoded_.end()) {
                std::string bytes;
                if (!convert(toCodePage_, character, bytes)) {
                    bytes.clear();
                    appendPercentEncoded(bytes, character);
                }
                found = encoded_.emplace(std::string(character), bytes).first;
            }
            if (!known) {
                out += found->second;
                continue;
            }
            *known = found->second;
        }
        out += **known;
    }
    return out;
}

std::string CodePage::decode(std::string_view bytes) {
    // What one or two bytes decode to, asked of iconv once each; nullopt when they do not.
    const auto decoded = [this](std::string_view in) -> const std::optional<std::string>& {
        auto known = decoded_.find(std::string(in));
        if (known == decoded_.end()) {
            std::string character;
            std::optional<std::string> result;
            if (convert(fromCodePage_, in, character))
                result = character;
            known = decoded_.emplace(std::string(in), result).first;
        }
        return known->second;
    };
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        if (const auto& one = decoded(bytes.substr(i, 1))) {
            out += *one;
            i += 1;
        } else if (i + 1 < bytes.size() && decoded(bytes.substr(i, 2))) {
            out += *decoded(bytes.substr(i, 2));
            i += 2;
        } else {
            appendUtf8(out, 0xFFFD);
            i += 1;
        }
    }
    return out;
}

CodePage& ansiCodePage() {
    static CodePage codePage(PELLORAN_ANSI_CODEPAGE);
    return codePage;
}

} // namespace model
