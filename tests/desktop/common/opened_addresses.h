// Takes the addresses a window opens through QDesktopServices instead of a browser, for the
// tests of what the windows open.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

class OpenedAddresses : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened.push_back(url); }
};
