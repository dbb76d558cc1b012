// A button's picture drawn from its shapes (button_pictures.h) into pixels, for a front end
// whose own painter would draw it differently on every engine: the browser's pages show the
// module's pixels, so a picture is the same in Chromium, Firefox and WebKit. Each device
// pixel takes the share of it that a shape covers, counted on a grid of samples, as an
// antialiasing painter does; the shapes are laid over each other in order, a fill below its
// outline.
#pragma once

#include "common/ui/button_pictures.h"
#include "common/ui/image.h"

namespace ct {

// The picture at `scale` device pixels per picture pixel: round(kButtonPictureSize * scale)
// pixels square (at least one), 0xAARRGGBB not premultiplied, transparent where no shape is.
Image DrawnPicture(ButtonPicture picture, double scale);

}  // namespace ct
