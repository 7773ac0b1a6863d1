// Qt needs its application object before any widget exists; the settings of every test go to a
// folder of their own, never to the user's.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/cQtTextMetrics.h"

namespace {

QtMessageHandler standardHandler = nullptr;

// The offscreen platform says these of every window it shows or raises; nothing to learn from them.
void DropSizeHintNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains(QStringLiteral("propagateSizeHints")) ||
      text.contains(QStringLiteral("does not support raise()"))) {
    return;
  }
  if (standardHandler != nullptr) {
    standardHandler(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  standardHandler = qInstallMessageHandler(DropSizeHintNotices);
  velmora::InstallFontSubstitutions();
  velmora::SetTextMetrics(std::make_unique<velmora::TQtTextMetrics>());
  QTemporaryDir settingsFolder;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
