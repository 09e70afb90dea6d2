// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Action.h"

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "Random.h"

namespace model {

namespace {

// Turns test actions into lines of a case file and back, and builds the texts those actions carry.
// Formatting leaves out fields at their empty or zero defaults and parsing restores them. A text
// can travel as a recipe: textOf seeds one Random and hands it in turn to the helpers that draw
// lines and breaks. The sequence of draws in those helpers is therefore part of the case format:
// one draw added, dropped or moved gives committed seeds another text.
std::string hexOf(Random& random, std::size_t digits) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < digits; ++i)
        out += hex[random.below(16)];
    return out;
}

// A magnet link with trackers, cut to exactly `length` bytes.
std::string longLink(Random& random, std::size_t length, std::uint64_t number) {
    // The part before the number takes 68 bytes (20 of prefix, 40 hex digits, 8 of name field), so
    // the number survives the cut at the 4095 bytes or more that drawLine asks for.
    std::string link =
        "magnet:?xt=urn:btih:" + hexOf(random, 40) + "&dn=file" + std::to_string(number);
    for (int tracker = 0; link.size() < length; ++tracker)
        link += "&tr=udp%3A%2F%2Ftracker" + std::to_string(tracker) + ".example.org%3A1337";
    // The loop ends with the link at least this long, so this cuts and never pads with NUL bytes.
    // The link is ASCII, so no character is split.
    link.resize(length);
    return link;
}

// One line of the mix. The numbers keep lines apart, so a skipped or repeated line shows.
std::string drawLine(Random& random, std::uint64_t number, char mix) {
    const std::string n = std::to_string(number);
    // Lines whose bytes read both as UTF-8 and in the code page: GBK folder names ('f', for a
    // file in the code page) and accented words ('l', for a UTF-8 one), among plain links.
    if (mix == 'f' || mix == 'l') {
        static const std::array<const char*, 6> folders = {"目录", "图片", "小说",
                                                           "系统", "学习", "小品"};
        static const std::array<const char*, 7> words = {
            "café", "Müller", "Crème brûlée", "São Paulo", "naïve", "Ελληνικά", "Русский"};
        if (random.chance(60))
            return "http://example.com/files/" + n + ".zip";
        return "http://example.com/" +
               std::string(mix == 'f' ? folders[random.below(folders.size())]
                                      : words[random.below(words.size())]) +
               "/" + n + ".zip";
    }
    if (mix == 'p') {
        // Plain ASCII links.
        if (random.chance(60))
            return "http://example.com/files/" + n + ".zip";
        return "ed2k://|file|Ubuntu-" + n + ".iso|3654957056|" + hexOf(random, 32) + "|/";
    }
    // Under 'c' the emoji and foreign-script cases give Chinese characters and skip their extra
    // draw, so one seed can give different later lines under 'a' and 'c'.
    const bool anyCharacter = mix != 'c';
    // The fourteen weights stand in case order, the last for the default. They add up to 102, so a
    // plain link has 40 parts of 102. A new case needs its weight at the same position.
    switch (random.pick({40, 10, 8, 8, 5, 4, 6, 3, 2, 3, 5, 6, 1, 1})) {
    case 0:
        return "http://example.com/files/" + n + ".zip";
    case 1:
        return "https://dl.example.org/a/b/get?id=" + n + "&name=x%20y";
    case 2:
        return "ed2k://|file|Ubuntu-" + n + ".iso|3654957056|" + hexOf(random, 32) + "|/";
    case 3:
        return "thunder://QUFodHRwOi8vZXhhbXBsZS5jb20v" + n + "WlpaWg==";
    case 4:
        return "ftp://user@files.example.net/pub/" + n + ".tar.gz";
    case 5:
        return "http://例子.cn/中文" + n + ".zip";
    case 6:
        return "ed2k://|file|电影.第" + n + "集.mkv|734003200|" + hexOf(random, 32) + "|/";
    case 7:
        return "http://x.example/€" + n;
    case 8: {
        if (!anyCharacter)
            return "http://x.example/繁體" + n;
        static const std::array<const char*, 5> emoji = {"😀", "🇨🇳🇯🇵", "👨‍👩‍👧",
                                                         "👍🏽", "🀄"};
        return std::string("http://x.example/") + emoji[random.below(emoji.size())] + n;
    }
    case 9: {
        if (!anyCharacter)
            return "http://x.example/々〇" + n;
        // Not in the ANSI code page: Korean, ß, a tag character (iconv drops it without a word),
        // the mark, the line and next-line separators (no breaks here), a combining accent, a
        // private-use character and the replacement character.
        static const std::array<const char*, 9> others = {
            "한국어",       "straße",       "\xF3\xA0\x81\x81\xF3\xA0\x81\xBF",
            "\xEF\xBB\xBF", "\xE2\x80\xA8", "\xC2\x85",
            "e\xCC\x81",    "\xEE\x80\x80", "\xEF\xBF\xBD"};
        return std::string("http://x.example/") + others[random.below(others.size())] + n;
    }
    case 10:
        return "";
    case 11:
        switch (random.below(4)) {
        case 0:
            return "  http://example.com/spaced/" + n + "  ";
        case 1:
            return " ";
        case 2:
            return "\t";
        default:
            return "http://example.com/tab\t" + n;
        }
    case 12:
        // The NUL is added as a char; inside the literal it would end the C string and be lost.
        return std::string("http://example.com/nul") + '\0' + n;
    default: {
        // Long lines: past the 4096 characters a line read used to give, and around it.
        static const std::array<std::size_t, 4> lengths = {4095, 4096, 4097, 0};
        std::size_t length = lengths[random.below(lengths.size())];
        if (length == 0)
            length = random.between(4098, 12000);
        return longLink(random, length, number);
    }
    }
}

