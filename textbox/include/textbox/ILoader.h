// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Scintilla's interface of a document being loaded, which SCI_CREATELOADER returns (ILoader.h in
// Scintilla's source). QScintilla installs no header with it, so it is declared here, once, for
// both windows: its three calls are the same in every Scintilla that has it, in this order, with
// Scintilla's calling convention (SCI_METHOD: __stdcall on Windows). It stands where each
// Scintilla declares it, so that the type the loader is called through is the type it has: in
// namespace Scintilla in the Scintilla 5 the Windows program is built with, at global scope in
// Debian's QScintilla. See winui/scintilla/README.md.
#if defined(_WIN32)
#define PELLORAN_SCI_METHOD __stdcall
namespace Scintilla {
#else
#define PELLORAN_SCI_METHOD
#endif

class ILoader {
  public:
    virtual int PELLORAN_SCI_METHOD Release() = 0;
    virtual int PELLORAN_SCI_METHOD AddData(const char* data, std::ptrdiff_t length) = 0;
    virtual void* PELLORAN_SCI_METHOD ConvertToDocument() = 0;

  protected:
    ~ILoader() = default;
};

#undef PELLORAN_SCI_METHOD
#if defined(_WIN32)
} // namespace Scintilla
namespace textbox {
using ILoader = Scintilla::ILoader;
}
#else
namespace textbox {
using ILoader = ::ILoader;
}
#endif
