#pragma once

// cFilePaths.h: ToPath and FromPath, between Qt's file names and the file system's paths, and
// FileInsideFolder, where a name leads once its links are followed.

#include <QFile>
#include <QString>
#include <filesystem>

namespace velmora {

// The name in the file system's own encoding, as QFile would open it.
inline std::filesystem::path ToPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}
// The path as Qt names it.
inline QString FromPath(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// The file's canonical path when it is a regular file that lies, after every link and ".." is
// resolved, inside the folder (or below it); empty otherwise.
QString FileInsideFolder(const QString& path, const QString& folder);

}  // namespace velmora
