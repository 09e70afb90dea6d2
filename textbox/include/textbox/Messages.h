// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

// The Scintilla messages and values the boxes of both windows use. Their numbers are Scintilla's
// fixed interface, the same in Debian's QScintilla and in the Scintilla the Windows program is
// built with; neither toolkit's header is read here, so each window checks the lists against its
// own (PELLORAN_TEXTBOX_CHECK in ui/platform/PlainTextBox.cpp, winui/platform/MemoBox.cpp).
//
// X(our name, Scintilla's name, number)
#define PELLORAN_TEXTBOX_MESSAGES(X)                                                               \
    X(AddRefDocument, SCI_ADDREFDOCUMENT, 2376)                                                    \
    X(AddText, SCI_ADDTEXT, 2001)                                                                  \
    X(AddUndoAction, SCI_ADDUNDOACTION, 2560)                                                      \
    X(Allocate, SCI_ALLOCATE, 2446)                                                                \
    X(AssignCmdKey, SCI_ASSIGNCMDKEY, 2070)                                                        \
    X(BeginUndoAction, SCI_BEGINUNDOACTION, 2078)                                                  \
    X(CanRedo, SCI_CANREDO, 2016)                                                                  \
    X(CanUndo, SCI_CANUNDO, 2174)                                                                  \
    X(ClearAllCmdKeys, SCI_CLEARALLCMDKEYS, 2072)                                                  \
    X(CreateDocument, SCI_CREATEDOCUMENT, 2375)                                                    \
    X(CreateLoader, SCI_CREATELOADER, 2632)                                                        \
    X(DeleteRange, SCI_DELETERANGE, 2645)                                                          \
    X(EmptyUndoBuffer, SCI_EMPTYUNDOBUFFER, 2175)                                                  \
    X(EndUndoAction, SCI_ENDUNDOACTION, 2079)                                                      \
    X(GetAnchor, SCI_GETANCHOR, 2009)                                                              \
    X(GetCharacterPointer, SCI_GETCHARACTERPOINTER, 2520)                                          \
    X(GetCurrentPos, SCI_GETCURRENTPOS, 2008)                                                      \
    X(GetDocPointer, SCI_GETDOCPOINTER, 2357)                                                      \
    X(GetLayoutCache, SCI_GETLAYOUTCACHE, 2273)                                                    \
    X(GetLength, SCI_GETLENGTH, 2006)                                                              \
    X(GetLineCount, SCI_GETLINECOUNT, 2154)                                                        \
    X(GetModEventMask, SCI_GETMODEVENTMASK, 2378)                                                  \
    X(GetPositionCache, SCI_GETPOSITIONCACHE, 2515)                                                \
    X(GetReadOnly, SCI_GETREADONLY, 2140)                                                          \
    X(GetSelectionEnd, SCI_GETSELECTIONEND, 2145)                                                  \
    X(GetSelectionStart, SCI_GETSELECTIONSTART, 2143)                                              \
    X(GetUndoCollection, SCI_GETUNDOCOLLECTION, 2019)                                              \
    X(GetStatus, SCI_GETSTATUS, 2383)                                                              \
    X(GotoPos, SCI_GOTOPOS, 2025)                                                                  \
    X(InsertText, SCI_INSERTTEXT, 2003)                                                            \
    X(ReleaseDocument, SCI_RELEASEDOCUMENT, 2377)                                                  \
    X(ReplaceSel, SCI_REPLACESEL, 2170)                                                            \
    X(ReplaceTarget, SCI_REPLACETARGET, 2194)                                                      \
    X(ScrollCaret, SCI_SCROLLCARET, 2169)                                                          \
    X(SetAdditionalSelectionTyping, SCI_SETADDITIONALSELECTIONTYPING, 2565)                        \
    X(SetCodePage, SCI_SETCODEPAGE, 2037)                                                          \
    X(SetDocPointer, SCI_SETDOCPOINTER, 2358)                                                      \
    X(SetEmptySelection, SCI_SETEMPTYSELECTION, 2556)                                              \
    X(SetEolMode, SCI_SETEOLMODE, 2031)                                                            \
    X(SetHScrollBar, SCI_SETHSCROLLBAR, 2130)                                                      \
    X(SetLayoutCache, SCI_SETLAYOUTCACHE, 2272)                                                    \
    X(SetMarginLeft, SCI_SETMARGINLEFT, 2155)                                                      \
    X(SetMarginRight, SCI_SETMARGINRIGHT, 2157)                                                    \
    X(SetMarginWidthN, SCI_SETMARGINWIDTHN, 2242)                                                  \
    X(SetModEventMask, SCI_SETMODEVENTMASK, 2359)                                                  \
    X(SetMouseSelectionRectangularSwitch, SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 2668)            \
    X(SetMultipleSelection, SCI_SETMULTIPLESELECTION, 2563)                                        \
    X(SetPasteConvertEndings, SCI_SETPASTECONVERTENDINGS, 2467)                                    \
    X(SetPositionCache, SCI_SETPOSITIONCACHE, 2514)                                                \
    X(SetReadOnly, SCI_SETREADONLY, 2171)                                                          \
    X(SetRectangularSelectionModifier, SCI_SETRECTANGULARSELECTIONMODIFIER, 2598)                  \
    X(SetScrollWidth, SCI_SETSCROLLWIDTH, 2274)                                                    \
    X(SetScrollWidthTracking, SCI_SETSCROLLWIDTHTRACKING, 2516)                                    \
    X(SetSel, SCI_SETSEL, 2160)                                                                    \
    X(SetStatus, SCI_SETSTATUS, 2382)                                                              \
    X(SetTargetRange, SCI_SETTARGETRANGE, 2686)                                                    \
    X(SetUndoCollection, SCI_SETUNDOCOLLECTION, 2012)                                              \
    X(SetVScrollBar, SCI_SETVSCROLLBAR, 2280)                                                      \
    X(SetWrapMode, SCI_SETWRAPMODE, 2268)                                                          \
    X(UsePopUp, SCI_USEPOPUP, 2371)                                                                \
    /* The plain edit's commands, which its keys and its menu run. */                              \
    X(CharLeft, SCI_CHARLEFT, 2304)                                                                \
    X(CharLeftExtend, SCI_CHARLEFTEXTEND, 2305)                                                    \
    X(CharRight, SCI_CHARRIGHT, 2306)                                                              \
    X(CharRightExtend, SCI_CHARRIGHTEXTEND, 2307)                                                  \
    X(Clear, SCI_CLEAR, 2180)                                                                      \
    X(Copy, SCI_COPY, 2178)                                                                        \
    X(Cut, SCI_CUT, 2177)                                                                          \
    X(DeleteBack, SCI_DELETEBACK, 2326)                                                            \
    X(DelWordLeft, SCI_DELWORDLEFT, 2335)                                                          \
    X(DelWordRight, SCI_DELWORDRIGHT, 2336)                                                        \
    X(DocumentEnd, SCI_DOCUMENTEND, 2318)                                                          \
    X(DocumentEndExtend, SCI_DOCUMENTENDEXTEND, 2319)                                              \
    X(DocumentStart, SCI_DOCUMENTSTART, 2316)                                                      \
    X(DocumentStartExtend, SCI_DOCUMENTSTARTEXTEND, 2317)                                          \
    X(Home, SCI_HOME, 2312)                                                                        \
    X(HomeExtend, SCI_HOMEEXTEND, 2313)                                                            \
    X(LineDown, SCI_LINEDOWN, 2300)                                                                \
    X(LineDownExtend, SCI_LINEDOWNEXTEND, 2301)                                                    \
    X(LineEnd, SCI_LINEEND, 2314)                                                                  \
    X(LineEndExtend, SCI_LINEENDEXTEND, 2315)                                                      \
    X(LineUp, SCI_LINEUP, 2302)                                                                    \
    X(LineUpExtend, SCI_LINEUPEXTEND, 2303)                                                        \
    X(NewLine, SCI_NEWLINE, 2329)                                                                  \
    X(PageDown, SCI_PAGEDOWN, 2322)                                                                \
    X(PageDownExtend, SCI_PAGEDOWNEXTEND, 2323)                                                    \
    X(PageUp, SCI_PAGEUP, 2320)                                                                    \
    X(PageUpExtend, SCI_PAGEUPEXTEND, 2321)                                                        \
    X(Paste, SCI_PASTE, 2179)                                                                      \
    X(Redo, SCI_REDO, 2011)                                                                        \
    X(SelectAll, SCI_SELECTALL, 2013)                                                              \
    X(Undo, SCI_UNDO, 2176)                                                                        \
    X(WordLeft, SCI_WORDLEFT, 2308)                                                                \
    X(WordLeftExtend, SCI_WORDLEFTEXTEND, 2309)                                                    \
    X(WordRight, SCI_WORDRIGHT, 2310)                                                              \
    X(WordRightExtend, SCI_WORDRIGHTEXTEND, 2311)

