/*
 * Checks the mapping from cursor numbers to Qt cursors. Each number in the list must give a bitmap
 * cursor whose picture differs from those before it and whose hot spot lies on or near visible
 * ink, and numbers outside the list must fall back to the plain arrow. The pixel checks need a
 * running Qt GUI application, since they go through QPixmap.
 */
#include "platform/cCursors.h"

#include <gtest/gtest.h>

#include <QBitmap>
#include <QImage>
#include <QPixmap>
#include <vector>

namespace velmora {
namespace {

const int kNumbers[] = {crDigitalArrow, crDigitalHand, crHand,     crProbeFloat,
                        crProbeOn,      crProbeOff,    crPartDrag, crWireDefault,
                        crWireConnect,  crWireIsWiring};

TEST(CursorsTest, EveryNumberHasItsOwnPictureWithTheHotSpotOnIt) {
  std::vector<QImage> pictures;
  for (int number : kNumbers) {
    SCOPED_TRACE(number);
    QCursor cursor = CursorForNumber(number);
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    QImage picture = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(picture.isNull());
    QPoint hot = cursor.hotSpot();
    ASSERT_TRUE(picture.rect().contains(hot));
    // The point that acts must be on the drawing, not in the empty space around it.
    bool inked = false;
    // A hot spot may sit up to two pixels off the ink; alpha above 128 counts as ink, so a faint
    // edge does not.
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        QPoint p = hot + QPoint(dx, dy);
        inked = inked || (picture.rect().contains(p) && qAlpha(picture.pixel(p)) > 128);
      }
    }
    EXPECT_TRUE(inked);
    for (const QImage& other : pictures)
      EXPECT_NE(picture, other);
    pictures.push_back(picture);
  }
}

TEST(CursorsTest, UnknownNumbersGiveTheArrow) {
  for (int number : {0, -1, 99, 102, 205, 303, 1000}) {
    EXPECT_EQ(CursorForNumber(number).shape(), Qt::ArrowCursor) << number;
  }
}

}  // namespace
}  // namespace velmora
