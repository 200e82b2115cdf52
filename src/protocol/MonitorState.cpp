/*
 * Keeps the monitor's switches and frame display, and tells listeners after each change.
 */
#include "protocol/MonitorState.h"

namespace veltra {

void MonitorState::setSaveComm(bool on)
{
    saveComm_ = on;
    // Emitted even when the value did not change.
    emit switchesChanged();
}

void MonitorState::setSaveBin(bool on)
{
    saveBin_ = on;
    emit switchesChanged();
}

void MonitorState::setDispOtAddComm(bool on)
{
    dispOtAddComm_ = on;
    emit switchesChanged();
}

void MonitorState::addLine(const std::string& line)
{
    display_.addLine(line);
    // Emitted after the display is updated, so listeners read the new lines.
    emit displayChanged();
}

void MonitorState::replaceLast(const std::string& line)
{
    display_.replaceLast(line);
    emit displayChanged();
}

void MonitorState::clearDisplay()
{
    display_.clear();
    emit displayChanged();
}

} // namespace veltra
