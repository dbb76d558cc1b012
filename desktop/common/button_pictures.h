// The Start and End buttons' pictures drawn with Qt from their shapes (common/ui), each with
// a greyed twin that the button shows while it is disabled.
#pragma once

#include <QIcon>
#include <QImage>

#include "common/ui/button_pictures.h"

namespace ct {

QImage pictureImage(ButtonPicture picture);

// The disabled look of a picture: its shape in greys with a white edge below and to the
// right, as if pressed into the button face.
QImage greyedPicture(const QImage& picture);

// Normal and disabled pictures of a button.
QIcon buttonIcon(ButtonPicture picture);

}  // namespace ct
