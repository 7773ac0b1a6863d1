#include "platform/cShellServices.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

namespace velmora {

namespace {

// Types that run code, or hand it to an interpreter, when "opened".
const char* const kProgramTypes[] = {
    "application/x-executable",
    "application/x-sharedlib",
    "application/x-shellscript",
    "application/x-msdownload",
    "application/x-ms-dos-executable",
    "application/x-desktop",
    "application/x-perl",
    "application/x-ruby",
    "application/javascript",
    "application/x-java-archive",
    "application/x-ms-shortcut",
    "application/x-bat",
    "text/x-python",
    "text/x-python3",
    "application/x-python-code",
    "text/javascript",
    "application/x-php",
    "text/x-tcl",
    "application/vnd.microsoft.portable-executable",
};

bool IsProgramType(const QMimeType& type) {
  for (const char* name : kProgramTypes) {
    if (type.inherits(QString::fromLatin1(name))) return true;
  }
  return false;
}

}  // namespace

bool IsProgramOrScript(const QString& path) {
  const QFileInfo file(path);
  if (file.isExecutable()) return true;
  const QMimeDatabase types;
  return IsProgramType(types.mimeTypeForFile(file, QMimeDatabase::MatchExtension)) ||
         IsProgramType(types.mimeTypeForFile(file, QMimeDatabase::MatchContent));
}

bool OpenWithDesktop(const QUrl& url) {
  if (url.isLocalFile()) {
    if (!QFileInfo(url.toLocalFile()).isFile() || IsProgramOrScript(url.toLocalFile()))
      return false;
  } else if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
    return false;
  }
  return QDesktopServices::openUrl(url);
}

}  // namespace velmora
