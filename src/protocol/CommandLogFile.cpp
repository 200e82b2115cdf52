#include "protocol/CommandLogFile.h"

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
        QDir().mkpath(QFileInfo(path_).absolutePath());
        file_.setFileName(path_);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
            if (!failureReported_ && reportFailure_)
                reportFailure_("Command log not written: " + file_.errorString());
            failureReported_ = true;
            return;
        }
        failureReported_ = false;
    }
    file_.write(QByteArray::fromStdString(line + "\r\n"));
}

} // namespace veltra
