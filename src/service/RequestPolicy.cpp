/*
 * Checks Host and Origin headers against a set of names this machine answers to, and keeps a token
 * bucket per client address. RequestPolicy builds the lower-case name set once, from the listening
 * address, and HostAllowed and OriginAllowed only read it. RateLimit refills an address's bucket
 * by the time elapsed on each Take.
 */
#include "service/RequestPolicy.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QUrl>
#include <algorithm>

namespace veltra::service {
namespace {

// "[::1]:8080" -> "::1", "Host.local:80" -> "host.local".
QString HostName(const QByteArray& host)
{
    QString text = QString::fromLatin1(host).trimmed().toLower();
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        // An unclosed bracket gives an empty name, which HostAllowed refuses.
        return close < 0 ? QString() : text.mid(1, close - 1);
    }
    const qsizetype colon = text.lastIndexOf(':');
    return colon < 0 ? text : text.left(colon);
}

QString AddressText(const QHostAddress& address)
{
    QHostAddress plain = address;
    // The scope id (the %interface part of a link-local IPv6 address) is dropped, so the text can
    // match a Host header.
    plain.setScopeId({});
    return plain.toString().toLower();
}

} // namespace

RequestPolicy::RequestPolicy(const QHostAddress& listen)
{
    names_ << QStringLiteral("localhost") << QStringLiteral("127.0.0.1") << QStringLiteral("::1");
    // A loopback listener answers only to the three loopback names.
    if (listen.isLoopback())
        return;
    const QString machine = QHostInfo::localHostName().toLower();
    if (!machine.isEmpty())
        names_ << machine << machine + QStringLiteral(".local");
    // Any-address listeners accept each interface address present now; addresses added later are
    // not in the set.
    if (listen == QHostAddress::Any || listen == QHostAddress::AnyIPv4 ||
        listen == QHostAddress::AnyIPv6) {
        for (const QHostAddress& address : QNetworkInterface::allAddresses())
            names_ << AddressText(address);
    } else {
        names_ << AddressText(listen);
    }
}

bool RequestPolicy::HostAllowed(const QByteArray& host) const
{
    const QString name = HostName(host);
    return !name.isEmpty() && names_.contains(name);
}

bool RequestPolicy::OriginAllowed(const QByteArray& origin, const QByteArray& host) const
{
    // No Origin means no browser page sent it, so only Host decides.
    if (origin.isEmpty())
        return true;
    const QUrl url(QString::fromLatin1(origin));
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    // The page's own origin: the same host and port the request was sent to.
    const QString own =
        url.host().toLower() + (url.port() < 0 ? QString() : ":" + QString::number(url.port()));
    // Brackets are removed so that Host "[::1]:8080" compares equal to the URL's host "::1" plus
    // ":8080".
    QString sent = QString::fromLatin1(host).trimmed().toLower();
    if (sent.startsWith('['))
        sent.remove('[').remove(']');
    return own == sent && HostAllowed(host);
}

bool RateLimit::Take(const QHostAddress& from, qint64 nowMs)
{
    Bucket& bucket = buckets_[AddressText(from)];
    // A new address starts with a full bucket of burst tokens.
    if (bucket.atMs == 0)
        bucket = {burst_, nowMs};
    // Refilled by elapsed time times rate, capped at burst: with rate 2 and a bucket at 0, it
    // holds 1 token 500 ms later.
    bucket.tokens = std::min(burst_, bucket.tokens + (nowMs - bucket.atMs) * rate_ / 1000.0);
    bucket.atMs = nowMs;
    // Below one token the request is refused and nothing is taken.
    if (bucket.tokens < 1)
        return false;
    bucket.tokens -= 1;
    return true;
}

} // namespace veltra::service
