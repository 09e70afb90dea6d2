// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The model's code page through iconv, the code page the build chose.
#include <iconv.h>

#include <stdexcept>

#include "BuildConfig.h"
#include "ModelCodePage.h"

namespace model {

namespace {

class IconvConversions final : public CodePage::Conversions {
  public:
    explicit IconvConversions(const std::string& name)
        : toCodePage_(open(name, "UTF-8")), fromCodePage_(open("UTF-8", name)) {}
    ~IconvConversions() override {
        iconv_close(toCodePage_);
        iconv_close(fromCodePage_);
    }
    IconvConversions(const IconvConversions&) = delete;
    IconvConversions& operator=(const IconvConversions&) = delete;

    bool toCodePage(std::string_view character, std::string& out) override {
        return convert(toCodePage_, character, out);
    }
    bool fromCodePage(std::string_view bytes, std::string& out) override {
        return convert(fromCodePage_, bytes, out);
    }

  private:
    static iconv_t open(const std::string& to, const std::string& from) {
        const iconv_t descriptor = iconv_open(to.c_str(), from.c_str());
        if (descriptor == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert " + from + " to " + to);
        return descriptor;
    }

    // The bytes iconv gives for the input, or false when it refuses or gives nothing.
    static bool convert(iconv_t cd, std::string_view in, std::string& out) {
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

    iconv_t toCodePage_;
    iconv_t fromCodePage_;
};

} // namespace

CodePage& ansiCodePage() {
    static CodePage codePage(PELLORAN_ANSI_CODEPAGE,
                             std::make_unique<IconvConversions>(PELLORAN_ANSI_CODEPAGE));
    return codePage;
}

} // namespace model
