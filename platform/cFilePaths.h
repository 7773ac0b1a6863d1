#pragma once

// cFilePaths.h: ToPath, a file name from a Qt dialog as the file system's path.

#include <QFile>
#include <QString>
#include <filesystem>

namespace velmora {

// The name in the file system's own encoding, as QFile would open it.
inline std::filesystem::path ToPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace velmora
