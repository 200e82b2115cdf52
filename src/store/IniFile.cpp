/*
 * Reads and writes single values in INI-style settings files. The text is split into lines with
 * their line breaks removed, and each line is classified as a section header or a key line. Reads
 * return the first matching key in any section with a matching name. Writes edit the line list and
 * rewrite the whole file in one atomic replacement. A file that uses CR LF anywhere is written
 * back with CR LF throughout.
 */
#include "store/IniFile.h"

#include "files/SafeFile.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace veltra {
namespace {

// Lines without their line breaks; a final line break adds no empty line.
std::vector<std::string> SplitLines(const std::string& content, bool& usesCrlf)
{
    // "a\r\nb\n" yields {"a","b"} with usesCrlf set, "a\n\nb" keeps the empty middle line, and
    // empty content yields no lines at all.
    std::vector<std::string> lines;
    usesCrlf = false;
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t end = content.find('\n', pos);
        std::string line =
            content.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // A single line ending in CR is enough to mark the whole file as CR LF.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            usesCrlf = true;
        }
        lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return lines;
}

std::string Trim(const std::string& s, const char* blanks = " \t")
{
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(blanks);
    // Both ends are trimmed of the given characters; a string made only of them becomes empty.
    return s.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Only ASCII A–Z are folded, so other bytes must match exactly.
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

// The section name of a "[name]" line.
std::optional<std::string> SectionOf(const std::string& line)
{
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[')
        return std::nullopt;
    // Text after ']' is ignored: "[ Main ] x" gives "Main", "[]" gives an empty name, and "[Main"
    // is not a section line.
    const auto close = t.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

// The key of a "key=value" line; comment lines have none.
std::optional<std::string> KeyOf(const std::string& line)
{
    const std::string t = Trim(line);
    // A line starting with ';' after trimming is a comment even if it contains '='.
    if (t.empty() || t.front() == ';')
        return std::nullopt;
    const auto eq = t.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    return Trim(t.substr(0, eq));
}

std::string ValueOf(const std::string& line)
{
    // Callers pass only lines for which KeyOf found an '=', so the find always succeeds here.
    std::string v = Trim(line.substr(line.find('=') + 1));
    // The profile reader drops one pair of surrounding quotes.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

std::string Content(const std::string& filePath, std::string* problem)
{
    std::vector<std::uint8_t> bytes;
    // A missing file reads as empty and so as no values, while any other read failure fills in
    // problem.
    if (const FileResult r = ReadWholeFile(filePath, bytes, /*missingIsEmpty=*/true, kIniFileLimit);
        !r) {
        if (problem)
            *problem = r.error();
        return {};
    }
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

std::string ReadIniValue(const std::string& filePath, const std::string& section,
                         const std::string& key, std::string* problem)
{
    const std::string content = Content(filePath, problem);
    bool crlf = false;
    bool inSection = false;
    for (const std::string& line : SplitLines(content, crlf)) {
        if (auto name = SectionOf(line)) {
            // Every later header with a matching name re-enters the section, so duplicate sections
            // are searched as well.
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (auto k = KeyOf(line); k && SameName(*k, key)) {
            // As read through a 128-byte buffer: text up to the first 0,
            // at most 127 characters, then trimmed of spaces.
            std::string v = ValueOf(line);
            // A 200-character value comes back as its first 127 characters, and a value holding a
            // 0 byte is cut there.
            v = v.substr(0, std::min(v.find('\0'), kIniReadLimit));
            return Trim(v, " ");
        }
    }
    return {};
}

FileResult WriteIniValue(const std::string& filePath, const std::string& section,
                         const std::string& key, const std::string& value)
{
    // The value is cut at a 0 byte or at kIniWriteLimit characters, then again at the first CR or
    // LF: "ab\ncd" is stored as "ab".
    std::string stored = value.substr(0, std::min(value.find('\0'), kIniWriteLimit));
    stored = stored.substr(0, stored.find_first_of("\r\n"));

    std::vector<std::uint8_t> bytes;
    FileResult r = ReadWholeFile(filePath, bytes, /*missingIsEmpty=*/true, kIniFileLimit);
    if (!r)
        return r;
    const std::string content(bytes.begin(), bytes.end());
    bool crlf = false;
    std::vector<std::string> lines = SplitLines(content, crlf);
    if (content.empty())
        crlf = true; // a new file gets the line breaks of the profile writer
    const std::string newLine = key + "=" + stored;

    // Find the section, its last non-blank line and the key inside it.
    std::optional<std::size_t> sectionLine, lastInSection, keyLine;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto name = SectionOf(lines[i])) {
            if (inSection)
                break; // only the first matching section counts
            inSection = SameName(*name, section);
            if (inSection)
                sectionLine = lastInSection = i;
            continue;
        }
        if (!inSection)
            continue;
        if (!Trim(lines[i]).empty())
            lastInSection = i;
        if (auto k = KeyOf(lines[i]); k && SameName(*k, key)) {
            keyLine = i;
            break;
        }
    }

    if (keyLine) {
        // The whole line is replaced, so the old spacing around '=' and any quotes around the
        // value are not kept.
        lines[*keyLine] = newLine;
    } else if (sectionLine) {
        lines.insert(lines.begin() + std::ptrdiff_t(*lastInSection) + 1, newLine);
    } else {
        // The section header is written with the caller's spelling of the name.
        lines.push_back("[" + section + "]");
        lines.push_back(newLine);
    }

    std::string out;
    const char* brk = crlf ? "\r\n" : "\n";
    // Every line, the last one included, gets a line break, so the file always ends with one.
    for (const std::string& line : lines) {
        out += line;
        out += brk;
    }
    return WriteFileAtomically(filePath, std::vector<std::uint8_t>(out.begin(), out.end()));
}

} // namespace veltra
