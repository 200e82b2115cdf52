#pragma once
// "Remote control…": switches the network service on and off, chooses who may reach it and on
// which port, and shows what a user needs to reach it: the access code, the address to type
// and a QR code of that address for a phone. Owned by the main window, not modal; it shows what
// the RemoteControl holds and forwards the switch.
#include <QDialog>
#include <array>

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
    // A row of a file's path and its "Choose…" button; the path may also be typed.
    QWidget* FileRow(QLineEdit* path, const QString& what, const QString& filter);

    RemoteControl& remote_;
    QCheckBox* on_ = nullptr;
    QComboBox* reach_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLineEdit* certificate_ = nullptr;
    QLineEdit* key_ = nullptr;
    QLineEdit* fingerprint_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLabel* qr_ = nullptr;
    std::array<QWidget*, 2> fingerprintRow_{}; // its label and box, shown with a certificate
};

} // namespace veltra
