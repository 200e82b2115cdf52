/*
 * Turns filter text into previews and band changes on a session, and turns a channel's bands back
 * into filter text. Each answer carries an HTTP status and a body. ImportFilters checks the
 * channel and parses the text against both groups' current bands. It can fit each import, and it
 * builds one JSON preview per import through Preview, Difference and Sentence. Only when dryRun is
 * false does it send the chosen bands, with a Confirmation watching them. ExportFilters checks
 * channel and format and returns the writer's text as the body.
 */
#include "service/FilterDocuments.h"

#include "filters/FilterImport.h"
#include "filters/FilterWriter.h"
#include "filters/FitReport.h"
#include "filters/ImportReport.h"
#include "service/ApiDocuments.h"
#include "service/Confirmation.h"
#include "session/Session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace veltra::service {
namespace {

// Empty text becomes JSON null rather than an empty string, so a field with nothing to say reads
// null.
QJsonValue Sentence(const std::string& text)
{
    return text.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(text));
}

// Sums up how far a response lies from the file's curve: the largest difference with the frequency
// where it occurs, the RMS difference, and the same as readable text.
QJsonObject Difference(const filters::FitResponse& response)
{
    return {{"largestDb", response.largestDifferenceDb},
            {"atHz", response.largestAtHz()},
            {"rmsDb", response.rmsDifferenceDb},
            {"text", QString::fromStdString(filters::DifferenceText(response))}};
}

// One import's preview: per band the asked and copied values, and the fitted ones only when the
// import holds a fit; then the target channels and the sentences on what was not taken, the preamp
// and zeroed bands. fitted picks which band set ZeroedText judges, the same pick ImportFilters
// applies.
QJsonObject Preview(const filters::FilterImport& import, const std::vector<int>& groups,
                    bool fitted)
{
    QJsonArray bands;
    // Bands are numbered from 1 in the output, and the fitted list is indexed with the same b as
    // import.fit.bands.
    for (std::size_t b = 0; b < import.fit.bands.size(); ++b) {
        const filters::BandFit& band = import.fit.bands[b];
        bands.append(
            QJsonObject{{"band", int(b + 1)},
                        {"asked", QString::fromStdString(filters::AskedText(band))},
                        {"copied", QString::fromStdString(filters::TakenText(band))},
                        {"fitted", import.fitted ? QJsonValue(QString::fromStdString(
                                                       filters::BandText((*import.fitted)[b])))
                                                 : QJsonValue()},
                        {"marks", Sentence(filters::MarksText(band))}});
    }
    QJsonArray channels;
    // Groups are 0-based inside and 1-based in the answer: groups {0, 1} read [1, 2].
    for (int g : groups)
        channels.append(g + 1);
    QJsonObject preview{
        {"channels", channels},
        {"bands", bands},
        {"copied", Difference(import.response)},
        {"fitted", import.fitted ? QJsonValue(Difference(import.fittedResponse)) : QJsonValue()},
        {"notTaken", Sentence(filters::NotTakenText(import.text))},
        {"preamp", Sentence(filters::PreampText(import.text))},
        {"zeroed",
         Sentence(filters::ZeroedText(filters::ChosenBands(import, fitted), import.text))},
        {"channelsName", QString::fromStdString(filters::ChannelsName(groups))},
        {"report", QString::fromStdString(filters::ImportReport(import, groups))}};
    return preview;
}

// Compact JSON ending in a newline, the body of the success answer.
QByteArray Compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + "\n";
}

} // namespace

FilterAnswer ImportFilters(Session& session, const QByteArray& text, const QString& channel,
                           bool fit, bool dryRun)
{
    // Checked before anything is parsed: any other value, even "0" or an empty one, is a 400.
    if (channel != "1" && channel != "2" && channel != "both")
        return {400, ErrorDocument(QStringLiteral("channel must be 1, 2 or both"))};
    // The 0-based group passed to parsing and targeting: "2" gives 1, while "1" and "both" give 0.
    const int shown = channel == "2" ? 1 : 0;
    const bool both = channel == "both";
    // Indexed at 0 and 1 below, so the parameters must hold at least two groups.
    const auto& groups = session.image().parameters().groups;
    filters::FilterImportResult imported =
        filters::ImportFilterText(std::string_view(text.constData(), std::size_t(text.size())),
                                  {groups[0].bands, groups[1].bands}, shown);
    // A parse failure is a 422 and nothing has been changed yet.
    if (!imported.ok())
        return {422, ErrorDocument(QString::fromStdString(imported.error))};
    QJsonArray previews;
    std::vector<std::pair<std::vector<int>, filters::EqBands>> chosen;
    // Fitting happens in place before the preview and the choice, so both reflect the fitted
    // result when fit is set.
    for (filters::FilterImport& import : imported.imports) {
        if (fit)
            filters::FitImport(import);
        const std::vector<int> targets = filters::TargetGroups(import.target, shown, both);
        previews.append(Preview(import, targets, fit));
        // Bands for every import are collected before any is sent, so a dry run and a real run
        // give the same previews.
        chosen.emplace_back(targets, filters::ChosenBands(import, fit));
    }
    if (!dryRun) {
        // Created before the first SetBands so it watches every edit sent below; a 502 is returned
        // only after all imports were sent, and this function does not undo them.
        const Confirmation confirmation(session.context());
        for (const auto& [targets, bands] : chosen)
            session.values().SetBands(targets, bands, Origin::Network);
        if (!confirmation.AllConfirmed())
            return {502, ErrorDocument(QStringLiteral("the amplifier did not confirm the bands"))};
    }
    // applied is true exactly when the bands were sent.
    return {200, Compact({{"imports", previews}, {"applied", !dryRun}, {"fitted", fit}})};
}

FilterAnswer ExportFilters(Session& session, const QString& channel, const QString& format)
{
    // Only single channels export, so "both" is refused; channel.toInt() - 1 below maps "1" and
    // "2" to groups 0 and 1.
    if (channel != "1" && channel != "2")
        return {400, ErrorDocument(QStringLiteral("channel must be 1 or 2"))};
    if (format != "rew" && format != "apo")
        return {400, ErrorDocument(QStringLiteral("format must be rew or apo"))};
    return {200,
            QByteArray::fromStdString(filters::WriteChannelFilters(
                session.image().parameters().groups[channel.toInt() - 1], format.toStdString()))};
}

} // namespace veltra::service
