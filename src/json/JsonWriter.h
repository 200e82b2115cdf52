#pragma once
// A small JSON writer with two-space indentation, shared by the inspector and
// the command line so their documents look alike. Values are handed over as
// JSON text already (numbers written as the program shows them).
#include <string>

namespace veltra::json {

// A JSON string literal of UTF-8 text, quotes included.
std::string JsonString(const std::string& utf8);
std::string JsonBool(bool value);

class JsonWriter
{
public:
    // key is empty inside an array.
    void Open(const std::string& key, char bracket);
    void Close(char bracket);
    void Value(const std::string& key, const std::string& json);
    std::string Take() { return out_ + "\n"; }

private:
    void Key(const std::string& key);
    void Indent() { out_.append(std::size_t(2 * depth_), ' '); }

    std::string out_;
    int depth_ = 0;
    bool first_ = true;
};

} // namespace veltra::json
