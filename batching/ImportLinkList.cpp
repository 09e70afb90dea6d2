// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/ImportLinkList.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "batching/FileIo.h"
#include "batching/LineRule.h"
#include "batching/LinkListDecoder.h"
#include "batching/TextCapacity.h"
#include "detail/TextHash.h"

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

    std::size_t size() const { return size_; }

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

namespace {

// A piece of the text as the decoding cut it, when the text is the file's bytes as they are.
struct PieceAsRead {
    std::size_t size;
    std::uint64_t hash;
};

// Decodes the bytes to `check`, unless the text turns out to be the bytes as they are (the
// usual list: ASCII or UTF-8 with CR LF breaks). Then nothing is handed on and the pieces are
// returned, to be read back from the file once the bytes are gone: the box's copy is then the
// only whole one.
std::optional<std::vector<PieceAsRead>>
decodeUnlessAsItIs(std::string_view bytes, CapacityCheck& check, const std::string& codePage,
                   std::size_t pieceSize, LinkListReading& reading) {
    std::vector<PieceAsRead> pieces;
    std::size_t handed = 0;
    bool asItIs = true;
    const auto take = [&](std::string_view piece) {
        // Most pieces are the bytes themselves, which need no comparing.
        const std::string_view same = bytes.substr(handed, piece.size());
        if (asItIs && (piece.data() == same.data() || piece == same)) {
            pieces.push_back({piece.size(), detail::textHash(piece)});
            handed += piece.size();
            return;
        }
        if (asItIs) {
            // What came before was the bytes as they are: it goes on first, cut as it came.
            asItIs = false;
            std::size_t at = 0;
            for (const PieceAsRead& earlier : pieces) {
                check.take(bytes.substr(at, earlier.size));
                at += earlier.size;
            }
            pieces.clear();
        }
        check.take(piece);
    };
    reading = readLinkListInPieces(bytes, take, codePage, pieceSize);
    if (asItIs && handed == bytes.size()) {
        return pieces;
    }
    return std::nullopt;
}

// The file read back in the pieces the decoding cut, each checked against what was read
// first: a file changed in between is an error, not a different list.
void readBackAsItIs(const std::string& file, const std::vector<PieceAsRead>& pieces,
                    CapacityCheck& check, std::size_t pieceSize) {
    std::string pending;
    pending.reserve(2 * pieceSize);
    std::size_t next = 0;
    const auto changed = [&file] {
        return FileError("Cannot read file \"" + file + "\": it changed while it was read");
    };
    readFileInPieces(file, pieceSize, [&](std::string_view read) {
        pending.append(read);
        std::size_t at = 0;
        while (next < pieces.size() && pending.size() - at >= pieces[next].size) {
            const std::string_view piece(pending.data() + at, pieces[next].size);
            if (detail::textHash(piece) != pieces[next].hash) {
                throw changed();
            }
            check.take(piece);
            at += pieces[next].size;
            ++next;
        }
        pending.erase(0, at);
        if (next == pieces.size() && !pending.empty()) {
            throw changed();
        }
    });
    if (next != pieces.size()) {
        throw changed();
    }
}

} // namespace

LoadedLinkList importLinkListInPieces(const std::string& path, const TextPieceSink& sink,
                                      const std::string& codePage, std::size_t pieceSize) {
    const std::string file = fullPath(path);
    CapacityCheck check(sink);
    LinkListReading reading;
    std::optional<std::vector<PieceAsRead>> asItIs;
    {
        const std::string bytes = readWholeFile(file);
        asItIs = decodeUnlessAsItIs(bytes, check, codePage, pieceSize, reading);
    }
    if (asItIs) {
        readBackAsItIs(file, *asItIs, check, pieceSize);
    }
    LoadedLinkList list;
    list.lineCount = check.finish();
    list.size = check.size();
    list.replacements = reading.replacements;
    list.firstReplacedLine = reading.firstReplacedLine;
    list.folder = parentFolder(file);
    return list;
}

} // namespace batching
