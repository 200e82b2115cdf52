#pragma once
// The equaliser as filter text over the network: an import shown before anything changes, with
// the same data the window's preview shows (per band what the file asked, the copied and the
// fitted values, the largest difference from the file's curve), then applied when asked; and the
// channel's bands written out as filter text.
#include <QByteArray>
#include <QString>

namespace veltra {
class Session;
}

namespace veltra::service {

struct FilterAnswer
{
    int status = 200; // 200, 400 or 422 for the request, 502 when the amplifier did not confirm
    QByteArray body;
};

// channel "1", "2" or "both" (a file with channel sections sends each to its own); fit: the
// fitted bands are the ones applied; dryRun: nothing is sent.
FilterAnswer ImportFilters(Session& session, const QByteArray& text, const QString& channel,
                           bool fit, bool dryRun);
// format "rew" (the default) or "apo"; the body is the text itself.
FilterAnswer ExportFilters(Session& session, const QString& channel, const QString& format);

} // namespace veltra::service
