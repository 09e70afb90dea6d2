// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelCodePage.h"

#include "ModelText.h"

namespace model {

namespace {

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

CodePage::CodePage(std::string name, std::unique_ptr<Conversions> conversions)
    : name_(std::move(name)), conversions_(std::move(conversions)) {}

bool CodePage::represents(std::string_view character) {
    std::string bytes;
    return conversions_->toCodePage(character, bytes);
}

std::string CodePage::encode(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = readUtf8(utf8, i).length;
        const std::string_view character = utf8.substr(i, length);
        i += length;
        // Each character is asked of the system once; lists repeat their characters a great deal.
        const auto byte = static_cast<unsigned char>(character[0]);
        std::optional<std::string>* known = byte < 0x80 ? &encodedAscii_[byte] : nullptr;
        if (!known || !*known) {
            auto found = encoded_.find(std::string(character));
            if (found == encoded_.end()) {
                std::string bytes;
                if (!conversions_->toCodePage(character, bytes)) {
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
    // What one or two bytes decode to, asked of the system once each; nullopt when they do not.
    const auto decoded = [this](std::string_view in) -> const std::optional<std::string>& {
        auto known = decoded_.find(std::string(in));
        if (known == decoded_.end()) {
            std::string character;
            std::optional<std::string> result;
            if (conversions_->fromCodePage(in, character))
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

} // namespace model
