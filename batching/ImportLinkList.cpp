// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/ImportLinkList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "batching/FileIo.h"
#include "batching/LineRule.h"
#include "batching/LinkListDecoder.h"
#include "batching/TextCapacity.h"
#include "detail/ByteScan.h"
#include "detail/SystemFiles.h"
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

namespace {

FileError changedWhileRead(const std::string& file) {
    return detail::fileError("Cannot read file", file, "The file changed while it was read");
}

// A piece of the text as the decoding cut it, when the text is the file's bytes as they are.
struct PieceAsRead {
    std::size_t size;
    std::uint64_t hash;
};

// Decodes the bytes to `check`, unless the text turns out to be the bytes as they are (the
// usual list: ASCII or UTF-8 with CR LF breaks). Then nothing is handed on and the pieces are
// returned, to be read back from the file once the bytes are gone: the box's copy is then the
// only whole one.
template <class Check>
std::optional<std::vector<PieceAsRead>>
decodeUnlessAsItIs(std::string_view bytes, Check& check, const std::string& codePage,
                   std::size_t pieceSize, LinkListReport& reading) {
    std::vector<PieceAsRead> pieces;
    std::size_t handed = 0;
    bool asItIs = true;
    // What came before was the bytes as they are: it goes on first, cut as it came.
    const auto handOnWhatCameBefore = [&] {
        if (!asItIs) {
            return;
        }
        asItIs = false;
        std::size_t at = 0;
        for (const PieceAsRead& earlier : pieces) {
            check.take(bytes.substr(at, earlier.size));
            at += earlier.size;
        }
        pieces.clear();
    };
    const auto take = [&](std::string_view piece) {
        // Most pieces are the bytes themselves, which need no comparing.
        const std::string_view same = bytes.substr(handed, piece.size());
        if (asItIs && (piece.data() == same.data() || piece == same)) {
            pieces.push_back({piece.size(), detail::textHash(piece)});
            handed += piece.size();
            return;
        }
        handOnWhatCameBefore();
        check.take(piece);
    };
    reading = readLinkListInPieces(bytes, take, codePage, pieceSize);
    if (asItIs && handed == bytes.size()) {
        return pieces;
    }
    // A text that matched the bytes as far as it went but is shorter (a mark followed by its own
    // bytes again) was not the bytes as they are either.
    handOnWhatCameBefore();
    return std::nullopt;
}

// The file read back in the pieces the decoding cut, each checked against what was read
// first: a file changed in between is an error, not a different list.
template <class Check>
void readBackAsItIs(const std::string& file, const std::vector<PieceAsRead>& pieces, Check& check,
                    std::size_t pieceSize) {
    std::string pending;
    pending.reserve(2 * pieceSize);
    std::size_t next = 0;
    const auto changed = [&file] { return changedWhileRead(file); };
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
        return true;
    });
    if (next != pieces.size()) {
        throw changed();
    }
}

// The usual list is ASCII with CR LF breaks: the same text in every reading, with nothing to
// replace. Such bytes go on as they are read, and a list that is all such bytes is loaded in
// one pass, never held whole. At the first piece that may read otherwise the pass stops.
class PlainStart {
  public:
    explicit PlainStart(CapacityCheck& check) : check_(check) {}

    // Whether the pass goes on: false at the first piece that may read otherwise.
    bool take(std::string_view read) {
        // A NUL in the first two bytes may begin UTF-16 without its mark.
        if (handed_.empty() && !pendingCr_ && !read.empty() &&
            (read.front() == '\0' || (read.size() > 1 && read[1] == '\0'))) {
            return stop();
        }
        if (pendingCr_) {
            // The CR of the last piece goes on with its LF, a piece never ending between them.
            if (read.front() != '\n') {
                return stop();
            }
            pendingCr_ = false;
            handOn(std::string_view("\r\n"));
            read.remove_prefix(1);
        }
        const char* at = read.data();
        const char* const end = at + read.size();
        while ((at = scan::findLineBreakOrNonAscii(at, end)) != end) {
            if (*at == '\r' && at + 1 != end && at[1] == '\n') {
                at += 2;
            } else if (*at == '\r' && at + 1 == end) {
                pendingCr_ = true;
                read.remove_suffix(1);
                break;
            } else {
                return stop();
            }
        }
        if (!read.empty()) {
            handOn(read);
        }
        return true;
    }

