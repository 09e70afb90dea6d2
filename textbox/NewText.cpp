// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "textbox/NewText.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "batching/TextCapacity.h"
#include "textbox/ILoader.h"
#include "textbox/TextBox.h"

namespace textbox {

NewText::NewText(std::size_t expectedBytes, Send maker)
    : expected_(std::min(expectedBytes, batching::kTextCapacity)), maker_(std::move(maker)) {}

NewText::~NewText() {
    if (loader_ != nullptr) {
        loader_->Release();
    }
}

// Made with the first piece: a file refused before any text is read costs no room.
ILoader& NewText::loader() {
    if (used_) {
        throw std::logic_error("a new text used twice");
    }
    if (loader_ == nullptr) {
        // Room for the whole text at once, rather than a buffer grown in steps, each a copy, and
        // for what the user then types. A loader collects no undo.
        loader_ = reinterpret_cast<ILoader*>(
            maker_(sci::CreateLoader, expected_ + kTypingRoom, sci::StylesNone));
        if (loader_ == nullptr) {
            throw batching::CapacityError();
        }
    }
    return *loader_;
}

void NewText::append(std::string_view piece) {
    if (loader().AddData(piece.data(), static_cast<std::ptrdiff_t>(piece.size())) !=
        sci::StatusOk) {
        throw batching::CapacityError();
    }
}

void* NewText::takeDocument() {
    void* document = loader().ConvertToDocument();
    loader_ = nullptr;
    used_ = true;
    if (document == nullptr) {
        throw batching::CapacityError();
    }
    return document;
}

} // namespace textbox