// The values those messages take and give.
#define PELLORAN_TEXTBOX_VALUES(X)                                                                 \
    X(EolCrLf, SC_EOL_CRLF, 0)                                                                     \
    X(ModContainer, SC_MOD_CONTAINER, 0x40000)                                                     \
    X(PerformedUndo, SC_PERFORMED_UNDO, 0x20)                                                      \
    X(PerformedRedo, SC_PERFORMED_REDO, 0x40)                                                      \
    X(PopUpNever, SC_POPUP_NEVER, 0)                                                               \
    X(StatusOk, SC_STATUS_OK, 0)                                                                   \
    X(StylesNone, SC_DOCUMENTOPTION_STYLES_NONE, 1)                                                \
    X(Utf8CodePage, SC_CP_UTF8, 65001)                                                             \
    X(WrapNone, SC_WRAP_NONE, 0)                                                                   \
    X(ModShift, SCMOD_SHIFT, 1)                                                                    \
    X(ModCtrl, SCMOD_CTRL, 2)                                                                      \
    X(ModAlt, SCMOD_ALT, 4)                                                                        \
    X(ModSuper, SCMOD_SUPER, 8)                                                                    \
    X(KeyBack, SCK_BACK, 8)                                                                        \
    X(KeyDelete, SCK_DELETE, 308)                                                                  \
    X(KeyDown, SCK_DOWN, 300)                                                                      \
    X(KeyEnd, SCK_END, 305)                                                                        \
    X(KeyHome, SCK_HOME, 304)                                                                      \
    X(KeyInsert, SCK_INSERT, 309)                                                                  \
    X(KeyLeft, SCK_LEFT, 302)                                                                      \
    X(KeyNext, SCK_NEXT, 307)                                                                      \
    X(KeyPrior, SCK_PRIOR, 306)                                                                    \
    X(KeyReturn, SCK_RETURN, 13)                                                                   \
    X(KeyRight, SCK_RIGHT, 303)                                                                    \
    X(KeyUp, SCK_UP, 301)

