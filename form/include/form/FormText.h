// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

// The texts the form shows and sends, in UTF-8; each window only converts them for its toolkit.
namespace form {

// The default error box's text: a period is added unless the message is empty or ends in a
// period or a character whose code is below the period's.
std::string errorBoxText(std::string_view message);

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

} // namespace form
