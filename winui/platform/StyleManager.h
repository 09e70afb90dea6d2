// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <optional>
#include <string>

class StyleSheet;

// The colours of the Ruby Graphite look, as its style sheet gives them.
struct Palette {
    COLORREF window, text, pane, paneEdge;
    COLORREF tabFace, tabText, tabEdge, tabLitEdge;
    COLORREF tabSelectedFace, tabSelectedText, tabSelectedEdge, tabSelectedLitEdge;
    COLORREF buttonFace, buttonText, buttonEdge, buttonLitEdge;
    COLORREF buttonHoverFace, buttonHoverEdge, buttonFocusEdge;
    COLORREF buttonPressedFace, buttonPressedText, buttonPressedEdge;
    COLORREF textArea, textAreaText, textAreaEdge;
    COLORREF textAreaCaret, textAreaSelection, textAreaSelectionText;
    COLORREF link, groupEdge;
    COLORREF barFace, barText, barEdge, panelEdge;
};

// Every colour of the palette from the sheet; nothing when one is missing.
std::optional<Palette> paletteFrom(const StyleSheet& sheet);

// The style manager of the form: a style is a style sheet embedded in the program as a resource
// of type VCLSTYLE named after the style without spaces (RUBYGRAPHITE).
class TStyleManager {
  public:
    // Makes the style the look of every window created from now on. When it is not there, or
    // lacks a colour, shows "Style '<name>' not found" (if asked to) and keeps the default look.
    static bool TrySetStyle(const std::wstring& name, bool showErrorDialog = true,
                            HMODULE module = nullptr);

    // The palette of the style in use; null for the system's default look.
    static const Palette* activePalette();

    // Back to the default look, for tests.
    static void useDefaultLook();
};
