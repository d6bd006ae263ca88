// The application layer's pictures as Qt icons.
#pragma once

#include "app/pictures.h"

#include <QIcon>

QIcon PictureIcon(app::Picture picture);
