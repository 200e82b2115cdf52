#include "protocol/CommandLogFile.h"

#include "files/OwnFolder.h"
#include "files/RegularFile.h"

#include <QDir>
#include <QFileInfo>

namespace veltra {

CommandLogFile::CommandLogFile(QString path, Report reportFailure)
    : path_(std::move(path)), reportFailure_(std::move(reportFailure))
{
}

void CommandLogFile::append(const std::string& line)
{
    if (!file_.isOpen()) {
        // Never through a link or into a FIFO: a link planted in the log's
        // place, or in its folder's, would have us append to whatever it
        // points at.
        const QString folder = QFileInfo(path_).absolutePath();
        std::string refused = files::RefuseLinkedFolder(folder.toStdString());
        if (refused.empty())
            QDir().mkpath(folder);
        files::OpenedFile opened;
        if (refused.empty())
            opened = files::OpenForAppending(path_.toStdString());
        else
            opened.error = std::move(refused);
        if (!opened.ok() || !file_.open(opened.fd.get(), QIODevice::WriteOnly | QIODevice::Append,
                                        QFileDevice::AutoCloseHandle)) {
            if (!failureReported_ && reportFailure_)
                reportFailure_(
                    "Command log not written: " +
                    (opened.ok() ? file_.errorString() : QString::fromStdString(opened.error)));
            failureReported_ = true;
            return;
        }
        opened.fd.release(); // the QFile closes it
        failureReported_ = false;
    }
    file_.write(QByteArray::fromStdString(line + "\r\n"));
}

} // namespace veltra
