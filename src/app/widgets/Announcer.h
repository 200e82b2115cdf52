#pragma once
// What a screen reader is to say that no focused control shows: a value changed with an arrow
// or a graph key, the link lost or back, demonstration mode, a recall or store finished.
//
// Qt 6.4 has no announcement event, and its AT-SPI bridge drops Alert events. A window holds one
// Announcer: an empty status line of the notification role whose accessible name is the last
// thing said. Each announcement renames it (the bus carries the name change) and shows it anew
// (the bus carries "showing", which makes screen readers read a notification aloud).
#include <QWidget>

namespace veltra {

class Announcer : public QWidget
{
    Q_OBJECT
public:
    explicit Announcer(QWidget* window);

    void Say(const QString& text);
    QString lastSaid() const { return accessibleName(); }

signals:
    // After each announcement, renamed and shown anew.
    void said(const QString& text);
};

// Says `text` through the Announcer of the window that holds `from`, or of the window that owns
// that window; nothing when there is none.
void Announce(const QWidget* from, const QString& text);

// What a screen reader says of a control's value: its name, and its value where it has one
// ("Band gain (dB): 2.0(dB)").
QString SpokenValue(QWidget* control);

} // namespace veltra
