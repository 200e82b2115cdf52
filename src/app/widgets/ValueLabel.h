#pragma once
// A label that shows a value ("PEQ5", "1025(Hz)"). A screen reader reads a label's accessible
// name instead of its text, so the name says both what it is and what it shows:
// "High-pass corner frequency: 1025(Hz)"; the purpose alone is its description.
#include <QLabel>

namespace veltra {

class ValueLabel : public QLabel
{
public:
    ValueLabel(const QString& purpose, QWidget* parent);

    // Shows `text` and names the label after it.
    void setValue(const QString& text);
    QString purpose() const { return purpose_; }

private:
    QString purpose_;
};

} // namespace veltra
