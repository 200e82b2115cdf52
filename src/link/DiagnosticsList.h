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