    // Whether the whole file was such bytes.
    bool finish() const { return !stopped_ && !pendingCr_; }

    const std::vector<PieceAsRead>& handed() const { return handed_; }

  private:
    bool stop() {
        stopped_ = true;
        return false;
    }

    void handOn(std::string_view piece) {
        handed_.push_back({piece.size(), detail::textHash(piece)});
        check_.take(piece);
    }

    CapacityCheck& check_;
    bool stopped_ = false;
    bool pendingCr_ = false;
    std::vector<PieceAsRead> handed_;
};

// The whole file's reading after a plain start went on: the reading begins with the same text
// (ASCII reads the same in every reading, and the start held no mark), so that much is checked
// against what went on, as the pieces were cut, and passed over. A difference means the file
// changed since the first read.
class AfterPlainStart {
  public:
    AfterPlainStart(const std::vector<PieceAsRead>& handed, CapacityCheck& check,
                    const std::string& file)
        : handed_(handed), check_(check), file_(file) {}

    void take(std::string_view piece) {
        while (next_ < handed_.size() && !piece.empty()) {
            const std::size_t wanted = handed_[next_].size - pending_.size();
            const std::string_view part = piece.substr(0, wanted);
            pending_.append(part);
            piece.remove_prefix(part.size());
            if (pending_.size() < handed_[next_].size) {
                return;
            }
            if (detail::textHash(pending_) != handed_[next_].hash) {
                throw changedWhileRead(file_);
            }
            pending_.clear();
            ++next_;
        }
        if (!piece.empty()) {
            check_.take(piece);
        }
    }

    void finish() const {
        if (next_ != handed_.size()) {
            throw changedWhileRead(file_);
        }
    }

  private:
    const std::vector<PieceAsRead>& handed_;
    CapacityCheck& check_;
    const std::string& file_;
    std::size_t next_ = 0;
    std::string pending_;
};

} // namespace

LinkListReport importLinkListInPieces(const std::string& path, const TextPieceSink& sink,
                                      const std::string& codePage, std::size_t pieceSize) {
    const std::string file = fullPath(path);
    pieceSize = std::max(pieceSize, kSmallestTextPiece);
    CapacityCheck check(sink);
    LinkListReport reading;
    PlainStart plain(check);
    readFileInPieces(file, pieceSize, [&plain](std::string_view read) { return plain.take(read); });
    if (!plain.finish()) {
        AfterPlainStart rest(plain.handed(), check, file);
        std::optional<std::vector<PieceAsRead>> asItIs;
        {
            const std::string bytes = readWholeFile(file);
            asItIs = decodeUnlessAsItIs(bytes, rest, codePage, pieceSize, reading);
        }
        if (asItIs) {
            readBackAsItIs(file, *asItIs, rest, pieceSize);
        }
        rest.finish();
    }
    LinkListReport list = reading;
    list.lineCount = check.finish();
    list.size = check.size();
    if (list.replacements != 0) {
        list.firstReplacedFile = file;
    }
    list.folder = parentFolder(file);
    return list;
}

LinkListReport importLinkListsInPieces(const std::vector<std::string>& paths,
                                       const TextPieceSink& sink, const std::string& codePage,
                                       std::size_t pieceSize) {
    if (paths.size() == 1) {
        return importLinkListInPieces(paths.front(), sink, codePage, pieceSize);
    }
    LinkListReport whole;
    char lastByte = '\n';
    const auto take = [&](std::string_view piece) {
        // Each file fits on its own; together they must too.
        if (piece.size() > kTextCapacity - whole.size) {
            throw CapacityError();
        }
        whole.size += piece.size();
        lastByte = piece.back();
        sink(piece);
    };
    for (const std::string& path : paths) {
        // A file whose last line has no break must not run into the next file's first line.
        if (lastByte != '\n') {
            take("\r\n");
        }
        const LinkListReport part = importLinkListInPieces(path, take, codePage, pieceSize);
        if (whole.replacements == 0 && part.replacements != 0) {
            whole.firstReplacedLine = whole.lineCount + part.firstReplacedLine;
            whole.firstReplacedFile = part.firstReplacedFile;
        }
        whole.replacements += part.replacements;
        whole.lineCount += part.lineCount;
        if (whole.folder.empty()) {
            whole.encoding = part.encoding;
            whole.folder = part.folder;
        }
    }
    return whole;
}

} // namespace batching
