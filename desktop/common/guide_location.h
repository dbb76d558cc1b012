// Where each program's guide is installed: the package puts the guides under
// /usr/share/doc/clarvel-tamsel/guides/ (an install for one user under ~/.local/share/...),
// found through the desktop's data folders as the XDG base directories give them.
#pragma once

#include <string_view>

#include <QString>
#include <QUrl>

namespace ct {

// The guide's file name of a program: Clarvel's own, and the perception model's for
// Tamsel2 and Tamsel1.
QString GuideFileName(std::string_view program);
// The guide's path below a data folder: doc/clarvel-tamsel/guides/NAME.
QString GuideDataPath(std::string_view program);
// The installed guide's address, or an empty one where no data folder holds it.
QUrl InstalledGuide(std::string_view program);

}  // namespace ct
