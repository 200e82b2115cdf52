#pragma once
// Real dialogs for the Dialogs service.
#include "platform/Dialogs.h"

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
    QWidget* parent_ = nullptr;
};

} // namespace veltra
