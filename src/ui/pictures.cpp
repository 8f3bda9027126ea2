// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/pictures.h"

namespace kestrova::ui {

QIcon ApplicationIcon() {
    QIcon icon;
    // Each pass adds one file, "16" giving kestrova-16.png; Qt picks the best fit when drawing the
    // icon.
    for (const char* size : {"16", "32", "48"})
        icon.addFile(QString(":/pictures/kestrova-%1.png").arg(size));
    return icon;
}

QIcon FolderPicture() {
    return QIcon(":/pictures/folder.png");
}

} // namespace kestrova::ui
