// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/ImportLinkList.h"

#include <cstring>
#include <optional>
#include <utility>

#include "batching/FileIo.h"
#include "batching/LineRule.h"
#include "batching/LinkListDecoder.h"
#include "batching/TextCapacity.h"

namespace batching {

namespace {

// checkTextCapacity and countLines over text that arrives in pieces. A piece never ends between
// a CR and its LF, so a line's CR is always in the piece of its LF.
class CapacityCheck {
  public:
    explicit CapacityCheck(const TextPieceSink& sink) : sink_(sink) {}

    void take(std::string_view piece) {
        size_ += piece.size();
        if (size_ > kTextCapacity) {
            throw CapacityError();
        }
        std::size_t lineStart = 0;
        while (true) {
            const auto* found = static_cast<const char*>(
                std::memchr(piece.data() + lineStart, '\n', piece.size() - lineStart));
            if (found == nullptr) {
                lineLength_ += piece.size() - lineStart;
                break;
            }
            const auto breakAt = static_cast<std::size_t>(found - piece.data());
            lineLength_ += breakAt - lineStart;
            if (breakAt > 0 && piece[breakAt - 1] == '\r') {
                --lineLength_;
            }
            endLine();
            lineStart = breakAt + 1;
        }
        lastByte_ = piece.back();
        // Past a line too long the text is only measured: a larger total is the error named.
        if (!tooLong_ && lineLength_ <= kLineCapacity) {
            sink_(piece);
        }
    }

    // The line count; throws for a line too long once the whole size is known.
    std::size_t finish() {
        if (size_ != 0 && lastByte_ != '\n') {
            endLine();
        }
        if (tooLong_) {
            throw CapacityError(*tooLong_);
        }
        return lines_;
    }

  private:
    void endLine() {
        ++lines_;
        if (!tooLong_ && lineLength_ > kLineCapacity) {
            tooLong_ = "line " + std::to_string(lines_) + " is " + std::to_string(lineLength_) +
                       " bytes long, and a line may have at most " + std::to_string(kLineCapacity);
        }
        lineLength_ = 0;
    }

    const TextPieceSink& sink_;
    std::size_t size_ = 0;
    std::size_t lines_ = 0;
    std::size_t lineLength_ = 0;
    char lastByte_ = '\0';
    std::optional<std::string> tooLong_;
};

} // namespace

ImportedLinkList importLinkList(const std::string& path, const std::string& codePage) {
    // By its full path: the working directory may change before the list files are written.
    const std::string file = fullPath(path);
    ImportedLinkList list;
    DecodedLinkList decoded = readLinkList(readWholeFile(file), codePage);
    list.text = std::move(decoded.text);
    list.replacements = decoded.replacements;
    list.firstReplacedLine = decoded.firstReplacedLine;
    checkTextCapacity(list.text);
    list.lineCount = countLines(list.text);
    list.folder = parentFolder(file);
    return list;
}

LoadedLinkList importLinkListInPieces(const std::string& path, const TextPieceSink& sink,
                                      const std::string& codePage, std::size_t pieceSize) {
    const std::string file = fullPath(path);
    const std::string bytes = readWholeFile(file);
    CapacityCheck check(sink);
    const LinkListReading reading = readLinkListInPieces(
        bytes, [&check](std::string_view piece) { check.take(piece); }, codePage, pieceSize);
    LoadedLinkList list;
    list.lineCount = check.finish();
    list.size = reading.size;
    list.replacements = reading.replacements;
    list.firstReplacedLine = reading.firstReplacedLine;
    list.folder = parentFolder(file);
    return list;
}

} // namespace batching
