/*
 * Keeps two held equaliser settings per channel as filter text files in the amplifier's data
 * folder and switches the channel between them. Hold writes the channel's current bands into slot
 * A or B. A switch reads both slots, compares the channel with A and sends the other one. The
 * message helpers are shared with the path through a service, so both give the same text.
 */
#include "cli/EqCompareSlots.h"

#include "filters/FilterImport.h"
#include "filters/FilterWriter.h"

#include <QDir>
#include <QSaveFile>

namespace veltra::cli {

namespace {

QString SlotPath(const AmplifierSession& session, int channel, const std::string& slot)
{
    // Channel index 0 with slot "a" gives "eq-ab-ch1-a.txt".
    return QDir(session.dataFolder())
        .filePath(QString("eq-ab-ch%1-%2.txt").arg(channel + 1).arg(QString::fromStdString(slot)));
}

Outcome Hold(AmplifierSession& session, int channel, const std::string& slot, std::string& text)
{
    const AmplifierStatus status = session.Status();
    const std::string written =
        filters::WriteRewFilters(status.parameters.groups[std::size_t(channel)].bands, false);
    QDir().mkpath(session.dataFolder());
    // QSaveFile writes to a temporary file and replaces the slot only on commit, so a failed hold
    // leaves the earlier slot file intact.
    QSaveFile file(SlotPath(session, channel, slot));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(written.data(), qint64(written.size())) != qint64(written.size()) ||
        !file.commit())
        return {2, "the equaliser could not be held in " + file.fileName().toStdString() + ": " +
                       file.errorString().toStdString()};
    // Any slot other than "a" is reported as B.
    text = HeldText(std::to_string(channel + 1), slot == "a" ? 'A' : 'B');
    return {};
}

// The bands held in a slot; nothing when it was never held or cannot be read.
std::optional<filters::EqBands> Held(const AmplifierSession& session, int channel,
                                     const std::string& slot, std::string& error)
{
    const filters::EqBands current = session.Status().parameters.groups[0].bands;
    // The first group's current bands serve as reference for both channels, and only the first
    // import's fit becomes the held bands.
    const filters::FilterImportResult read = filters::ImportFilterFile(
        SlotPath(session, channel, slot).toStdString(), {current, current});
    if (!read.ok()) {
        error = read.error;
        return std::nullopt;
    }
    return filters::TakenBands(read.imports[0].fit);
}

} // namespace

std::string HeldText(const std::string& channel, char slot)
{
    return "CH" + channel + "'s equaliser held as " + slot + "\n";
}

std::string NowAtText(const std::string& channel, char slot)
{
    return "CH" + channel + "'s equaliser now at " + slot + "\n";
}

std::string HoldFirstText(const std::string& channel)
{
    return "hold two settings first (veltra eq ab hold a --channel " + channel + ", then hold b)";
}

Outcome RunEqCompare(const Invocation& inv, AmplifierSession& session, std::string& text)
{
    const int channel = inv.channel == "2" ? 1 : 0;
    if (inv.abAction == "hold")
        return Hold(session, channel, inv.abSlot, text);

    std::string error;
    const std::optional<filters::EqBands> a = Held(session, channel, "a", error);
    // B is read only when A could be read; the error then names whichever slot failed first.
    const std::optional<filters::EqBands> b = a ? Held(session, channel, "b", error) : a;
    if (!a || !b)
        return {2, HoldFirstText(inv.channel) + ": " + error};
    // Only an exact match with A counts as at A; at B or at neither, A is sent.
    const bool atA = session.Status().parameters.groups[std::size_t(channel)].bands == *a;
    const Outcome sent = session.ApplyBands(atA ? *b : *a, channel, false);
    // The text is set only when the bands were sent.
    if (sent.ok())
        text = NowAtText(inv.channel, atA ? 'B' : 'A');
    return sent;
}

} // namespace veltra::cli
