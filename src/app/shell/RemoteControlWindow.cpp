/*
 * Builds a non-modal dialog over a RemoteControl. It has a switch checkbox, fields for reach, port
 * and the TLS files, read-only boxes for the code, address and fingerprint, and a QR picture.
 * Ticking or unticking the box goes to Switched, which builds a RemoteChoice from the fields and
 * calls SwitchOn or SwitchOff. Every switch and every changed signal ends in Render, which redraws
 * the whole dialog from the RemoteControl's state. The fields start from the remembered choice,
 * and Open reuses one dialog per owner.
 */
#include "app/shell/RemoteControlWindow.h"

#include "app/shell/QrCodeImage.h"
#include "app/shell/RemoteControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace veltra {

namespace {

// Pixels per QR module. With four quiet modules on each side, a 29-module code becomes (29 + 8) *
// 5 = 185 pixels square.
constexpr int kQrModulePixels = 5;

QLineEdit* ReadOnlyBox(const QString& name, const QString& accessible, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    // Read-only boxes keep their text selectable and copyable, and screen readers read them.
    box->setReadOnly(true);
    return box;
}

} // namespace

RemoteControlWindow::RemoteControlWindow(RemoteControl& remote, QWidget* owner)
    : QDialog(owner), remote_(remote)
{
    setObjectName(QStringLiteral("RemoteControlWindow"));
    setWindowTitle(QStringLiteral("Remote control"));

    on_ = new QCheckBox(QStringLiteral("Serve this amplifier on the network"), this);
    on_->setObjectName(QStringLiteral("RemoteOn"));
    on_->setAccessibleName(QStringLiteral("Serve this amplifier on the network"));

    reach_ = new QComboBox(this);
    reach_->setObjectName(QStringLiteral("RemoteReach"));
    reach_->setAccessibleName(QStringLiteral("Listen on"));
    // Each entry carries the enum as int data, so findData and currentData map between the box and
    // RemoteReach.
    reach_->addItem(QStringLiteral("Loopback only (this computer)"), int(RemoteReach::Loopback));
    reach_->addItem(QStringLiteral("All networks"), int(RemoteReach::AllNetworks));

    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("RemotePort"));
    port_->setAccessibleName(QStringLiteral("Port"));
    // Port 0 cannot be chosen here; this matches the 1..65535 range RemoteControl accepts from
    // settings.
    port_->setRange(1, 65535);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("RemoteStatus"));
    status_->setAccessibleName(QStringLiteral("Remote control status"));
    status_->setWordWrap(true);
    // Selectable so a problem message can be copied out.
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    certificate_ = new QLineEdit(this);
    certificate_->setObjectName(QStringLiteral("RemoteCertificate"));
    certificate_->setAccessibleName(QStringLiteral("Certificate file for HTTPS"));
    certificate_->setPlaceholderText(QStringLiteral("none: plain HTTP"));
    key_ = new QLineEdit(this);
    key_->setObjectName(QStringLiteral("RemotePrivateKey"));
    key_->setAccessibleName(QStringLiteral("Private key file of the certificate"));
    key_->setPlaceholderText(QStringLiteral("none: plain HTTP"));

    code_ = ReadOnlyBox(QStringLiteral("RemoteCode"), QStringLiteral("Access code"), this);
    fingerprint_ = ReadOnlyBox(QStringLiteral("RemoteFingerprint"),
                               QStringLiteral("Certificate fingerprint, SHA-256"), this);
    address_ = ReadOnlyBox(QStringLiteral("RemoteAddress"),
                           QStringLiteral("Address to open on a phone or another computer"), this);

    qr_ = new QLabel(this);
    qr_->setObjectName(QStringLiteral("RemoteQrCode"));
    qr_->setAccessibleName(QStringLiteral("QR code of the address"));
    qr_->setAlignment(Qt::AlignCenter);

    auto* form = new QFormLayout;
    form->addRow(on_);
    auto* reachLabel = new QLabel(QStringLiteral("&Listen on:"), this);
    // The buddy lets the label's & mnemonic move focus to its field.
    reachLabel->setBuddy(reach_);
    form->addRow(reachLabel, reach_);
    auto* portLabel = new QLabel(QStringLiteral("&Port:"), this);
    portLabel->setBuddy(port_);
    form->addRow(portLabel, port_);
    auto* certificateLabel = new QLabel(QStringLiteral("Cer&tificate (PEM):"), this);
    certificateLabel->setBuddy(certificate_);
    form->addRow(certificateLabel,
                 FileRow(certificate_, QStringLiteral("certificate"),
                         QStringLiteral("Certificates (*.pem *.crt *.cer);;All files (*)")));
    auto* keyLabel = new QLabel(QStringLiteral("Private &key (PEM):"), this);
    keyLabel->setBuddy(key_);
    form->addRow(keyLabel, FileRow(key_, QStringLiteral("private key"),
                                   QStringLiteral("Keys (*.pem *.key);;All files (*)")));
    form->addRow(status_);
    auto* codeLabel = new QLabel(QStringLiteral("Access &code:"), this);
    codeLabel->setBuddy(code_);
    form->addRow(codeLabel, code_);
    auto* addressLabel = new QLabel(QStringLiteral("&Address:"), this);
    addressLabel->setBuddy(address_);
    form->addRow(addressLabel, address_);
    auto* fingerprintLabel = new QLabel(QStringLiteral("&Fingerprint:"), this);
    fingerprintLabel->setBuddy(fingerprint_);
    form->addRow(fingerprintLabel, fingerprint_);
    // Kept as a pair so Render can hide both the label and the box when there is no fingerprint.
    fingerprintRow_ = {fingerprintLabel, fingerprint_};

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setAccessibleName(QStringLiteral("Close"));
    // Close only hides the dialog; no delete-on-close is set here, so Open finds the same child
    // again later.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(qr_);
    layout->addWidget(buttons);

    const RemoteChoice choice = remote_.choice();
    // The fields are filled before toggled is connected, and Render sets the checkbox under a
    // signal blocker, so building the dialog never switches the service.
    reach_->setCurrentIndex(reach_->findData(int(choice.reach)));
    port_->setValue(choice.port);
    certificate_->setText(choice.certificate);
    key_->setText(choice.key);
    connect(on_, &QCheckBox::toggled, this, &RemoteControlWindow::Switched);
    connect(&remote_, &RemoteControl::changed, this, &RemoteControlWindow::Render);
    Render();
}

