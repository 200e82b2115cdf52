#pragma once
// The device finder's start window as the tool uses it: loaded but never shown, with the
// tool's own texts. Its count runs and ends in a search of its own.
#include "ui/StartWindow.h"
#include "upgrade/UpgradeFlow.h"

#include <QPointer>

namespace veltra::upgrade {

class HiddenFinder : public FinderWindow
{
public:
    explicit HiddenFinder(std::function<bool()> search);
    ~HiddenFinder() override; // closes the window
    void AfterFound() override;
    void AfterNotFound() override;

    StartWindow* window() const { return window_; }

    static FinderWindowFactory Factory();

private:
    QPointer<StartWindow> window_;
};

} // namespace veltra::upgrade
