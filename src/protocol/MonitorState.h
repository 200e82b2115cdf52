#pragma once
// The monitor's switches and its frame display, shared by the controllers that
// read them and the console window that shows them.
#include "protocol/MonitorText.h"

#include <QObject>

namespace veltra {

class MonitorState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool saveComm() const { return saveComm_; }
    bool saveBin() const { return saveBin_; }
    bool dispOtAddComm() const { return dispOtAddComm_; }
    void setSaveComm(bool on);
    void setSaveBin(bool on);
    void setDispOtAddComm(bool on);

    FrameDisplay& display() { return display_; }
    void addLine(const std::string& line);
    void replaceLast(const std::string& line);
    void clearDisplay();

signals:
    void switchesChanged();
    void displayChanged();

private:
    bool saveComm_ = false;
    bool saveBin_ = false;
    bool dispOtAddComm_ = true;
    FrameDisplay display_;
};

} // namespace veltra
