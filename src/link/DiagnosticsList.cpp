#include "link/DiagnosticsList.h"

namespace veltra {

void DiagnosticsList::append(const QString& line)
{
    lines_.append(line);
    emit lineAppended(line);
}

void DiagnosticsList::clear()
{
    lines_.clear();
    emit cleared();
}

} // namespace veltra
