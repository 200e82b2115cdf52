/*
 * Sets QT_XCB_NO_MITSHM to 1 unless the environment already defines it.
 */
#include "ui/DisplaySetup.h"

#include <QByteArray>
#include <QtGlobal>

namespace veltra {

void PrepareDisplay()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", QByteArray("1"));
}

} // namespace veltra
