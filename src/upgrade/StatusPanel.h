#pragma once
// What the visible part of the tool's window shows: the status line and the progress bar.
// The controllers set it; the window mirrors it.
#include <QObject>
#include <QString>

namespace veltra::upgrade {

class StatusPanel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const QString& status() const { return status_; }
    double progress() const { return progress_; }
    bool progressVisible() const { return progressVisible_; }

    void setStatus(const QString& text);
    void setStatus(const std::string& text) { setStatus(QString::fromStdString(text)); }
    // 0..100; values outside are clamped, as the bar takes nothing else.
    void setProgress(double value);
    void setProgressVisible(bool visible);

signals:
    void statusChanged(const QString& text);
    void progressChanged(double value);
    void progressVisibleChanged(bool visible);

private:
    QString status_;
    double progress_ = 0.0;
    bool progressVisible_ = true;
};

} // namespace veltra::upgrade
