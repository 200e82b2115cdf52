#pragma once
// Where a running service notes which amplifier it holds and at which address, so that `veltra`
// finds it instead of being refused: one small file per amplifier in the user's runtime folder,
// readable by the user only, removed when the service stops (and passed over once its process
// has ended).
#include <QString>
#include <optional>
#include <string>

namespace veltra::service {

struct FoundService
{
    QString url;         // http://127.0.0.1:7730/, or https://
    QString id;          // the amplifier's id there
    QString fingerprint; // https: the SHA-256 fingerprint of the service's own certificate
};

// fingerprint: the service's certificate, when it speaks TLS; the client trusts that one.
void AnnounceService(const std::string& devicePath, const QString& url, const QString& id,
                     const QString& fingerprint = {});
void WithdrawService(const std::string& devicePath);
std::optional<FoundService> FindService(const std::string& devicePath);

} // namespace veltra::service
