// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StyleManager.h"

#include <cwctype>
#include <memory>
#include <string_view>

#include "MessageBoxes.h"
#include "StyleSheet.h"
#include "batching/WideText.h"
#include "form/FormText.h"

namespace {

// Turns a style sheet embedded as a resource into the palette of the window. TrySetStyle reads the
// resource text, parses it with StyleSheet and has paletteFrom collect the colours; only a
// complete palette replaces the one held here. This pointer is the state the manager's methods
// share: null stands for the system's default look.
std::unique_ptr<Palette> active;

std::optional<std::string> styleResource(const std::wstring& name, HMODULE module) {
    std::wstring resourceName;
    // "Ruby Graphite" becomes RUBYGRAPHITE. Only the plain space is dropped; other white space
    // stays in the name.
    for (const wchar_t c : name) {
        if (c != L' ') {
            resourceName += static_cast<wchar_t>(std::towupper(c));
        }
    }
    const HRSRC resource = ::FindResourceW(module, resourceName.c_str(), L"VCLSTYLE");
    if (resource == nullptr) {
        return std::nullopt;
    }
    const HGLOBAL loaded = ::LoadResource(module, resource);
    const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (data == nullptr) {
        return std::nullopt;
    }
    // The length comes from the resource itself, as its bytes need not end in a zero.
    return std::string(static_cast<const char*>(data), ::SizeofResource(module, resource));
}

} // namespace

std::optional<Palette> paletteFrom(const StyleSheet& sheet) {
    bool complete = true;
    // Looks up one colour and clears complete when it is missing. The 0 filled in then is also the
    // value of real black, so the flag, not the colour, tells whether the lookup worked.
    const auto take = [&](std::string_view selector, std::string_view property) -> COLORREF {
        const std::optional<unsigned long> colour = sheet.colour(selector, property);
        complete = complete && colour.has_value();
        return colour.value_or(0);
    };
    Palette p{};
    p.window = take("QWidget#Form1", "background-color");
    p.text = take("QWidget#Form1", "color");
    p.pane = take("QTabWidget::pane", "background-color");
    // A border may carry more than a colour, as in "1px solid #102030"; colour() takes the part
    // from the last # on.
    p.paneEdge = take("QTabWidget::pane", "border");
    p.tabFace = take("QTabBar::tab", "background-color");
    p.tabText = take("QTabBar::tab", "color");
    p.tabEdge = take("QTabBar::tab", "border");
    p.tabLitEdge = take("QTabBar::tab", "border-top-color");
    // Selectors are matched by their exact text, with no fallback from a state to its base rule,
    // so the sheet has to give these colours under :selected itself.
    p.tabSelectedFace = take("QTabBar::tab:selected", "background-color");
    p.tabSelectedText = take("QTabBar::tab:selected", "color");
    p.tabSelectedEdge = take("QTabBar::tab:selected", "border-color");
    p.tabSelectedLitEdge = take("QTabBar::tab:selected", "border-top-color");
    p.buttonFace = take("QPushButton", "background-color");
    p.buttonText = take("QPushButton", "color");
    p.buttonEdge = take("QPushButton", "border");
    p.buttonLitEdge = take("QPushButton", "border-top-color");
    p.buttonHoverFace = take("QPushButton:hover", "background-color");
    p.buttonHoverEdge = take("QPushButton:hover", "border-color");
    p.buttonFocusEdge = take("QPushButton:focus", "border-color");
    p.buttonPressedFace = take("QPushButton:pressed", "background-color");
    p.buttonPressedText = take("QPushButton:pressed", "color");
    p.buttonPressedEdge = take("QPushButton:pressed", "border-color");
    p.textArea = take("PlainTextBox", "qproperty-paperColor");
    p.textAreaText = take("PlainTextBox", "qproperty-textColor");
    p.textAreaEdge = take("PlainTextBox", "border");
    p.textAreaCaret = take("PlainTextBox", "qproperty-caretColor");
    p.textAreaSelection = take("PlainTextBox", "qproperty-selectionBackgroundColor");
    p.textAreaSelectionText = take("PlainTextBox", "qproperty-selectionForegroundColor");
    p.link = take("QLabel#Label2", "color");
    p.groupEdge = take("QGroupBox", "border");
    p.barFace = take("QStatusBar", "background-color");
    p.barText = take("QStatusBar", "color");
    p.barEdge = take("QStatusBar", "border-top");
    p.panelEdge = take("QStatusBar QLabel", "border");
    if (!complete) {
        return std::nullopt;
    }
    return p;
}

bool TStyleManager::TrySetStyle(const std::wstring& name, bool showErrorDialog, HMODULE module) {
    std::optional<Palette> palette;
    if (const std::optional<std::string> text = styleResource(name, module)) {
        palette = paletteFrom(StyleSheet(*text));
    }
    // Reached both when the resource can't be read and when a colour is missing. The palette in
    // use is left alone, so a style set earlier stays in force.
    if (!palette) {
        if (showErrorDialog) {
            ShowErrorBox(batching::toWide(form::styleNotFoundMessage(batching::toUtf8(name))));
        }
        return false;
    }
    active = std::make_unique<Palette>(*palette);
    return true;
}

// The pointer is borrowed: the next successful TrySetStyle, or useDefaultLook, frees the palette
// behind it, so fetch it again rather than keep it.
const Palette* TStyleManager::activePalette() {
    return active.get();
}

void TStyleManager::useDefaultLook() {
    active.reset();
}
