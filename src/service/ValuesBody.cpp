/*
 * Reads a request body as one JSON object and sorts each of its members into a key and value text,
 * or into a refusal with its reason. A body that does not parse, or parses to anything but an
 * object, comes back with object false and both lists empty.
 */
#include "service/ValuesBody.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

namespace veltra::service {

ValuesBody ReadValuesBody(const QByteArray& body)
{
    ValuesBody read;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return read;
    read.object = true;
    const QJsonObject object = document.object();
    // A refused member does not stop the loop, so the accepted members around it are still kept.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string key = it.key().toStdString();
        const QJsonValue value = it.value();
        switch (value.type()) {
        case QJsonValue::Double:
            // The shortest text that reads back as the number: 0.1, not 0.10000000000000001.
            read.values.emplace_back(key, value.toVariant().toString().toStdString());
            break;
        case QJsonValue::Bool:
            // A switch becomes the word true or false, so the value model sees a word rather than
            // a number.
            read.values.emplace_back(key, value.toBool() ? "true" : "false");
            break;
        case QJsonValue::String:
            read.values.emplace_back(key, value.toString().toStdString());
            break;
        // Arrays, nested objects and null all land here and are refused under their own key.
        default:
            read.refused.emplace_back(key, key + ": not a number, word or switch");
            break;
        }
    }
    return read;
}

} // namespace veltra::service
