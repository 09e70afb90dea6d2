// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Comparison.h"

#include <algorithm>
#include <cctype>

#include "ModelText.h"

namespace model {

namespace {

// Where two texts first differ, with a little of each around it.
std::string textDifference(const std::string& expected, const std::string& seen) {
    const auto mismatch = std::mismatch(expected.begin(), expected.end(), seen.begin(), seen.end());
    const auto at = static_cast<std::size_t>(mismatch.first - expected.begin());
    const std::size_t from = at > 40 ? at - 40 : 0;
    const std::size_t line = splitLines(expected.substr(0, at)).size();
    return "expected " + std::to_string(expected.size()) + " bytes, " +
           std::to_string(splitLines(expected).size()) + " lines; got " +
           std::to_string(seen.size()) + " bytes, " + std::to_string(splitLines(seen).size()) +
           " lines; first difference at byte " + std::to_string(at) + " (about line " +
           std::to_string(line) + "): expected " + shown(expected.substr(from, 100)) + ", got " +
           shown(seen.substr(from, 100));
}

// The needle is in the text and, when it ends in a digit, not followed by one: "line 3" must
// not be found in "line 31".
bool names(const std::string& text, const std::string& needle) {
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + 1)) {
        const std::size_t end = at + needle.size();
        const bool digitEnds =
            !needle.empty() && std::isdigit(static_cast<unsigned char>(needle.back()));
        if (!digitEnds || end == text.size() ||
            !std::isdigit(static_cast<unsigned char>(text[end])))
            return true;
    }
    return false;
}

std::string boxProblem(const ExpectedBox& expected, const ShownBox& seen) {
    const std::string what = expected.question ? "the question"
                             : expected.error  ? "the error box"
                                               : "the notice";
    if (seen.question != expected.question)
        return what + " came as " + (seen.question ? "a question" : "a box without a choice") +
               ": " + shown(seen.text);
    if (seen.error != expected.error)
        return what + " came as " + (seen.error ? "an error box" : "a notice") + ": " +
               shown(seen.text);
    if (seen.title != "Pelloran")
        return what + " has the title " + shown(seen.title);
    if (!expected.error && seen.text != expected.text)
        return what + " says " + shown(seen.text) + ", not " + shown(expected.text);
    for (const std::string& needle : expected.contains)
        if (!names(seen.text, needle))
            return what + " " + shown(seen.text) + " does not name " + shown(needle);
    if (expected.error && (seen.text.empty() || seen.text.back() != '.'))
        return what + " " + shown(seen.text) + " does not end with a period";
    return {};
}

std::string describe(const Entry& entry) {
    switch (entry.type) {
    case Entry::Type::Folder:
        return "a folder";
    case Entry::Type::Sparse:
        return "a file of " + std::to_string(entry.size) + " bytes";
    default:
        return "a file of " + std::to_string(entry.bytes.size()) + " bytes";
    }
}

} // namespace

std::string shown(const std::string& text, std::size_t limit) {
    std::string cut = text;
    if (cut.size() > limit)
        cut = cut.substr(0, limit / 2) + "…" + cut.substr(cut.size() - limit / 2);
    std::string out = "\"";
    for (const char c : cut) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (byte < 0x20) {
            static const char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        } else
            out += c;
    }
    return out + "\"";
}

std::vector<std::string> differences(const WindowModel& expected, const Observation& seen) {
    std::vector<std::string> found;
    if (seen.memo1 != expected.memo1())
        found.push_back("Memo1: " + textDifference(expected.memo1(), seen.memo1));
    if (seen.memo2 != expected.memo2())
        found.push_back("Memo2: " + textDifference(expected.memo2(), seen.memo2));
    if (seen.panel != expected.panel())
        found.push_back("status panel: " + shown(seen.panel) + ", expected " +
                        shown(expected.panel()));
    if (seen.edit1 != std::to_string(expected.listNumber()))
        found.push_back("Edit1 (ListNumber): " + shown(seen.edit1) + ", expected " +
                        std::to_string(expected.listNumber()));
    if (seen.edit2 != std::to_string(expected.resumeIndex()))
        found.push_back("Edit2 (ResumeIndex): " + shown(seen.edit2) + ", expected " +
                        std::to_string(expected.resumeIndex()));
    if (seen.cwd != expected.cwd())
        found.push_back("working folder: " + shown(seen.cwd) + ", expected " +
                        shown(expected.cwd()));
    if (seen.busyCursor)
        found.push_back("the busy cursor is still set");

    const std::vector<ExpectedBox>& boxes = expected.boxes();
    if (seen.boxes.size() != boxes.size()) {
        std::string texts;
        for (const ShownBox& box : seen.boxes)
            texts += (texts.empty() ? "" : ", ") + shown(box.text);
        found.push_back("boxes: " + std::to_string(seen.boxes.size()) + " shown (" + texts +
                        "), expected " + std::to_string(boxes.size()) +
                        (boxes.empty()    ? std::string()
                         : boxes[0].error ? " (an error box)"
                                          : " (" + shown(boxes[0].text) + ")") +
                        (boxes.size() > 1 ? " first" : ""));
    } else {
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (const std::string problem = boxProblem(boxes[i], seen.boxes[i]); !problem.empty())
                found.push_back("boxes: " + problem);
    }

    for (const auto& [path, entry] : expected.files()) {
        const auto there = seen.files.find(path);
        if (there == seen.files.end())
            found.push_back(path + ": missing; expected " + describe(entry));
        else if (there->second.type != entry.type)
            found.push_back(path + ": " + describe(there->second) + ", expected " +
                            describe(entry));
        else if (entry.type == Entry::Type::File && there->second.bytes != entry.bytes)
            found.push_back(path + ": " + textDifference(entry.bytes, there->second.bytes));
    }
    for (const auto& [path, entry] : seen.files)
        if (!expected.files().count(path))
            found.push_back(path + ": " + describe(entry) + " that should not be there");
    return found;
}

} // namespace model
