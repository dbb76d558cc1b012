/*
 * Goes from file name to relative path to a search of the data folders, with the first match
 * winning.
 */
#include "desktop/common/guide_location.h"

#include <QStandardPaths>

namespace ct {

// The match is exact, so "Clarvel" or an unknown name gets the perception guide.
QString GuideFileName(std::string_view program) {
  return program == "clarvel" ? QStringLiteral("guide-clarvel.html")
                              : QStringLiteral("guide-perception.html");
}

QString GuideDataPath(std::string_view program) {
  return QStringLiteral("doc/clarvel-tamsel/guides/") + GuideFileName(program);
}

QUrl InstalledGuide(std::string_view program) {
  const QString path =
      QStandardPaths::locate(QStandardPaths::GenericDataLocation, GuideDataPath(program));
  return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

}  // namespace ct
