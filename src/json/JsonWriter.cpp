/*
 * Writes indented JSON piece by piece. Open and Close bracket a container, and Value adds a value
 * already written as JSON text. Key puts the comma, newline and indentation in front of each
 * entry. depth_ and first_ are the only state, so Open and Close calls must nest in matching
 * pairs.
 */
#include "json/JsonWriter.h"

#include <cstdio>

namespace veltra::json {

std::string JsonString(const std::string& utf8)
{
    std::string out = "\"";
    for (char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string JsonBool(bool value)
{
    return value ? "true" : "false";
}

void JsonWriter::Open(const std::string& key, char bracket)
{
    Key(key);
    out_ += bracket;
    first_ = true;
    ++depth_;
}

void JsonWriter::Close(char bracket)
{
    --depth_;
    if (!first_) {
        out_ += '\n';
        Indent();
    }
    out_ += bracket;
    first_ = false;
}

void JsonWriter::Value(const std::string& key, const std::string& json)
{
    Key(key);
    out_ += json;
    first_ = false;
}

void JsonWriter::Key(const std::string& key)
{
    if (depth_ > 0) {
        out_ += first_ ? "\n" : ",\n";
        Indent();
    }
    first_ = false;
    if (!key.empty())
        out_ += JsonString(key) + ": ";
}

} // namespace veltra::json
