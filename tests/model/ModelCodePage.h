// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace model {

// The ANSI code page, one character at a time through iconv. Slow, and plainly right: a
// character either converts to some bytes or is written as its UTF-8 bytes percent-encoded
// with uppercase hex. A character iconv "converts" to nothing at all is percent-encoded too:
// a link must not lose a character without a trace.
class CodePage {
  public:
    explicit CodePage(std::string name);
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    const std::string& name() const { return name_; }

    // Valid UTF-8 to the bytes of a list file.
    std::string encode(std::string_view utf8);
    // The code page's bytes to UTF-8: a byte, or a byte and the next, that converts is that
    // character; any other byte is U+FFFD and decoding goes on at the next byte.
    std::string decode(std::string_view bytes);
    // Whether the character converts to some bytes (without percent-encoding).
    bool represents(std::string_view character);

  private:
    // The bytes iconv gives for the input, or false when it refuses or gives nothing.
    bool convert(void* descriptor, std::string_view in, std::string& out);

    std::string name_;
    void* toCodePage_;
    void* fromCodePage_;
    std::unordered_map<std::string, std::string> encoded_;
    std::optional<std::string> encodedAscii_[128];
    std::map<std::string, std::optional<std::string>> decoded_;
};

// The code page list files are written in, as the build chose it.
CodePage& ansiCodePage();

} // namespace model
