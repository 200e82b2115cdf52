#pragma once
// Form27, the control application's transmission monitor: six raw command
// lines, the ten-line frame display, the logging switches, the demo switch and
// the link's diagnostics list. The program creates it at start-up and keeps it
// for the whole run without showing it; a service person opens it with show().
// Closing it only hides it, so its boxes keep their state.
#include <QWidget>

namespace veltra {

class CommandConsole;
class ControlChannel;
class MonitorState;

class MonitorWindow : public QWidget
{
    Q_OBJECT
public:
    // The console is built with MonitorConsoleSettings(); all four objects must
    // outlive the window.
    MonitorWindow(CommandConsole& console, MonitorState& monitor, ControlChannel& channel,
                  QWidget* parent = nullptr);
};

} // namespace veltra
