#include "cli/EqCompareSlots.h"

#include "filters/FilterImport.h"
#include "filters/FilterWriter.h"

#include <QDir>
#include <QSaveFile>

namespace veltra::cli {

namespace {

QString SlotPath(const AmplifierSession& session, int channel, const std::string& slot)
{
    return QDir(session.dataFolder())
        .filePath(QString("eq-ab-ch%1-%2.txt").arg(channel + 1).arg(QString::fromStdString(slot)));
}

Outcome Hold(AmplifierSession& session, int channel, const std::string& slot, std::string& text)
{
    const AmplifierStatus status = session.Status();
    const std::string written =
        filters::WriteRewFilters(status.parameters.groups[std::size_t(channel)].bands, false);
    QDir().mkpath(session.dataFolder());
    QSaveFile file(SlotPath(session, channel, slot));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(written.data(), qint64(written.size())) != qint64(written.size()) ||
        !file.commit())
        return {2, "the equaliser could not be held in " + file.fileName().toStdString() + ": " +
                       file.errorString().toStdString()};
    text = "CH" + std::to_string(channel + 1) + "'s equaliser held as " +
           (slot == "a" ? "A" : "B") + "\n";
    return {};
}

// The bands held in a slot; nothing when it was never held or cannot be read.
std::optional<filters::EqBands> Held(const AmplifierSession& session, int channel,
                                     const std::string& slot, std::string& error)
{
    const filters::EqBands current = session.Status().parameters.groups[0].bands;
    const filters::FilterImportResult read = filters::ImportFilterFile(
        SlotPath(session, channel, slot).toStdString(), {current, current});
    if (!read.ok()) {
        error = read.error;
        return std::nullopt;
    }
    return filters::TakenBands(read.imports[0].fit);
}

} // namespace

Outcome RunEqCompare(const Invocation& inv, AmplifierSession& session, std::string& text)
{
    const int channel = inv.channel == "2" ? 1 : 0;
    if (inv.abAction == "hold")
        return Hold(session, channel, inv.abSlot, text);

    std::string error;
    const std::optional<filters::EqBands> a = Held(session, channel, "a", error);
    const std::optional<filters::EqBands> b = a ? Held(session, channel, "b", error) : a;
    if (!a || !b)
        return {2, "hold two settings first (veltra eq ab hold a --channel " + inv.channel +
                       ", then hold b): " + error};
    const bool atA = session.Status().parameters.groups[std::size_t(channel)].bands == *a;
    const Outcome sent = session.ApplyBands(atA ? *b : *a, channel, false);
    if (sent.ok())
        text = "CH" + inv.channel + "'s equaliser now at " + (atA ? "B" : "A") + "\n";
    return sent;
}

} // namespace veltra::cli
