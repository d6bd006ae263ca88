/*
 * Decodes the picture's XPM text into a Qt icon, afresh at each call.
 */
#include "ui/qt/pictures.h"

#include <QPixmap>

QIcon PictureIcon(app::Picture picture)
{
    return QIcon(QPixmap(app::XpmOf(picture).data()));
}
