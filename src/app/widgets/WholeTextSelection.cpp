#include "app/widgets/WholeTextSelection.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QTimer>

namespace veltra {

namespace {

class WholeTextSelection : public QObject
{
public:
    explicit WholeTextSelection(QLineEdit* box) : QObject(box), box_(box)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // Back to the window or out of a menu the cursor stays where the operator left it.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                SelectSoon();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                SelectSoon();
        }
        return false;
    }

private:
    // Once the event is through: a mouse press that gave the focus places the cursor, and Enter
    // may show the value taken in place of the text typed.
    void SelectSoon()
    {
        QTimer::singleShot(0, box_, [box = box_] {
            if (box->hasFocus())
                box->selectAll();
        });
    }

    QLineEdit* box_;
};

} // namespace

void SelectWholeTextOnEntry(QLineEdit* box)
{
    new WholeTextSelection(box);
}

} // namespace veltra