// Only 'm' takes a draw, so switching a recipe between 'm' and another letter can change its lines
// as well as its breaks. Letters not listed give CR LF, as 'w' does.
const char* breakFor(Random& random, char breaks) {
    switch (breaks) {
    case 'n':
        return "\n";
    case 'r':
        return "\r";
    case 'm': {
        static const std::array<const char*, 3> all = {"\r\n", "\n", "\r"};
        return all[random.below(all.size())];
    }
    default:
        return "\r\n";
    }
}

// Keeps a value on one line in a form that parseFields can undo. Bytes from 0x80 up pass
// unchanged, so UTF-8 stays readable and malformed UTF-8 is not altered.
std::string escape(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE4 is negative and would pass the test for
        // control characters below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Two digits each time, so a digit that follows is not swallowed: NUL and then 12
            // becomes \x0012, and parseFields takes just the 00 as the byte.
            if (byte < 0x20 || byte == 0x7F) {
                out += "\\x";
                out += hex[byte >> 4];
                out += hex[byte & 0x0F];
            } else {
                out += c;
            }
        }
    }
    return out;
}

// key=value fields; a value is a bare word or a quoted, escaped string.
std::map<std::string, std::string> parseFields(const std::string& line, std::string& kind) {
    // For `insert at=5 text="a b"`, kind becomes insert and the map holds 5 under at and a b under
    // text. The action word is appended to kind, so the caller passes it empty. A field given
    // twice keeps its last value.
    std::map<std::string, std::string> fields;
    std::size_t i = 0;
    const auto skipSpaces = [&] {
        while (i < line.size() && line[i] == ' ')
            ++i;
    };
    skipSpaces();
    while (i < line.size() && line[i] != ' ')
        kind += line[i++];
    while (true) {
        skipSpaces();
        if (i >= line.size())
            break;
        const std::size_t equals = line.find('=', i);
        if (equals == std::string::npos)
            throw std::runtime_error("no '=' after a field name in: " + line);
        const std::string key = line.substr(i, equals - i);
        i = equals + 1;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (true) {
                if (i >= line.size())
                    throw std::runtime_error("unterminated string in: " + line);
                const char c = line[i++];
                if (c == '"')
                    break;
                if (c != '\\') {
                    value += c;
                    continue;
                }
                if (i >= line.size())
                    throw std::runtime_error("a lone backslash in: " + line);
                const char e = line[i++];
                if (e == 'r')
                    value += '\r';
                else if (e == 'n')
                    value += '\n';
                else if (e == 't')
                    value += '\t';
                else if (e == 'x' && i + 2 <= line.size()) {
                    value += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
                    i += 2;
                } else
                    value += e;
            }
        } else {
            while (i < line.size() && line[i] != ' ')
                value += line[i++];
        }
        fields[key] = value;
    }
    return fields;
}

