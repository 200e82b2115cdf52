#pragma once
// The body of a request that sets values: one JSON object {key: value, ...} whose values are
// numbers, words or switches (true/false), turned into the KEY VALUE texts the value model
// takes. Anything else is refused by key, or as a whole when it is no object.
#include <QByteArray>
#include <string>
#include <utility>
#include <vector>

namespace veltra::service {

struct ValuesBody
{
    bool object = false;                                      // the body is one JSON object
    std::vector<std::pair<std::string, std::string>> values;  // key, value text, in order
    std::vector<std::pair<std::string, std::string>> refused; // key, why
};

ValuesBody ReadValuesBody(const QByteArray& body);

} // namespace veltra::service
