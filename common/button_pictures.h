// The pictures of the Start and End buttons, drawn in code: Start's green check mark and
// End's open door with a green lamp above it, 18 x 18 pixels on a transparent ground,
// each with a greyed twin that the button shows while it is disabled.
#pragma once

#include <QIcon>
#include <QImage>

namespace ct {

inline constexpr int kButtonPictureSize = 18;

QImage checkMarkPicture();
QImage openDoorPicture();

// The disabled look of a picture: its shape in greys with a white edge below and to the
// right, as if pressed into the button face.
QImage greyedPicture(const QImage& picture);

// Normal and disabled pictures of the Start and End buttons.
QIcon startButtonIcon();
QIcon endButtonIcon();

}  // namespace ct
