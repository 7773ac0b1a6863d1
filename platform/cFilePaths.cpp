#include "platform/cFilePaths.h"

#include <QFileInfo>

namespace velmora {

QString FileInsideFolder(const QString& path, const QString& folder) {
  if (folder.isEmpty()) return {};
  const QString root = QFileInfo(folder).canonicalFilePath();
  const QFileInfo file(QFileInfo(path).canonicalFilePath());
  if (root.isEmpty() || file.filePath().isEmpty() || !file.isFile()) return {};
  const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
  return file.filePath().startsWith(prefix) ? file.filePath() : QString();
}

}  // namespace velmora
