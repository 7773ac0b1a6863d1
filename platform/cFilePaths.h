#pragma once

// cFilePaths.h: ToPath and FromPath, between Qt's file names and the file system's paths,
// FileInsideFolder, where a name leads once its links are followed, the folders the program
// reads from and offers to write in, and where file dialogs start.

#include <QFile>
#include <QString>
#include <filesystem>
#include <functional>

class QFileDialog;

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

// The folder of the program's own library, templates, datasheets and help, found from the folder
// that holds the executable: that folder itself when it holds the library, as the build lays it
// out; else "../share/velmora" from it, as installed under any prefix. Never the working folder.
QString ProgramFolderOf(const QString& executableFolder);
// ProgramFolderOf the running executable's folder.
QString RunningProgramFolder();

// The user's own library and templates: Brisko/Velmora in the user's data folder
// ($XDG_DATA_HOME, ~/.local/share by default). Made when first needed, not here.
QString UserDataFolder();

// Where file dialogs start before the user has chosen a folder: the user's documents folder, or
// the home folder when there is none.
QString DocumentsFolder();

// Runs a file dialog as the main window runs its own: started in the folder given, else in the
// folder a file dialog was last accepted in, which it then remembers. True when a file was chosen.
using TFileDialogRunner = std::function<bool(QFileDialog& dialog, const QString& startFolder)>;
// The dialog through the runner; without one, started in the folder given or the documents folder.
bool RunFileDialogWith(const TFileDialogRunner& runner, QFileDialog& dialog,
                       const QString& startFolder = {});

}  // namespace velmora
