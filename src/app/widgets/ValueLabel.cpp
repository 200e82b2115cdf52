#include "app/widgets/ValueLabel.h"

namespace veltra {

ValueLabel::ValueLabel(const QString& purpose, QWidget* parent) : QLabel(parent), purpose_(purpose)
{
    setAccessibleName(purpose_);
    setAccessibleDescription(purpose_);
}

void ValueLabel::setValue(const QString& text)
{
    // Each change repaints the label and tells the accessibility bus: only real changes.
    if (text != this->text())
        setText(text);
    const QString name = text.isEmpty() ? purpose_ : purpose_ + QStringLiteral(": ") + text;
    if (name != accessibleName())
        setAccessibleName(name);
}

} // namespace veltra
