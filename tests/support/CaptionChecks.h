#pragma once
// Layout checks for a row of check boxes and buttons: every caption shows whole and none
// covers the next one.
#include <QAbstractButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <initializer_list>

namespace veltra {

inline void ExpectCaptionsReadable(const QWidget& window, std::initializer_list<const char*> row)
{
    const QAbstractButton* before = nullptr;
    for (const char* name : row) {
        const auto* box = window.findChild<QAbstractButton*>(name);
        ASSERT_NE(box, nullptr) << name;
        box->ensurePolished(); // style sheets change the font the caption needs
        EXPECT_GE(box->width(), box->sizeHint().width()) << name << " cuts its caption";
        EXPECT_GE(box->height(), box->fontMetrics().height()) << name;
        if (before) {
            EXPECT_GT(box->x(), before->geometry().right())
                << name << " covers the end of " << before->objectName().toStdString();
        }
        before = box;
    }
}

} // namespace veltra
