// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The texts the form shows and sends, in UTF-8; each window only converts them for its toolkit.
namespace form {

// The program's name as the form shows it (the caption, before the version) and sends it (the web
// links' SoftId).
inline constexpr const char* kSoftId = "Pelloran";
inline constexpr const char* kSoftName = "Pelloran";

// The notice after a run that wrote the whole list.
inline constexpr const char* kCompletionNotice = "生成完毕";

// Out of memory part way through an edit, after which the box's document took no more edits: the
// box holds its text again in a new document, and the steps to undo are gone.
inline constexpr const char* kUndoLostNotice = "Out of memory (文本框的撤销记录已清空)";

// The default error box's text: a period is added unless the message is empty or ends in a
// period or a character whose code is below the period's.
std::string errorBoxText(std::string_view message);

// Text that is UTF-8 throughout: each byte that is not part of a UTF-8 character (a file name in
// another code page) becomes "\xNN", so the name stays recognisable and the box can show it.
std::string validUtf8(std::string_view bytes);

// The longest unbroken run of characters a box shows whole.
inline constexpr std::size_t kBoxRunLength = 80;

// Every run of characters without a space or line break that is longer than maxRunLength keeps
// its start and its end with "…" between, maxRunLength characters in all: a long path would push
// the box, and the reason after the path, off the screen. The text must be valid UTF-8.
std::string elideLongRuns(std::string_view text, std::size_t maxRunLength = kBoxRunLength);

// What a message box of either window shows for a message: valid UTF-8, long runs elided.
std::string messageBoxText(std::string_view message);

// The address the update button and the blog link open: the program and its version go along.
std::string webAddress(std::string_view host, std::string_view softId, std::string_view version);

// Status panel 0 after an import: 共N条.
std::string lineCountText(std::size_t lineCount);

// What the error box says about an exception that escaped a handler.
std::string exceptionMessage(std::exception_ptr error);

// The style manager's error for a style it does not have.
std::string styleNotFoundMessage(std::string_view styleName);

// The error when the shell started no browser for an address: a click that silently does
// nothing leaves the user waiting for a page that never comes.
std::string noBrowserMessage(std::string_view address);

// The notice after an import that went through although some places of the file could not be
// read: how many, and the line of the first, so the user can look at them.
std::string replacementNotice(std::string_view fileName, std::size_t places, std::size_t firstLine);

// The error when no file manager opened the folder of the lists.
std::string noFileManagerMessage(std::string_view folder);

// Status panel 1 before any run: where the list files will go ("保存到 D:\下载").
std::string outputFolderText(std::string_view folder);

// Status panel 1 after a run: the numbers it wrote, as ranges, and the folder
// ("已生成 3–5.downlist　D:\下载", "已生成 3、5–6.downlist　…"); outputFolderText where it wrote
// none.
std::string writtenFilesText(const std::vector<std::int64_t>& numbers, std::string_view folder);

// The text shortened in the middle with "…" until `measure` (its width on the screen) fits
// `width`; the text itself where it fits. Cut between characters, never inside one.
std::string elideMiddle(std::string_view text, int width,
                        const std::function<int(std::string_view)>& measure);

} // namespace form