QWidget* RemoteControlWindow::FileRow(QLineEdit* path, const QString& what, const QString& filter)
{
    auto* row = new QWidget(this);
    auto* choose = new QPushButton(QStringLiteral("Choose…"), row);
    choose->setAccessibleName(QStringLiteral("Choose the %1 file").arg(what));
    // A cancelled file dialog returns an empty name, which leaves the typed path unchanged.
    connect(choose, &QPushButton::clicked, this, [this, path, what, filter] {
        const QString chosen = QFileDialog::getOpenFileName(
            this, QStringLiteral("Choose the %1 file").arg(what), path->text(), filter);
        if (!chosen.isEmpty())
            path->setText(chosen);
    });
    // Moves the line edit into the row, so Render can enable or disable path and button together
    // through parentWidget().
    path->setParent(row);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(path, 1);
    layout->addWidget(choose);
    return row;
}

RemoteControlWindow* RemoteControlWindow::Open(RemoteControl& remote, QWidget* owner)
{
    // Looks only at direct children, so Open keeps at most one such window per owner.
    auto* window = owner->findChild<RemoteControlWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new RemoteControlWindow(remote, owner);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void RemoteControlWindow::Switched(bool on)
{
    // Off needs no field values: SwitchOff clears the stored flag and any problem.
    if (!on) {
        remote_.SwitchOff();
        Render();
        return;
    }
    RemoteChoice choice;
    choice.reach = RemoteReach(reach_->currentData().toInt());
    choice.port = quint16(port_->value());
    // Trimmed so a path of only spaces counts as empty, meaning plain HTTP rather than a
    // half-given TLS pair.
    choice.certificate = certificate_->text().trimmed();
    choice.key = key_->text().trimmed();
    // The result is not checked here. Render reads on() and problem(), so a failure shows as an
    // unticked box and a red message.
    remote_.SwitchOn(choice);
    Render();
}

void RemoteControlWindow::Render()
{
    const bool on = remote_.on();
    {
        // Blocked so setting the box from state does not fire toggled and re-enter Switched.
        const QSignalBlocker quiet(on_);
        on_->setChecked(on);
    }
    // Where it listens is chosen while it is off.
    reach_->setEnabled(!on);
    port_->setEnabled(!on);
    for (QWidget* file : {certificate_->parentWidget(), key_->parentWidget()})
        file->setEnabled(!on);
    const QString fingerprint = remote_.fingerprint();

    QString status;
    // A problem outranks the state line; after a failed switch-on, the problem is all the status
    // shows.
    if (!remote_.problem().isEmpty())
        status = remote_.problem();
    else if (!on)
        status = QStringLiteral("Off: nothing is served on the network.");
    else if (remote_.choice().reach == RemoteReach::AllNetworks)
        status = QStringLiteral("On, port %1, on every network of this computer. Anyone there "
                                "who has the access code can change the amplifier's settings.")
                     .arg(remote_.port());
    else
        status =
            QStringLiteral("On, port %1, for programs on this computer only.").arg(remote_.port());
    if (on && !fingerprint.isEmpty())
        status += QStringLiteral(" Encrypted (HTTPS): compare the fingerprint below with the one "
                                 "the browser shows.");
    status_->setText(status);
    fingerprint_->setText(fingerprint);
    // All of it in view, to be compared pair by pair.
    fingerprint_->setMinimumWidth(
        fingerprint.isEmpty() ? 0
                              : fingerprint_->fontMetrics().horizontalAdvance(fingerprint) + 16);
    // Scrolls back to the start, which setText on a long value leaves at the end.
    fingerprint_->setCursorPosition(0);
    for (QWidget* row : fingerprintRow_)
        row->setVisible(!fingerprint.isEmpty());
    // A problem reads as one, not as a state.
    status_->setStyleSheet(remote_.problem().isEmpty() ? QString()
                                                       : QStringLiteral("color: #a00000;"));

    code_->setText(QString::fromLatin1(remote_.accessCode()));
    code_->setPlaceholderText(on ? QString() : QStringLiteral("shown while on"));
    const QString address = remote_.addressToType();
    address_->setText(address);
    // The whole address in view, from its start.
    address_->setMinimumWidth(address_->fontMetrics().horizontalAdvance(address) + 16);
    address_->setCursorPosition(0);
    address_->setPlaceholderText(on ? QString() : QStringLiteral("shown while on"));
    // While off, the address is empty, so QrCodeImage returns a null image and the label is
    // hidden.
    const QImage qr = QrCodeImage(address.toUtf8(), kQrModulePixels);
    qr_->setPixmap(QPixmap::fromImage(qr));
    qr_->setAccessibleDescription(address);
    qr_->setVisible(!qr.isNull());
    // Resizes the dialog to fit the new minimum widths and the rows just shown or hidden.
    adjustSize();
}

} // namespace veltra
