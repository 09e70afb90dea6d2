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
            // A byte that begins some character of two and one that ends some are one place.
            appendUtf8(out, 0xFFFD);
            i += i + 1 < bytes.size() && beginsAPair(bytes[i]) && endsAPair(bytes[i + 1]) ? 2 : 1;
        }
    }
    return out;
}

bool CodePage::beginsAPair(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    if (!pairs_) {
        // Every pair of bytes asked once: which begin a character of two, which end one.
        pairs_.emplace();
        for (int first = 0x80; first <= 0xFF; ++first) {
            const char lone = static_cast<char>(first);
            std::string character;
            if (conversions_->fromCodePage(std::string_view(&lone, 1), character))
                continue;
            for (int second = 0; second <= 0xFF; ++second) {
                const char pair[] = {lone, static_cast<char>(second)};
                if (conversions_->fromCodePage(std::string_view(pair, 2), character)) {
                    pairs_->first[static_cast<std::size_t>(first)] = true;
                    pairs_->second[static_cast<std::size_t>(second)] = true;
                }
            }
        }
    }
    return pairs_->first[b];
}

bool CodePage::endsAPair(char byte) {
    return pairs_->second[static_cast<unsigned char>(byte)];
}

} // namespace model
