// A list that measures each distinct line once sizes its rows exactly as the style
// would, for every text and after its font changes.
#include "ui/MeasuredOnceDelegate.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace veltra {
namespace {

TEST(MeasuredOnceDelegate, SizesEqualTheStylesForEveryTextAndFont)
{
    QListWidget list;
    auto* delegate = new MeasuredOnceDelegate(&list);
    list.setItemDelegate(delegate);
    const QStringList texts = {"",
                               "  Result = Success",
                               "设备联接失败",
                               " 没有找到设备。",
                               QString(120, 'W'),
                               "  Result = Success"};
    list.addItems(texts);
    QStyledItemDelegate plain;
    const auto expectStyleSizes = [&](const char* when) {
        for (int row = 0; row < list.count(); ++row) {
            QStyleOptionViewItem option;
            option.initFrom(&list);
            option.widget = &list;
            option.font = list.font();
            const QModelIndex index = list.model()->index(row, 0);
            // Twice: the second answer comes from what was measured.
            for (int ask = 0; ask < 2; ++ask)
                EXPECT_EQ(delegate->sizeHint(option, index), plain.sizeHint(option, index))
                    << when << ", row " << row << ", ask " << ask;
        }
    };
    expectStyleSizes("first font");
    QFont larger = list.font();
    larger.setPixelSize(larger.pixelSize() > 0 ? larger.pixelSize() * 3 : 40);
    list.setFont(larger);
    expectStyleSizes("larger font");
}

} // namespace
} // namespace veltra
