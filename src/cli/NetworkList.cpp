/*
 * Lists the amplifier services announced on the local network. It browses for kLookMs, sorts what
 * it found and prints either one JSON document or a line per service with its URL, name, firmware
 * and path. TXT record entries give the scheme and details.
 */
#include "cli/NetworkList.h"

#include "service/NetworkAnnouncement.h"
#include "json/JsonWriter.h"

#include <algorithm>

namespace veltra::cli {
namespace {

// Long enough for every daemon on the network to answer a question it hears.
constexpr int kLookMs = 2000;

QString Txt(const service::AnnouncedService& s, const char* key)
{
    // A missing TXT key gives an empty string, which is printed as empty.
    const auto it = s.txt.find(QString::fromLatin1(key));
    return it == s.txt.end() ? QString() : it->second;
}

QString UrlOf(const service::AnnouncedService& s)
{
    const QString host = s.address.contains(':') ? "[" + s.address + "]" : s.address;
    const QString scheme = Txt(s, "scheme") == "https" ? "https" : "http";
    return QStringLiteral("%1://%2:%3/").arg(scheme, host).arg(s.port);
}

} // namespace

int ListNetworkServices(const Invocation& inv, std::ostream& out, std::ostream& err)
{
    QString error;
    std::vector<service::AnnouncedService> found = service::BrowseNetwork(kLookMs, &error);
    // Sorting by name, then address, keeps the output order the same from run to run.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::tie(a.name, a.address) < std::tie(b.name, b.address);
    });
    // The JSON document is written even when browsing failed or found nothing, so a JSON reader
    // gets an empty array together with exit status 1.
    if (inv.json) {
        json::JsonWriter json;
        json.Open("", '{');
        json.Open("services", '[');
        for (const auto& s : found) {
            json.Open("", '{');
            json.Value("name", json::JsonString(s.name.toStdString()));
            json.Value("url", json::JsonString(UrlOf(s).toStdString()));
            json.Value("host", json::JsonString(s.host.toStdString()));
            for (const char* key : {"id", "path", "firmware", "api"})
                json.Value(key, json::JsonString(Txt(s, key).toStdString()));
            json.Close('}');
        }
        json.Close(']');
        json.Close('}');
        out << json.Take();
    }
    if (!error.isEmpty()) {
        err << "veltra: cannot look on the network: " << error.toStdString() << "\n";
        return 1;
    }
    if (found.empty()) {
        err << "veltra: no amplifier service is announced on the network\n";
        return 1;
    }
    if (!inv.json)
        for (const auto& s : found)
            out << UrlOf(s).toStdString() << "  " << s.name.toStdString() << "  (firmware "
                << Txt(s, "firmware").toStdString() << ", " << Txt(s, "path").toStdString()
                << ")\n";
    return 0;
}

} // namespace veltra::cli
