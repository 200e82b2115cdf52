#pragma once
// The About window: program name, maker and date on a black panel; a mouse
// press anywhere closes it.
#include <QDialog>

namespace veltra {

class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    static QString AboutText();
    explicit AboutWindow(QWidget* owner);
    // Its size at 100 %; the program's zoom scales it.
    static QSize DesignedSize();

protected:
    void mousePressEvent(QMouseEvent*) override { accept(); }
    void paintEvent(QPaintEvent*) override;
};

} // namespace veltra
