// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace model {

// The ANSI code page, one character at a time through the system's conversions (iconv on Linux,
// WideCharToMultiByte on Windows). Slow, and plainly right: a character either converts to some
// bytes or is written as its UTF-8 bytes percent-encoded with uppercase hex. A character the
// system "converts" to nothing at all is percent-encoded too: a link must not lose a character
// without a trace.
class CodePage {
  public:
    // One character, or a byte or two, converted by the system.
    class Conversions {
      public:
        virtual ~Conversions() = default;
        // The code page's own bytes for one UTF-8 character; false when it refuses, gives
        // nothing or puts a default character in its place.
        virtual bool toCodePage(std::string_view character, std::string& out) = 0;
        // The UTF-8 of one or two bytes of the code page; false when they are not a character.
        virtual bool fromCodePage(std::string_view bytes, std::string& out) = 0;
    };

    CodePage(std::string name, std::unique_ptr<Conversions> conversions);
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    const std::string& name() const { return name_; }

    // Valid UTF-8 to the bytes of a list file.
    std::string encode(std::string_view utf8);
    // The code page's bytes to UTF-8: a byte, or a byte and the next, that converts is that
    // character; any other byte is U+FFFD and decoding goes on at the next byte, or after the
    // next when the two are shaped as a character of two bytes (GB18030's € A2 E3 in GBK).
    std::string decode(std::string_view bytes);
    // Whether the character converts to some bytes (without percent-encoding).
    bool represents(std::string_view character);

  private:
    // Whether the byte begins some character of two bytes; then endsAPair, whether one ends one.
    bool beginsAPair(char byte);
    bool endsAPair(char byte);

    std::string name_;
    std::unique_ptr<Conversions> conversions_;
    std::unordered_map<std::string, std::string> encoded_;
    std::optional<std::string> encodedAscii_[128];
    std::map<std::string, std::optional<std::string>> decoded_;
    std::optional<std::pair<std::array<bool, 256>, std::array<bool, 256>>> pairs_;
};

// The code page list files are written in: on Linux as the build chose it, on Windows the
// system's ANSI code page.
CodePage& ansiCodePage();

} // namespace model