// Writing and parsing share this table, so renaming an entry makes committed cases that use it
// unreadable. A kind without a row is written as "?", which parseAction rejects.
constexpr std::array<std::pair<Action::Kind, const char*>, 21> kKindNames = {{
    {Action::Kind::Paste, "paste"},
    {Action::Kind::Append, "append"},
    {Action::Kind::Insert, "insert"},
    {Action::Kind::Delete, "delete"},
    {Action::Kind::Edit, "edit"},
    {Action::Kind::Key, "key"},
    {Action::Kind::Copy, "copy"},
    {Action::Kind::Move, "move"},
    {Action::Kind::Empty, "empty"},
    {Action::Kind::Undo, "undo"},
    {Action::Kind::Redo, "redo"},
    {Action::Kind::Import, "import"},
    {Action::Kind::Cancel, "cancel"},
    {Action::Kind::Generate, "generate"},
    {Action::Kind::Restart, "restart"},
    {Action::Kind::ClearObstacles, "clear-obstacles"},
    {Action::Kind::SecondWindow, "second-window"},
    {Action::Kind::OtherProgram, "other-program"},
    {Action::Kind::RemoveDuplicates, "remove-duplicates"},
    {Action::Kind::RemoveBlanks, "remove-blanks"},
    {Action::Kind::ExtractLinks, "extract-links"},
}};

} // namespace

std::string textOf(const TextRecipe& recipe) {
    if (recipe.lines == 0)
        return recipe.literal;
    Random random(recipe.seed);
    // The lines count up from a random start: a first number of 41200 with three lines uses 41200,
    // 41201 and 41202.
    const std::uint64_t firstNumber = random.below(100000);
    std::string text;
    for (std::uint32_t i = 0; i < recipe.lines; ++i) {
        if (i != 0)
            text += breakFor(random, recipe.breaks);
        text += drawLine(random, firstNumber + i, recipe.mix);
    }
    // Drawn after the lines, so switching the final break on or off leaves the lines as they were.
    if (recipe.finalBreak)
        text += breakFor(random, recipe.breaks);
    return text;
}

const char* kindName(Action::Kind kind) {
    for (const auto& [k, name] : kKindNames)
        if (k == kind)
            return name;
    return "?";
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    out += escape(text);
    out += '"';
    return out;
}

// A new field of Action needs a line here and a take in parseAction: written but not taken, it
// makes the case fail to parse; taken but not written, it is lost on saving.
std::string formatAction(const Action& a) {
    std::ostringstream out;
    out << kindName(a.kind);
    const auto field = [&out](const char* key, const std::string& value) {
        if (!value.empty())
            out << ' ' << key << '=' << quoted(value);
    };
    const auto number = [&out](const char* key, std::uint64_t value) {
        if (value != 0)
            out << ' ' << key << '=' << value;
    };
    field("variant", a.variant);
    // Either the recipe or the literal is written, never both. Nothing is lost for the replay,
    // since textOf ignores the literal when lines is set and the other recipe fields when it is 0.
    if (a.text.lines != 0) {
        out << " lines=" << a.text.lines << " seed=" << a.text.seed << " breaks=" << a.text.breaks
            << " final=" << (a.text.finalBreak ? 1 : 0) << " mix=" << a.text.mix;
    } else if (!a.text.literal.empty()) {
        field("text", a.text.literal);
    }
    number("at", a.at);
    number("count", a.count);
    number("to", a.to);
    field("folder", a.folder);
    field("file", a.fileName);
    field("encoding", a.encoding);
    field("damage", a.damage);
    field("failure", a.failure);
    if (a.files > 1)
        out << " files=" << a.files;
    number("bad-file", a.badFile);
    field("bad-as", a.badAs);
    field("answer", a.answer);
    field("fault", a.fault);
    number("fault-file", a.faultFile);
    number("slack", a.slack);
    if (a.keepObstacle)
        out << " keep-obstacle=1";
    return out.str();
}

