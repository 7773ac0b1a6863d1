// Qt needs its application object before any font, pixmap or widget exists.

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/cQtTextMetrics.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  velmora::InstallFontSubstitutions();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
