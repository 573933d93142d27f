/*
 * Registers each resource PNG at its own size, so Qt picks the nearest one.
 */
#include "widgets/ProgramIcon.h"

namespace ditmora::ui {

QIcon programIcon()
{
    QIcon icon;
    for (int size : {48, 128, 256})
        icon.addFile(QStringLiteral(":/icons/ditmora-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace ditmora::ui
