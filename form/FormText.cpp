// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/FormText.h"

#include <new>
#include <stdexcept>

namespace form {

std::string errorBoxText(std::string_view message) {
    // A UTF-8 sequence ends in a byte above 0x7F, as its character's code is above the period's.
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.') {
        return std::string(message);
    }
    return std::string(message) + '.';
}

std::string webAddress(std::string_view host, std::string_view softId, std::string_view version) {
    std::string address = "http://";
    address += host;
    address += "/?qq=";
    address += softId;
    address += version;
    return address;
}

std::string lineCountText(std::size_t lineCount) {
    return "共" + std::to_string(lineCount) + "条";
}

std::string exceptionMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return "Out of memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

std::string styleNotFoundMessage(std::string_view styleName) {
    return "Style '" + std::string(styleName) + "' not found";
}

std::string noBrowserMessage(std::string_view address) {
    return "Cannot open the address " + std::string(address) + ": no web browser could be started";
}

std::string replacementNotice(std::string_view fileName, std::size_t places,
                              std::size_t firstLine) {
    const std::string where = " in \"" + std::string(fileName) + "\" could not be read and ";
    const std::string line = std::to_string(firstLine) + ".";
    if (places == 1) {
        return "1 place" + where + "was replaced by \uFFFD; it is on line " + line;
    }
    return std::to_string(places) + " places" + where +
           "were replaced by \uFFFD; the first is on line " + line;
}

} // namespace form
