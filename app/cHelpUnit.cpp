#include "app/cHelpUnit.h"

#include <QDir>
#include <QFileInfo>

#include "platform/cWin1252.h"

namespace velmora {

namespace {

bool IsWebAddress(const QString& reference) {
  const QString start = reference.left(8).toLower();
  return start.startsWith(QLatin1String("http://")) || start.startsWith(QLatin1String("https://"));
}

// A drive ("C:"), a network share ("\\server") or a path from the file system's root.
bool HasOwnPath(const QString& reference) {
  return (reference.size() >= 2 && reference[1] == QLatin1Char(':')) ||
         reference.startsWith(QLatin1String("\\\\")) || reference.startsWith(QLatin1Char('/'));
}

// The file in the program's datasheets folder, else under the datasheet path; empty if neither.
QString FindLocally(const QString& reference, const TDatasheetFolders& folders) {
  QString name = reference;
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString candidates[] = {
      QDir(folders.ProgramFolder).filePath(QStringLiteral("datasheets/") + name),
      folders.DatasheetPath.isEmpty() ? QString() : QDir(folders.DatasheetPath).filePath(name),
  };
  for (const QString& candidate : candidates) {
    if (!candidate.isEmpty() && QFileInfo(candidate).isFile()) return candidate;
  }
  return {};
}

TDatasheetTarget Local(const QString& reference, const TDatasheetFolders& folders) {
  const QString found = FindLocally(reference, folders);
  if (found.isEmpty()) return {TDatasheetTarget::dtMissing, {}};
  return {TDatasheetTarget::dtDocument, QUrl::fromLocalFile(found)};
}

}  // namespace

QString DatasheetExtension(const QString& reference) {
  const qsizetype dot = reference.lastIndexOf(QLatin1Char('.'));
  const qsizetype separator =
      std::max({reference.lastIndexOf(QLatin1Char('\\')), reference.lastIndexOf(QLatin1Char('/')),
                reference.lastIndexOf(QLatin1Char(':'))});
  return dot > separator ? reference.mid(dot) : QString();
}

TDatasheetTarget LocateDatasheet(const std::string& reference, const TDatasheetFolders& folders) {
  const QString text = FromWin1252(reference);
  if (text.isEmpty()) return {};
  const QString extension = DatasheetExtension(text);
  if (extension == QLatin1String(".hlp")) {
    return FindLocally(text, folders).isEmpty()
               ? TDatasheetTarget{TDatasheetTarget::dtMissing, {}}
               : TDatasheetTarget{TDatasheetTarget::dtFoundOnly, {}};
  }
  if (IsWebAddress(text)) return {TDatasheetTarget::dtWeb, QUrl(text)};
  const bool page = extension == QLatin1String(".htm") || extension == QLatin1String(".html");
  if (!page && HasOwnPath(text)) return {};
  return Local(text, folders);
}

bool ViewDatasheet(const std::string& reference, const TDatasheetFolders& folders,
                   const std::function<bool(const QUrl&)>& open) {
  const TDatasheetTarget target = LocateDatasheet(reference, folders);
  switch (target.Kind) {
    case TDatasheetTarget::dtNothing:
    case TDatasheetTarget::dtFoundOnly:
      return true;
    case TDatasheetTarget::dtMissing:
      return false;
    case TDatasheetTarget::dtWeb:
    case TDatasheetTarget::dtDocument:
      return open(target.Url);
  }
  return false;
}

}  // namespace velmora
