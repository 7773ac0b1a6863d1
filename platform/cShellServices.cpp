#include "platform/cShellServices.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

namespace velmora {

namespace {

// The documents the desktop may open: the name's extension and the type the contents must show.
struct TDesktopType {
  const char* Extension;
  const char* ContentType;
};

// Plain text by its contents is exactly "text/plain": scripts and markup, which also inherit it,
// have types of their own.
constexpr TDesktopType kDesktopTypes[] = {
    {"pdf", "application/pdf"},
    {"txt", "text/plain"},
};

}  // namespace

bool IsDesktopDocument(const QString& path) {
  const QFileInfo file(path);
  if (!file.isFile() || file.isExecutable()) return false;
  const QString extension = file.suffix().toLower();
  const QMimeType contents = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchContent);
  for (const TDesktopType& type : kDesktopTypes) {
    if (extension == QLatin1String(type.Extension))
      return contents.name() == QLatin1String(type.ContentType);
  }
  return false;
}

bool OpenWithDesktop(const QUrl& url) {
  if (url.isLocalFile()) {
    if (!IsDesktopDocument(url.toLocalFile())) return false;
  } else if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
    return false;
  }
  return QDesktopServices::openUrl(url);
}

}  // namespace velmora
