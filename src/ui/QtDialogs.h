#pragma once
// Real dialogs for the Dialogs service. One box at a time: a message or input box
// asked for while another is open (by a timer or the link, from inside that
// box's own loop) opens once the open one is answered.
#include "platform/Dialogs.h"

#include <QPointer>

class QDialog;
class QWidget;

namespace veltra {

class QtDialogs : public Dialogs
{
public:
    // Dialogs are owned by the window currently set as parent (may be null).
    void setParentWindow(QWidget* parent) { parent_ = parent; }

    Answer message(Icon icon, const QString& caption, const QString& text,
                   Buttons buttons) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& initial) override;
    std::optional<QString> openFile(const QString& caption, const QString& filter,
                                    const QString& folder,
                                    const QString& fileName = QString()) override;
    std::optional<QString> saveFile(const QString& caption, const QString& filter,
                                    const QString& folder,
                                    const QString& fileName = QString()) override;

private:
    // Runs the box modally once no other box of ours is open.
    int ExecInTurn(QDialog& box);

    QWidget* parent_ = nullptr;
    QPointer<QDialog> open_;
};

} // namespace veltra
