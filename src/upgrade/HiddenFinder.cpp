#include "upgrade/HiddenFinder.h"

#include "ui/StartWindow.h"

namespace veltra::upgrade {

namespace {

StartWindowTexts ToolTexts()
{
    StartWindowTexts texts;
    texts.demo = QStringLiteral("演示(&D)");
    texts.retry = QStringLiteral("重试(&R)");
    texts.exit = QStringLiteral("退出(&E)");
    texts.status = QStringLiteral("正在为您查找，请稍候片刻。");
    texts.bottomLabel = QStringLiteral("查找Morvik机器并联接");
    return texts;
}

} // namespace

HiddenFinder::HiddenFinder(std::function<bool()> search)
    : window_(new StartWindow(ToolTexts(), std::move(search)))
{
    // The tool's own window is already on screen; its buttons do nothing a hidden window
    // could offer.
}

HiddenFinder::~HiddenFinder()
{
    // The window may be closed from inside its own search: let that handler return first,
    // but stop its count now, so that it never searches for a tool that is gone.
    if (window_) {
        window_->AfterFound();
        window_->deleteLater();
    }
}

void HiddenFinder::AfterFound()
{
    if (window_)
        window_->AfterFound();
}

void HiddenFinder::AfterNotFound()
{
    if (window_)
        window_->AfterNotFound();
}

FinderWindowFactory HiddenFinder::Factory()
{
    return [](std::function<bool()> search) -> std::unique_ptr<FinderWindow> {
        return std::make_unique<HiddenFinder>(std::move(search));
    };
}

} // namespace veltra::upgrade
