/*
 * Finds the folders the program reads from and checks where a file name really leads, keeping
 * nothing between calls. RunningProgramFolder hands the executable's folder to ProgramFolderOf.
 * RunFileDialogWith leaves everything to the runner when there is one, and otherwise falls back on
 * DocumentsFolder if no start folder is given.
 */
#include "platform/cFilePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace velmora {

QString FileInsideFolder(const QString& path, const QString& folder) {
  if (folder.isEmpty()) return {};
  const QString root = QFileInfo(folder).canonicalFilePath();
  const QFileInfo file(QFileInfo(path).canonicalFilePath());
  if (root.isEmpty() || file.filePath().isEmpty() || !file.isFile()) return {};
  // The closing slash keeps a neighbour out: with the root /a/help, /a/help2/x.htm does not match.
  // The root "/" already ends in one.
  const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
  return file.filePath().startsWith(prefix) ? file.filePath() : QString();
}

QString ProgramFolderOf(const QString& executableFolder) {
  const QDir beside(executableFolder);
  if (QFileInfo(beside.filePath(QStringLiteral("Parts Centre"))).isDir()) {
    return QDir::cleanPath(beside.absolutePath());
  }
  return QDir::cleanPath(beside.absoluteFilePath(QStringLiteral("../share/velmora")));
}

QString RunningProgramFolder() {
  return ProgramFolderOf(QCoreApplication::applicationDirPath());
}

QString UserDataFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
      .filePath(QStringLiteral("Brisko/Velmora"));
}

QString DocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The location Qt reports need not exist, so it is tested first.
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool RunFileDialogWith(const TFileDialogRunner& runner, QFileDialog& dialog,
                       const QString& startFolder) {
  if (runner) return runner(dialog, startFolder);
  dialog.setDirectory(startFolder.isEmpty() ? DocumentsFolder() : startFolder);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace velmora
