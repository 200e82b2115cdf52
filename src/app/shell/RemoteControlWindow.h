#pragma once
// "Remote control…": switches the network service on and off, chooses who may reach it and on
// which port, and shows what a user needs to reach it: the access code, the address to type
// and a QR code of that address for a phone. Owned by the main window, not modal; it shows what
// the RemoteControl holds and forwards the switch.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace veltra {

class RemoteControl;

class RemoteControlWindow : public QDialog
{
    Q_OBJECT
public:
    RemoteControlWindow(RemoteControl& remote, QWidget* owner);

    // Shows the owner's remote-control window, creating it the first time.
    static RemoteControlWindow* Open(RemoteControl& remote, QWidget* owner);

private:
    void Switched(bool on);
    void Render();

    RemoteControl& remote_;
    QCheckBox* on_ = nullptr;
    QComboBox* reach_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLabel* qr_ = nullptr;
};

} // namespace veltra
