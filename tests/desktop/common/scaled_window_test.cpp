// A window on a screen at twice the resolution (QT_SCALE_FACTOR=2, set for this test): its
// charts are drawn at the screen's resolution, shown pixel for pixel, and saved at it.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include "desktop/common/paint_box.h"
#include "desktop/organisation/clarvel_window.h"

namespace ct {
namespace {

TEST(ScaledWindow, ChartsAreDrawnShownAndSavedAtTheScreensResolution) {
  organisation::TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_EQ(form.devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
  EXPECT_EQ(form.screenScale(), 2);
  for (const char* name : {"OrgMap", "MFMap", "ScoreMap"}) {
    SCOPED_TRACE(name);
    auto* box = qobject_cast<PaintBox*>(form.control(name));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), QSize(250, 200)) << "the layout's size, in the window's pixels";
    EXPECT_EQ(box->canvas()->scale(), 2);
    const QImage picture = box->picture();
    EXPECT_EQ(picture.size(), QSize(500, 400));
    EXPECT_EQ(picture.devicePixelRatio(), 2.0);
    const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.size(), QSize(500, 400));
    EXPECT_EQ(shown, picture.convertToFormat(QImage::Format_RGB32));
  }
  const QImage window = form.windowPicture();
  EXPECT_EQ(window.size(), form.size() * 2);
}

}  // namespace
}  // namespace ct
