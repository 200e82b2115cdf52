/*
 * Imports equaliser band files into the current image and exports the selected channel's bands as
 * text, using the context's dialogs, image and parameter editor. Read asks for a file and parses
 * it against both channels' current bands. Bypassed and Apply then take the imports that Read
 * returned. Apply stores the chosen bands, switches the equaliser on if asked, and refreshes the
 * equaliser controller. Export writes the selected channel's bands and its bypass flag to a file
 * the operator names.
 */
#include "app/equaliser/FilterFileController.h"

#include "app/equaliser/EqualizerController.h"
#include "filters/FilterWriter.h"
#include "session/AppContext.h"
#include "session/ChannelSelection.h"

#include <QFileInfo>
#include <QSaveFile>

namespace veltra {

namespace {

// The dialogs' captions; an import is also named so in the Edit menu.
const QString kImport = QStringLiteral("Import Filters");
const QString kExport = QStringLiteral("Export Filters");
const QString kFilterTypes = QStringLiteral("Filter text (*.txt);;All files (*)");

} // namespace

FilterFileController::FilterFileController(AppContext& ctx, EqualizerController& equaliser,
                                           QObject* parent)
    : QObject(parent), ctx_(ctx), equaliser_(equaliser)
{
}

QString FilterFileController::channelName() const
{
    // Linked channels are named together. Otherwise the selected group index counts from one, so
    // group 1 gives CH2.
    if (IsLinked(ctx_.image()))
        return QStringLiteral("CH1+CH2");
    return QStringLiteral("CH%1").arg(SelectedGroup(ctx_.image()) + 1);
}

std::optional<std::vector<filters::FilterImport>> FilterFileController::Read()
{
    const std::optional<QString> path =
        ctx_.dialogs().openFile(kImport, kFilterTypes, ctx_.dataFolder());
    // A cancelled dialog returns nothing, the same as a failed import. Callers therefore see both
    // cases alike.
    if (!path)
        return std::nullopt;
    const int group = SelectedGroup(ctx_.image());
    const auto& groups = ctx_.image().parameters().groups;
    const filters::FilterImportResult result =
        filters::ImportFilterFile(path->toStdString(), {groups[0].bands, groups[1].bands}, group);
    if (!result.ok()) {
        // The file is named: the operator may have picked another than meant.
        ctx_.dialogs().message(Dialogs::Icon::Warning, kProgramTitle + "-" + kImport,
                               QFileInfo(*path).fileName() + ": " +
                                   QString::fromStdString(result.error));
        return std::nullopt;
    }
    return result.imports;
}

bool FilterFileController::Bypassed(const std::vector<filters::FilterImport>& imports) const
{
    const int shown = SelectedGroup(ctx_.image());
    // This returns true as soon as any group that an import would write has its equaliser
    // bypassed, judged under the current link state.
    for (const filters::FilterImport& import : imports)
        for (int group : filters::TargetGroups(import.target, shown, IsLinked(ctx_.image())))
            if (ctx_.image().parameters().groups[std::size_t(group)].eqBypass == 1)
                return true;
    return false;
}

void FilterFileController::Apply(const std::vector<filters::FilterImport>& imports, bool fitted,
                                 bool switchOn)
{
    const int group = SelectedGroup(ctx_.image());
    auto& groups = ctx_.image().parameters().groups;
    // Both channels' bands are copied here and compared after the edits, so that only groups that
    // really changed are reported.
    const std::array<filters::EqBands, 2> before = {groups[0].bands, groups[1].bands};
    {
        // All edits below sit in one step named after the import. The scope closes before the
        // signals are emitted and the view is refreshed.
        ParameterEditor::NamedStep step(ctx_.editor(), kImport);
        for (const filters::FilterImport& import : imports) {
            const filters::EqBands bands = filters::ChosenBands(import, fitted);
            if (import.target == filters::ImportTarget::ShownChannel) {
                // The shown channel, CH1+CH2 copying CH1's block as every edit there does.
                groups[std::size_t(group)].bands = bands;
                ctx_.editor().Edit(ChannelField::EqBands, group);
                continue;
            }
            // The file names the channels: each gets its own block, whatever the link.
            ParameterEditor::LinkAs unlinked(ctx_.editor(), false);
            for (int target : filters::TargetGroups(import.target, group, false)) {
                groups[std::size_t(target)].bands = bands;
                ctx_.editor().Edit(ChannelField::EqBands, target);
            }
        }
        // Unlike the band copy, the bypass targets follow the current link, and only groups that
        // are bypassed now are edited.
        if (switchOn) {
            for (const filters::FilterImport& import : imports)
                for (int target :
                     filters::TargetGroups(import.target, group, IsLinked(ctx_.image()))) {
                    if (groups[std::size_t(target)].eqBypass != 1)
                        continue;
                    groups[std::size_t(target)].eqBypass = 0;
                    ctx_.editor().EditEqBypass(target);
                }
        }
    }
    // This runs after the step has closed and reports the old and new bands of each group that
    // changed.
    for (int g = 0; g < 2; ++g)
        if (groups[std::size_t(g)].bands != before[std::size_t(g)])
            emit imported(g, before[std::size_t(g)], groups[std::size_t(g)].bands);
    // The bands are stored and sent: the editor only shows them now.
    ParameterEditor::DisplayOnly quiet(ctx_.editor());
    equaliser_.RefreshFromImage(group);
}

void FilterFileController::Export()
{
    // Linked channels give "CH1-CH2 filters.txt" because the plus is replaced. Group 0, when
    // unlinked, gives "CH1 filters.txt".
    const QString name = channelName().replace('+', '-') + QStringLiteral(" filters.txt");
    const std::optional<QString> path =
        ctx_.dialogs().saveFile(kExport, kFilterTypes, ctx_.dataFolder(), name);
    if (!path)
        return;
    const GroupParameters& group =
        ctx_.image().parameters().groups[std::size_t(SelectedGroup(ctx_.image()))];
    const std::string text = filters::WriteRewFilters(group.bands, group.eqBypass == 1);
    QSaveFile file(*path);
    // QSaveFile replaces the target only on commit, and only after the whole text was written. Any
    // failed step falls through to the error message, which carries the file's error text.
    if (file.open(QIODevice::WriteOnly) &&
        file.write(text.data(), qint64(text.size())) == qint64(text.size()) && file.commit())
        return;
    ctx_.dialogs().message(Dialogs::Icon::Critical, kProgramTitle + "-" + kExport,
                           "The filters could not be written to " + *path + ": " +
                               file.errorString());
}

} // namespace veltra
