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
    if (IsLinked(ctx_.image()))
        return QStringLiteral("CH1+CH2");
    return QStringLiteral("CH%1").arg(SelectedGroup(ctx_.image()) + 1);
}

std::optional<filters::FilterImport> FilterFileController::Read()
{
    const std::optional<QString> path =
        ctx_.dialogs().openFile(kImport, kFilterTypes, ctx_.dataFolder());
    if (!path)
        return std::nullopt;
    const int group = SelectedGroup(ctx_.image());
    const filters::FilterImportResult result = filters::ImportFilterFile(
        path->toStdString(), ctx_.image().parameters().groups[std::size_t(group)].bands);
    if (!result.ok()) {
        // The file is named: the operator may have picked another than meant.
        ctx_.dialogs().message(Dialogs::Icon::Warning, kProgramTitle + "-" + kImport,
                               QFileInfo(*path).fileName() + ": " +
                                   QString::fromStdString(result.error));
        return std::nullopt;
    }
    return result.import;
}

void FilterFileController::Apply(const filters::FilterImport& import)
{
    const int group = SelectedGroup(ctx_.image());
    ctx_.image().parameters().groups[std::size_t(group)].bands = filters::TakenBands(import.fit);
    {
        ParameterEditor::NamedStep step(ctx_.editor(), kImport);
        ctx_.editor().Edit(ChannelField::EqBands, group);
    }
    // The bands are stored and sent: the editor only shows them now.
    ParameterEditor::DisplayOnly quiet(ctx_.editor());
    equaliser_.RefreshFromImage(group);
}

void FilterFileController::Export()
{
    const QString name = channelName().replace('+', '-') + QStringLiteral(" filters.txt");
    const std::optional<QString> path =
        ctx_.dialogs().saveFile(kExport, kFilterTypes, ctx_.dataFolder(), name);
    if (!path)
        return;
    const GroupParameters& group =
        ctx_.image().parameters().groups[std::size_t(SelectedGroup(ctx_.image()))];
    const std::string text = filters::WriteRewFilters(group.bands, group.eqBypass == 1);
    QSaveFile file(*path);
    if (file.open(QIODevice::WriteOnly) &&
        file.write(text.data(), qint64(text.size())) == qint64(text.size()) && file.commit())
        return;
    ctx_.dialogs().message(Dialogs::Icon::Critical, kProgramTitle + "-" + kExport,
                           "The filters could not be written to " + *path + ": " +
                               file.errorString());
}

} // namespace veltra
