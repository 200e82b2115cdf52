#pragma once
// The optional command log: one line per processed frame, appended to a text
// file while the monitor's "save commands" switch is on. Lines end in CR LF,
// as the files of the Windows programs do. The file is opened when the first
// line of a batch comes and closed at the batch's end, so it can be read or
// deleted between batches. A file that cannot be opened is reported once (not
// for every frame) until it opens again.
#include <QFile>
#include <QString>
#include <functional>
#include <string>

namespace veltra {

class CommandLogFile
{
public:
    using Report = std::function<void(const QString&)>;
    CommandLogFile(QString path, Report reportFailure);

    void append(const std::string& line);
    void close() { file_.close(); }
    const QString& path() const { return path_; }

private:
    QString path_;
    Report reportFailure_;
    QFile file_;
    bool failureReported_ = false;
};

} // namespace veltra
