#pragma once
// What the service checks before it looks at a request, besides the access code:
//  - the Host header names this machine as the listening address does (a page elsewhere that
//    points a name of its own at this machine, DNS rebinding, gets nothing);
//  - a request from a browser page (it carries Origin) comes from the service's own page;
//  - one address sends no more than its share of requests.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QSet>
#include <QString>

namespace veltra::service {

class RequestPolicy
{
public:
    // listen: the address the service listens on (loopback, one address, or any).
    explicit RequestPolicy(const QHostAddress& listen);

    // The Host header's name (without its port) is loopback, the listening address, one of this
    // machine's addresses when listening on all, or this machine's name (also with .local).
    bool HostAllowed(const QByteArray& host) const;
    // No Origin (not a browser page), or the origin of the page the service serves itself:
    // http(s)://HOST with the request's own Host.
    bool OriginAllowed(const QByteArray& origin, const QByteArray& host) const;

private:
    QSet<QString> names_; // lower case
};

// A token bucket per client address: burst requests at once, then rate a second.
class RateLimit
{
public:
    RateLimit(double ratePerSecond, double burst) : rate_(ratePerSecond), burst_(burst) {}
    // Takes one request's token; false when the address has none left.
    bool Take(const QHostAddress& from, qint64 nowMs);

private:
    struct Bucket
    {
        double tokens = 0;
        qint64 atMs = 0;
    };
    double rate_;
    double burst_;
    QHash<QString, Bucket> buckets_;
};

} // namespace veltra::service
