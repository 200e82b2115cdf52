#pragma once
// Turns SIGINT and SIGTERM into a Qt signal on the main thread (self-pipe),
// so the emulator can close its socket and write its flash before it ends.
#include <QObject>

class QSocketNotifier;

namespace veltra {

class StopSignals : public QObject
{
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;
    bool installed() const { return notifier_ != nullptr; }

signals:
    void stopRequested(int signalNumber);

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace veltra
