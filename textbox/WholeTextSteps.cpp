// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "textbox/WholeTextSteps.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

#include "batching/TextCapacity.h"
#include "textbox/TextBox.h"

namespace textbox {

namespace {

// A piece's lengths fit its 32 bits: no box holds more.
static_assert(batching::kTextCapacity < std::numeric_limits<std::uint32_t>::max());

// The bytes both texts must share from a place on for the two to be taken as in step again: few,
// as a link from a page's source has as few as "type=zip" between its "&amp;" and its end.
constexpr std::size_t kInStep = 4;
// The bytes of its own the after text may have where the two part: a line break put in place of
// a space between two links.
constexpr std::size_t kOwnBytes = 4;

// The bytes the two texts share from their starts.
std::size_t sharedLength(std::string_view a, std::string_view b) {
    const std::size_t length = std::min(a.size(), b.size());
    constexpr std::size_t kBlock = 64;
    std::size_t shared = 0;
    while (shared + kBlock <= length &&
           std::memcmp(a.data() + shared, b.data() + shared, kBlock) == 0)
        shared += kBlock;
    while (shared < length && a[shared] == b[shared])
        ++shared;
    return shared;
}

struct Place {
    std::size_t before;
    std::size_t after;
};

// Where the texts, parted at `from`, next share kInStep bytes (or the after text's last bytes):
// the nearest place in the before text, with the fewest bytes of the after text's own before it.
// None where they never do. The search passes over each byte of the before text about once.
std::optional<Place> nextInStep(std::string_view before, std::string_view after, Place from) {
    const std::size_t own = std::min(kOwnBytes, after.size() - from.after - 1);
    // Bit k of a byte's entry: the after text's own k bytes are followed by that byte.
    std::array<std::uint8_t, 256> starts{};
    for (std::size_t k = 0; k <= own; ++k)
        starts[static_cast<unsigned char>(after[from.after + k])] |=
            static_cast<std::uint8_t>(1U << k);
    for (std::size_t at = from.before; at < before.size(); ++at) {
        unsigned candidates = starts[static_cast<unsigned char>(before[at])];
        while (candidates != 0) {
            const auto k = static_cast<std::size_t>(std::countr_zero(candidates));
            candidates &= candidates - 1;
            if (at == from.before && k == 0)
                continue; // where they parted
            const std::size_t length = std::min(kInStep, after.size() - from.after - k);
            if (at + length <= before.size() &&
                std::memcmp(before.data() + at, after.data() + from.after + k, length) == 0)
                return Place{at, from.after + k};
        }
    }
    return std::nullopt;
}

} // namespace

TextChange TextChange::between(std::string_view before, std::string_view after) {
    TextChange change;
    change.beforeSize_ = before.size();
    change.afterSize_ = after.size();
    // First where the texts part, then their bytes, each store the size it needs: a store that
    // grew as it went would hold up to twice the bytes at its peak.
    Place place{0, 0};
    std::size_t beforeBytes = 0;
    std::size_t afterBytes = 0;
    for (;;) {
        const std::size_t shared =
            sharedLength(before.substr(place.before), after.substr(place.after));
        place.before += shared;
        place.after += shared;
        if (place.before == before.size() && place.after == after.size())
            break;
        Place next{before.size(), after.size()};
        // Texts that part every few bytes would cost more in pieces than the text itself: from
        // there on, the rest is one piece.
        if (place.before < before.size() && place.after < after.size() &&
            change.pieces_.size() < before.size() / (4 * sizeof(Piece)))
            next = nextInStep(before, after, place).value_or(next);
        change.pieces_.push_back({place.after,
                                  static_cast<std::uint32_t>(next.before - place.before),
                                  static_cast<std::uint32_t>(next.after - place.after)});
        beforeBytes += next.before - place.before;
        afterBytes += next.after - place.after;
        place = next;
    }
    change.pieces_.shrink_to_fit();
    change.beforeBytes_.reserve(beforeBytes);
    change.afterBytes_.reserve(afterBytes);
    std::size_t beforeAt = 0;
    std::size_t afterAt = 0;
    for (const Piece& piece : change.pieces_) {
        beforeAt += piece.at - afterAt;
        change.beforeBytes_.append(before.substr(beforeAt, piece.beforeLength));
        change.afterBytes_.append(after.substr(piece.at, piece.afterLength));
        beforeAt += piece.beforeLength;
        afterAt = piece.at + piece.afterLength;
    }
    return change;
}

std::string TextChange::before(std::string_view after) const {
    if (after.size() != afterSize_)
        throw std::logic_error("a text change made again from a text it was not made with");
    std::string text;
    text.reserve(beforeSize_);
    std::size_t from = 0;
    std::size_t own = 0;
    for (const Piece& piece : pieces_) {
        text.append(after.substr(from, piece.at - from));
        text.append(std::string_view(beforeBytes_).substr(own, piece.beforeLength));
        own += piece.beforeLength;
        from = piece.at + piece.afterLength;
    }
    text.append(after.substr(from));
    return text;
}

std::string TextChange::after(std::string_view before) const {
    if (before.size() != beforeSize_)
        throw std::logic_error("a text change made again from a text it was not made with");
    std::string text;
    text.reserve(afterSize_);
    std::size_t from = 0; // in the before text
    std::size_t afterAt = 0;
    std::size_t own = 0;
    for (const Piece& piece : pieces_) {
        const std::size_t at = from + (piece.at - afterAt);
        text.append(before.substr(from, at - from));
        text.append(std::string_view(afterBytes_).substr(own, piece.afterLength));
        own += piece.afterLength;
        from = at + piece.beforeLength;
        afterAt = piece.at + piece.afterLength;
    }
    text.append(before.substr(from));
    return text;
}

std::size_t TextChange::heldBytes() const {
    return pieces_.capacity() * sizeof(Piece) + beforeBytes_.capacity() + afterBytes_.capacity();
}

namespace {

// Sends the box's own messages: the notices they cause are not the user's undo or redo.
class Busy {
  public:
    explicit Busy(bool& busy) : busy_(busy), was_(busy) { busy_ = true; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    ~Busy() { busy_ = was_; }

  private:
    bool& busy_;
    bool was_;
};

// The whole text replaced, outside Scintilla's undo record, the caret at the start. Scintilla
// frees the old text before it takes the new one, so the box never holds both. What Scintilla
// raises on the way (on Linux its allocations raise through the message) is a text not put.
bool putText(const Send& send, std::string_view text) {
    send(sci::SetUndoCollection, 0, 0);
    bool put = false;
    try {
        send(sci::SetTargetRange, 0, send(sci::GetLength, 0, 0));
        send(sci::ReplaceTarget, text.size(), reinterpret_cast<std::intptr_t>(text.data()));
        put = send(sci::GetStatus, 0, 0) == sci::StatusOk;
        if (put) {
            send(sci::GotoPos, 0, 0);
            put = send(sci::GetStatus, 0, 0) == sci::StatusOk;
        }
    } catch (...) {
        put = false;
    }
    send(sci::SetUndoCollection, 1, 0);
    send(sci::SetStatus, sci::StatusOk, 0);
    return put;
}

// A text Scintilla ran out of room for, part way: the one it had goes back, made again from
// the one it was to take. Where the document takes no more edits it is made anew with that
// text, without the undo history (UndoLostError).
template <typename MakeAgain>
void putTextOrTakeBack(const Send& send, std::string_view text, MakeAgain&& makeAgain) {
    if (putText(send, text)) {
        return;
    }
    const std::string was = makeAgain();
    if (renewIfStuck(send, was)) {
        throw UndoLostError();
    }
    putText(send, was);
    throw batching::CapacityError();
}

} // namespace

void WholeTextSteps::replace(const Send& send, std::string_view text) {
    const Busy busy(busy_);
    TextChange change = TextChange::between(textView(send), text);
    // Room for the step before the box changes, so that keeping it cannot fail after.
    steps_.reserve(steps_.size() + 1);
    const std::intptr_t token = lastToken_ + 1;
    try {
        putTextOrTakeBack(send, text, [&] { return change.before(text); });
        // A step of its own (no coalescing with the typing before or after it).
        bool marked = false;
        try {
            send(sci::AddUndoAction, static_cast<std::uintptr_t>(token), 0);
            marked = send(sci::GetStatus, 0, 0) == sci::StatusOk;
        } catch (...) {
            marked = false;
        }
        if (!marked) {
            send(sci::SetStatus, sci::StatusOk, 0);
            // No mark of the step in the undo: the text it replaced goes back.
            putTextOrTakeBack(send, change.before(text), [&] { return std::string(text); });
            throw batching::CapacityError();
        }
    } catch (const UndoLostError&) {
        // The steps belonged to the undo history of the document that went.
        forget();
        throw;
    }
    lastToken_ = token;
    steps_.push_back({token, std::move(change), false});
}

void WholeTextSteps::notice(int modificationType, std::intptr_t token) noexcept {
    if (busy_ || (modificationType & sci::ModContainer) == 0 ||
        (modificationType & (sci::PerformedUndo | sci::PerformedRedo)) == 0 ||
        noticedCount_ == noticed_.size())
        return;
    noticed_[noticedCount_++] = {token, (modificationType & sci::PerformedUndo) != 0};
}

WholeTextSteps::Step* WholeTextSteps::find(std::intptr_t token) {
    const auto found = std::find_if(steps_.begin(), steps_.end(),
                                    [&](const Step& step) { return step.token == token; });
    return found == steps_.end() ? nullptr : &*found;
}

void WholeTextSteps::swap(const Send& send, Step& step, bool undo) {
    const std::string_view now = textView(send);
    const std::string other = undo ? step.change.before(now) : step.change.after(now);
    putTextOrTakeBack(send, other,
                      [&] { return undo ? step.change.after(other) : step.change.before(other); });
    step.undone = undo;
}

void WholeTextSteps::settle(const Send& send) {
    if (busy_ || (noticedCount_ == 0 && undone() == 0))
        return;
    const Busy busy(busy_);
    for (std::size_t n = 0; n < noticedCount_; ++n) {
        const Noticed noticed = noticed_[n];
        Step* step = find(noticed.token);
        if (step == nullptr || step->undone == noticed.undo)
            continue;
        try {
            swap(send, *step, noticed.undo);
        } catch (const UndoLostError&) {
            forget();
            throw;
        } catch (...) {
            // Scintilla's undo goes back to where the text is.
            send(noticed.undo ? sci::Redo : sci::Undo, 0, 0);
            noticedCount_ = 0;
            throw;
        }
    }
    noticedCount_ = 0;
    // An edit after an undo ends what could be redone.
    if (undone() != 0 && send(sci::CanRedo, 0, 0) == 0)
        std::erase_if(steps_, [](const Step& step) { return step.undone; });
}

void WholeTextSteps::forget() {
    steps_.clear();
    noticedCount_ = 0;
}

std::size_t WholeTextSteps::undone() const {
    return static_cast<std::size_t>(
        std::count_if(steps_.begin(), steps_.end(), [](const Step& step) { return step.undone; }));
}

} // namespace textbox
