// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batching/Counters.h"
#include "batching/FileIo.h"
#include "batching/ImportLinkList.h"
#include "batching/LineRule.h"
#include "form/BoxMemory.h"
#include "form/FormText.h"

namespace form {

// Reads the files of an import (UTF-8 paths) as one list, handing its text on in pieces.
using ListLoader = std::function<batching::LinkListReport(const std::vector<std::string>& paths,
                                                          const batching::TextPieceSink& sink)>;

// The files read by the core: the loader an import uses unless a test puts its own in place.
batching::LinkListReport readLinkLists(const std::vector<std::string>& paths,
                                       const batching::TextPieceSink& sink);

// What the window shows once a list is in.
struct ImportedList {
    std::string lineCount;             // status panel 0: 共N条
    std::optional<std::string> notice; // where some places of the files could not be read
};

// The bytes the files hold together, as far as the system tells: the room a new text is made
// with. A file it cannot tell of counts nothing; reading it is the import's error to report.
std::size_t expectedBytes(const std::vector<std::string>& paths);

// The notice of places an import could not read, naming the first file that had one.
std::optional<std::string> replacedPlacesNotice(const batching::LinkListReport& list,
                                                const std::vector<std::string>& paths);

// Button4's import and a drop: the files read as one list into a new text of the box's
// (Box::NewText), which takes Memo1's place only once the whole list is in. The counters are
// numbered after the lists already in the list's folder, which then becomes the working folder,
// as the open dialog would make it: the list files land beside the list. Any failure throws
// before anything the user sees has changed: a list refused half way, a folder whose numbers have
// run out, a box that refuses the text.
template <typename Box>
ImportedList importIntoBox(const std::vector<std::string>& paths, Box& box,
                           batching::CounterStore& counters, BoxMemory& memory,
                           const ListLoader& load = readLinkLists) {
    // The decoded list is never held beside the box's own copy.
    typename Box::NewText text(expectedBytes(paths));
    const batching::LinkListReport list =
        load(paths, [&text](std::string_view piece) { text.append(piece); });
    // What the window shows once the list is in, made before the box changes: once it has, what
    // is left must not run out of memory.
    ImportedList shown{lineCountText(list.lineCount), replacedPlacesNotice(list, paths)};
    const std::string listNumber = counters.listNumberText();
    const std::string resumeIndex = counters.resumeIndexText();
    batching::applySourceReplaced(counters, list.folder);
    try {
        box.useNewText(text);
    } catch (...) {
        counters.setListNumberText(listNumber);
        counters.setResumeIndexText(resumeIndex);
        throw;
    }
    // The list is in. Out of memory while its lines are remembered, the import goes on: the
    // lines then count as the user's own, and the question before they are thrown away is asked
    // as for a paste. Nothing is lost that way; stopping here would leave the counters and the
    // folder of the list before.
    try {
        memory.imported(batching::TextLines(box.utf8View()));
    } catch (const std::bad_alloc&) {
        memory.written().forget();
    }
    // Where the folder cannot be entered the lists go where they went; the panel says where. A
    // try that ran out of memory (the path made the system's) is made once more first.
    try {
        batching::enterWorkingFolder(list.folder);
    } catch (const std::bad_alloc&) {
        try {
            batching::enterWorkingFolder(list.folder);
        } catch (const std::bad_alloc&) {
        }
    }
    return shown;
}

// The panels after a list is in must say so: out of memory on the way they are set once more, or
// they would name the folder the lists no longer go to. A second failure is the error box's, and
// the first is raised all the same.
template <typename ShowList> void showImportedList(ShowList&& showList) {
    try {
        showList();
    } catch (const std::bad_alloc&) {
        showList();
        throw;
    }
}

} // namespace form
