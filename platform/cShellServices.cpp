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

const TDesktopType* DesktopTypeOf(const QString& path) {
  const QString extension = QFileInfo(path).suffix().toLower();
  for (const TDesktopType& type : kDesktopTypes) {
    if (extension == QLatin1String(type.Extension)) return &type;
  }
  return nullptr;
}

}  // namespace

bool HasDesktopDocumentName(const QString& path) {
  return DesktopTypeOf(path) != nullptr;
}

bool IsDesktopDocument(const QString& path) {
  const QFileInfo file(path);
  const TDesktopType* type = DesktopTypeOf(path);
  if (type == nullptr || !file.isFile() || file.isExecutable()) return false;
  const QMimeType contents = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchContent);
  return contents.name() == QLatin1String(type->ContentType);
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
