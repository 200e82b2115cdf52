/*
 * Handles the tool's file buttons through the shared ToolContext. Command15() only picks the HEX
 * input, and HexConversion accepts or refuses it. Command7() checks readiness, asks for a target,
 * converts while the status line follows each address, then shows the result. Command11() deletes
 * the command log.
 */
#include "upgrade/ToolFiles.h"

#include "files/OwnFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace veltra::upgrade {

namespace {

const QString kHexFilter = QStringLiteral("Flash文件 (*.Hex *.hex);;所有文件 (*)");
const QString kBinFilter = QStringLiteral("所有文件 (*)");

} // namespace

void ToolFiles::Command15()
{
    const std::optional<QString> chosen =
        context_.dialogs.openFile(QString(), kHexFilter, context_.folder + "/FirmwareUpgrade/");
    // A cancelled or empty choice returns before choose(), so any earlier input stays selected.
    if (!chosen || chosen->isEmpty())
        return;
    if (const auto refused = conversion_.choose(chosen->toStdString()))
        context_.show(*refused);
}

void ToolFiles::Command7()
{
    if (const auto notReady = conversion_.checkReady()) {
        context_.show(*notReady);
        return;
    }
    const std::optional<QString> target =
        context_.dialogs.saveFile(QString(), kBinFilter, context_.folder);
    if (!target || target->isEmpty()) {
        // An empty target also counts as a cancel, so the operator always gets a message.
        context_.show(HexConversion::cancelledMessage());
        return;
    }
    const ConversionResult result =
        conversion_.convert(target->toStdString(), [this](std::uint32_t lastAddress) {
            // The operator watches the addresses run.
            context_.panel.setStatus(hexByteStatus(lastAddress));
            // Lets the status line repaint while the conversion runs in this thread.
            QCoreApplication::processEvents();
        });
    QCoreApplication::processEvents();
    // An empty scan status means no data record was read; the last shown status is then kept.
    if (!result.scan.status.empty())
        context_.panel.setStatus(result.scan.status);
    if (!result.error.empty())
        diagnostics_.append(QString::fromStdString(result.error));
    context_.show(result.message);
    if (result.beep && context_.beep)
        context_.beep();
}

void ToolFiles::Command11()
{
    // The log is removed only from the tool's own folder, never through a link.
    const QString log = context_.file(kCommandLogFile);
    // A non-empty result means the folder was refused. The || below then skips QFile::remove
    // entirely.
    const std::string linked =
        files::RefuseLinkedFolder(QFileInfo(log).absolutePath().toStdString());
    if (!linked.empty())
        diagnostics_.append(QString::fromStdString(linked));
    if (!linked.empty() || !QFile::remove(log))
        context_.dialogs.message(Dialogs::Icon::Critical, QString::fromUtf8(text::kErrorCaption),
                                 QStringLiteral("清除失败"));
}

} // namespace veltra::upgrade
