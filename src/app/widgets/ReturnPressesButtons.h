#pragma once
// Return and Enter press the focused push button, as Space does. Qt gives buttons in dialogs
// that ("auto default" buttons); a button in a window such as "CH2" or "Demo" would otherwise
// take Space alone, and keyboard users expect both.
#include <QObject>
#include <QPointer>

class QWidget;

namespace veltra {

class ReturnPressesButtons : public QObject
{
public:
    // Watches every key press of the application while it lives.
    explicit ReturnPressesButtons(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the focus was when Return was first offered as a shortcut, before its press.
    bool offered_ = false;
    QPointer<QWidget> focusAtOffer_;
};

} // namespace veltra
