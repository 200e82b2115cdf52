/*
 * Builds the red-on-black processing banner and the transfer progress bar, and ties each to its
 * state source. The banner copies visibility and bar value from a BannerAnimation on each changed
 * signal. A progress bar follows SyncSession::progressChanged: it takes visibility and maximum at
 * once, while its value is painted later through a LazyRefresh. Each bind applies the current
 * state at once, so a widget made in the middle of a transfer starts out right.
 */
#include "app/shell/ProcessingBanner.h"

#include "session/BannerAnimation.h"
#include "session/SyncSession.h"
#include "session/SyncTexts.h"
#include "ui/LazyRefresh.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>

namespace veltra {

ProcessingBanner::ProcessingBanner(QWidget* parent)
    : QGroupBox(sync_text::kBannerCaption, parent), bar_(new QProgressBar(this)),
      label_(new QLabel(sync_text::kBannerLabel, this))
{
    setObjectName(QStringLiteral("Frame1"));
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    setStyleSheet(QStringLiteral("QGroupBox#Frame1 { color: red; background-color: black; }"
                                 "QGroupBox#Frame1 QLabel { color: red; }"));
    setAutoFillBackground(true);
    // These numbers are twips, as PlaceAt takes them; the bar and label are placed inside the
    // group box.
    PlaceAt(this, 5760, 4200, 4455, 1335);
    PlaceAt(bar_, 240, 360, 3975, 285);
    PlaceAt(label_, 240, 840, 3975, 285);
    hide();
}

void ProcessingBanner::bind(BannerAnimation& animation)
{
    connect(&animation, &BannerAnimation::changed, this, &ProcessingBanner::showState);
    const auto state = animation.state();
    showState(state.visible, state.barValue);
}

void ProcessingBanner::showState(bool visible, int barValue)
{
    // Clamped to the bar's 0..100 range, so 130 shows as 100 and -5 as 0.
    bar_->setValue(std::clamp(barValue, bar_->minimum(), bar_->maximum()));
    setVisible(visible);
    if (visible)
        raise();
}

void BindProgressBar(QProgressBar& bar, SyncSession& session)
{
    // A bar paints itself at once for every value; the value of every block is shown at the
    // bar's own pace instead, the newest one only.
    auto showValue = [&bar, &session] {
        bar.setValue(std::clamp(session.progress().value, bar.minimum(), bar.maximum()));
    };
    auto* lazy = new LazyRefresh(&bar, showValue, LazyRefresh::kProgressMs);
    // The value argument is ignored because showValue reads session.progress() when the refresh
    // fires. The maximum is set before the request, so the later clamp uses the new range.
    auto apply = [&bar, lazy](bool visible, int, int maximum) {
        bar.setMaximum(maximum);
        lazy->request();
        bar.setVisible(visible);
    };
    QObject::connect(&session, &SyncSession::progressChanged, &bar, apply);
    const auto state = session.progress();
    apply(state.visible, state.value, state.maximum);
    // Paints the current value now instead of waiting for the lazy refresh's first interval.
    showValue();
}

QProgressBar* CreateRead24C512Progress(QWidget* parent, SyncSession& session)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("Read24C512Progress"));
    bar->setTextVisible(false);
    PlaceAt(bar, 2880, 1080, 7335, 285);
    BindProgressBar(*bar, session);
    return bar;
}

} // namespace veltra
