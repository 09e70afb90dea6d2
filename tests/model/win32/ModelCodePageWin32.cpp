// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The model's code page through WideCharToMultiByte and MultiByteToWideChar with the system's
// ANSI code page, one character at a time.
#include <windows.h>

#include <string>

#include "ModelCodePage.h"

namespace model {

namespace {

std::wstring wideOf(std::string_view utf8) {
    const int length = static_cast<int>(utf8.size());
    const int units =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (units <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), units);
    return wide;
}

std::string utf8Of(std::wstring_view wide) {
    const int length = static_cast<int>(wide.size());
    const int bytes =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return {};
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

class AnsiConversions final : public CodePage::Conversions {
  public:
    bool toCodePage(std::string_view character, std::string& out) override {
        const std::wstring wide = wideOf(character);
        if (wide.empty())
            return false;
        const int units = static_cast<int>(wide.size());
        // No best fit: a character the code page lacks must not come out as a look-alike.
        BOOL usedDefault = FALSE;
        const int bytes = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), units,
                                                nullptr, 0, nullptr, &usedDefault);
        if (bytes <= 0 || usedDefault)
            return false;
        out.assign(static_cast<std::size_t>(bytes), '\0');
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), units, out.data(), bytes,
                              nullptr, &usedDefault);
        return !usedDefault;
    }

    bool fromCodePage(std::string_view bytes, std::string& out) override {
        const int length = static_cast<int>(bytes.size());
        const int units =
            ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
        if (units <= 0)
            return false;
        std::wstring wide(static_cast<std::size_t>(units), L'\0');
        ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(),
                              units);
        // A private-use character is a code the code page leaves undefined or to its users:
        // no character of a list (glibc reads no character there either).
        for (const wchar_t unit : wide)
            if (unit >= 0xE000 && unit <= 0xF8FF)
                return false;
        out = utf8Of(wide);
        return !out.empty();
    }
};

} // namespace

CodePage& ansiCodePage() {
    static CodePage codePage("CP" + std::to_string(::GetACP()),
                             std::make_unique<AnsiConversions>());
    return codePage;
}

} // namespace model
