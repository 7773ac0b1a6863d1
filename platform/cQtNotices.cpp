/*
 * Chains a filter in front of Qt's current message handler: a message is dropped by its opening
 * words, otherwise forwarded to the handler saved at installation.
 */
#include "platform/cQtNotices.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace velmora {

namespace {

QtMessageHandler standardHandler = nullptr;

void DropRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context,
                             const QString& text) {
  if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  if (standardHandler != nullptr) {
    standardHandler(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
  }
}

}  // namespace

void QuietRuntimeFolderNotice() {
  // Call once: a second call would save the filter as its own successor and recurse endlessly.
  standardHandler = qInstallMessageHandler(DropRuntimeFolderNotice);
}

}  // namespace velmora