Action parseAction(const std::string& line) {
    std::string kind;
    std::map<std::string, std::string> fields = parseFields(line, kind);
    Action a;
    bool known = false;
    for (const auto& [k, name] : kKindNames)
        if (kind == name) {
            a.kind = k;
            known = true;
        }
    if (!known)
        throw std::runtime_error("unknown action '" + kind + "' in: " + line);
    // Removes what it returns, so after the last take the map holds just the names nobody asked
    // for. An absent field gives an empty string.
    const auto take = [&fields](const char* key) {
        const auto found = fields.find(key);
        if (found == fields.end())
            return std::string();
        std::string value = found->second;
        fields.erase(found);
        return value;
    };
    const auto takeNumber = [&](const char* key) -> std::uint64_t {
        const std::string value = take(key);
        return value.empty() ? 0 : std::stoull(value);
    };
    a.variant = take("variant");
    a.text.literal = take("text");
    a.text.lines = static_cast<std::uint32_t>(takeNumber("lines"));
    a.text.seed = takeNumber("seed");
    // An absent field must leave the member as constructed, 'w' here, since this default is not
    // empty. The final break and the mix are handled alike.
    if (const std::string breaks = take("breaks"); !breaks.empty())
        a.text.breaks = breaks[0];
    if (const std::string final = take("final"); !final.empty())
        a.text.finalBreak = final == "1";
    if (const std::string mix = take("mix"); !mix.empty())
        a.text.mix = mix[0];
    a.at = takeNumber("at");
    a.count = takeNumber("count");
    a.to = takeNumber("to");
    a.folder = take("folder");
    a.fileName = take("file");
    a.encoding = take("encoding");
    a.damage = take("damage");
    a.failure = take("failure");
    // takeNumber would turn an absent field into 0 files, but formatAction leaves the field out
    // for one file, so the default of 1 has to stand.
    if (const std::string files = take("files"); !files.empty())
        a.files = std::stoull(files);
    a.badFile = takeNumber("bad-file");
    a.badAs = take("bad-as");
    a.answer = take("answer");
    a.fault = take("fault");
    a.faultFile = takeNumber("fault-file");
    a.slack = takeNumber("slack");
    a.keepObstacle = take("keep-obstacle") == "1";
    // Has to follow the last take. It stops a misspelt field name, which would otherwise be
    // dropped and replay as a different action.
    if (!fields.empty())
        throw std::runtime_error("unknown field '" + fields.begin()->first + "' in: " + line);
    return a;
}

std::vector<Action> readCaseFile(const std::string& path, std::string* comments) {
    // Binary mode leaves line ends untouched; the CR of a CR LF pair is removed by hand below, so
    // both endings read alike.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the case file " + path);
    std::vector<Action> actions;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // Comments are gathered from anywhere in the file and added to what the string already
        // holds. writeCaseFile puts them at the top, so a comment between actions moves there when
        // a case is read and rewritten.
        if (line[0] == '#') {
            if (comments)
                *comments += line + "\n";
            continue;
        }
        // A malformed line throws out of the whole read, so the caller never gets part of a case.
        actions.push_back(parseAction(line));
    }
    return actions;
}

// Replaces an existing file. The comments go out as they stand, so their last line must end with a
// line break, or the first action would run into it. What readCaseFile gathers has that form.
void writeCaseFile(const std::string& path, const std::string& comments,
                   const std::vector<Action>& actions) {
    std::ofstream out(path, std::ios::binary);
    if (!out)
        throw std::runtime_error("cannot write the case file " + path);
    out << comments;
    for (const Action& action : actions)
        out << formatAction(action) << "\n";
}

} // namespace model