namespace textbox {

namespace sci {
// Turns one row of the message list into one constant: X(Undo, SCI_UNDO, 2176) becomes `inline
// constexpr unsigned Undo = 2176;`. The middle argument is dropped unused, so the row compiles
// where SCI_UNDO is not defined; it is there for a check against Scintilla's own header. Unsigned
// is the type of the message in Send and of KeyBinding::command. Being constant expressions, these
// can also give MenuCommand its enumerators: the smallest number in the list is 2001, so the list
// commands, numbered from 1 to 3 there, cannot meet one of them.
#define PELLORAN_TEXTBOX_MESSAGE(name, scintillaName, number)                                      \
    inline constexpr unsigned name = number;
// The same for the values, but as int, the type of a KeyBinding's key and modifiers and of the
// modification type WholeTextSteps::notice() takes. The Mod values for Shift, Ctrl, Alt and Super
// are single bits (1, 2, 4, 8), so they combine with |: Ctrl with Shift is 3. Both lists define
// their names in this one namespace, so a value must not take the name of a message: the command
// is Home (2312) and the key that may run it KeyHome (304).
#define PELLORAN_TEXTBOX_VALUE(name, scintillaName, number) inline constexpr int name = number;
PELLORAN_TEXTBOX_MESSAGES(PELLORAN_TEXTBOX_MESSAGE)
PELLORAN_TEXTBOX_VALUES(PELLORAN_TEXTBOX_VALUE)
#undef PELLORAN_TEXTBOX_MESSAGE
#undef PELLORAN_TEXTBOX_VALUE
// The margins a box has: Scintilla's five, none of them shown.
inline constexpr int kMargins = 5;
} // namespace sci

// One message to a Scintilla control, as each toolkit sends it, and its answer.
using Send =
    std::function<std::intptr_t(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)>;

} // namespace textbox
