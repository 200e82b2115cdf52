/*
 * Each setter stores its value first and then emits the change signal, so listeners reading the
 * getters see the new value.
 */
#include "upgrade/StatusPanel.h"

#include <algorithm>

namespace veltra::upgrade {

void StatusPanel::setStatus(const QString& text)
{
    status_ = text;
    emit statusChanged(text);
}

void StatusPanel::setProgress(double value)
{
    // For example, 120 stores and signals 100.
    progress_ = std::clamp(value, 0.0, 100.0);
    emit progressChanged(progress_);
}

void StatusPanel::setProgressVisible(bool visible)
{
    progressVisible_ = visible;
    emit progressVisibleChanged(visible);
}

} // namespace veltra::upgrade
