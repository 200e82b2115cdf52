/*
 * Keeps at most kMaxLines diagnostic lines and signals each append and each clear.
 */
#include "link/DiagnosticsList.h"

namespace veltra {

void DiagnosticsList::append(const QString& line)
{
    lines_.append(line);
    if (lines_.size() > kMaxLines)
        lines_.removeFirst();
    emit lineAppended(line);
}

void DiagnosticsList::clear()
{
    lines_.clear();
    emit cleared();
}

} // namespace veltra
