/*
 * Adds two hidden buttons to the window, each pressed by its own key combination, and routes their
 * clicks to the workbook import's open and convert steps.
 */
#include "app/workbook/WorkbookButtons.h"

#include "app/workbook/WorkbookImport.h"

#include <QPushButton>
#include <QShortcut>

namespace veltra {

namespace {

QPushButton* HiddenButton(QWidget& window, const QString& name, const QString& accessibleName,
                          const QKeySequence& key)
{
    auto* button = new QPushButton(name, &window);
    button->setObjectName(name);
    button->setAccessibleName(accessibleName);
    button->setVisible(false);
    // The shortcut is owned by the window rather than by the hidden button, and its activation
    // clicks the button, so the button's clicked connections run.
    auto* shortcut = new QShortcut(key, &window);
    QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    return button;
}

} // namespace

void AddWorkbookButtons(QWidget& window, WorkbookImport& import)
{
    QPushButton* open =
        HiddenButton(window, "openExcel", "Open conversion workbook", QKeySequence("Ctrl+Shift+E"));
    QObject::connect(open, &QPushButton::clicked, &import, [&import] { import.OpenExcel(); });
    QPushButton* convert = HiddenButton(window, "ChangeBIN", "Convert workbook into database",
                                        QKeySequence("Ctrl+Shift+B"));
    QObject::connect(convert, &QPushButton::clicked, &import, [&import] { import.ChangeBIN(); });
}

} // namespace veltra
