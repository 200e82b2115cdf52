#pragma once
// The lines the device search and the link write for service staff. Windows show
// them in their result list; nothing reads them back.
#include <QObject>
#include <QStringList>

namespace veltra {

class DiagnosticsList : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // The newest lines kept: an amplifier searched for every 1.5 s while offline adds
    // about 25 lines a search, which must not pile up over days.
    static constexpr int kMaxLines = 2000;

    // Appends, dropping the oldest line once kMaxLines are kept.
    void append(const QString& line);
    void clear();
    const QStringList& lines() const { return lines_; }

signals:
    void lineAppended(const QString& line);
    void cleared();

private:
    QStringList lines_;
};

} // namespace veltra
