/*
 * Works out what a datasheet reference leads to and passes it to the opener that suits it.
 * LocateDatasheet sorts the reference by its form first, and only those left over are looked for
 * on disk, through Local and FindLocally. A file found is then sorted by its own name in
 * KindOfDocument. ViewDatasheet turns the resulting kind into a call of one opener, or into a
 * plain yes or no.
 */
#include "app/cHelpUnit.h"

#include <QDir>
#include <QFileInfo>

#include "platform/cFilePaths.h"
#include "platform/cHelpViewer.h"
#include "platform/cShellServices.h"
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

// The kinds of document a local reference may name, by extension in any letter case.
TDatasheetTarget::TKind KindOfDocument(const QString& file) {
  static const QStringList pictures = {QStringLiteral("png"),  QStringLiteral("jpg"),
                                       QStringLiteral("jpeg"), QStringLiteral("gif"),
                                       QStringLiteral("bmp"),  QStringLiteral("svg")};
  if (HasDesktopDocumentName(file)) return TDatasheetTarget::dtDocument;
  // The suffix is lowered before the lookup, so "PINS.PNG" counts as a picture. A name that passes
  // neither test is refused.
  if (IsHelpPage(file) || pictures.contains(QFileInfo(file).suffix().toLower()))
    return TDatasheetTarget::dtPage;
  return TDatasheetTarget::dtRefused;
}

struct TFound {
  QString File;  // canonical
  // The root the file was found under, which need not be the directory that holds it. Both fields
  // stay empty when nothing is found.
  QString Folder;
};

// The file in the program's datasheets folder, else under the datasheet path, wherever its
// links lead as long as that is inside the folder it was looked for in; empty if neither.
TFound FindLocally(const QString& reference, const TDatasheetFolders& folders) {
  QString name = reference;
  // References may use Windows separators: "ttl\7400.pdf" is looked for as "ttl/7400.pdf".
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString roots[] = {QDir(folders.ProgramFolder).filePath(QStringLiteral("datasheets")),
                           folders.DatasheetPath};
  for (const QString& root : roots) {
    // With no datasheet path set, the joined name would begin with "/" and be looked up from the
    // file system's root.
    if (root.isEmpty()) continue;
    const QString file = FileInsideFolder(root + QLatin1Char('/') + name, root);
    // The first root wins, so a file in the program's folder hides one of the same name under the
    // datasheet path.
    if (!file.isEmpty()) return {file, root};
  }
  return {};
}

TDatasheetTarget Local(const QString& reference, const TDatasheetFolders& folders) {
  const TFound found = FindLocally(reference, folders);
  if (found.File.isEmpty()) return {TDatasheetTarget::dtMissing, {}, {}};
  // The kind comes from the canonical file, not from the reference: a link "a.pdf" that leads to
  // "b.sh" is judged as "b.sh".
  return {KindOfDocument(found.File), QUrl::fromLocalFile(found.File), found.Folder};
}

}  // namespace

QString DatasheetExtension(const QString& reference) {
  const qsizetype dot = reference.lastIndexOf(QLatin1Char('.'));
  const qsizetype separator =
      std::max({reference.lastIndexOf(QLatin1Char('\\')), reference.lastIndexOf(QLatin1Char('/')),
                reference.lastIndexOf(QLatin1Char(':'))});
  // In "v1.2/readme" the dot is at 2 and the separator at 4, so there is no extension. With
  // neither present both are -1, which also gives none.
  return dot > separator ? reference.mid(dot) : QString();
}

TDatasheetTarget LocateDatasheet(const std::string& reference, const TDatasheetFolders& folders) {
  const QString text = FromWin1252(reference);
  if (text.isEmpty()) return {};
  const QString extension = DatasheetExtension(text);
  // Letter case counts in this comparison, as DatasheetExtension keeps it.
  if (extension == QLatin1String(".hlp")) {
    return FindLocally(text, folders).File.isEmpty()
               ? TDatasheetTarget{TDatasheetTarget::dtMissing, {}, {}}
               : TDatasheetTarget{TDatasheetTarget::dtFoundOnly, {}, {}};
  }
  if (IsWebAddress(text)) return {TDatasheetTarget::dtWeb, QUrl(text), {}};
  const bool page = extension == QLatin1String(".htm") || extension == QLatin1String(".html");
  // A page with a path of its own goes on to Local, where the path is joined to each root like any
  // other name. Other documents with such a path stop here as dtNothing.
  if (!page && HasOwnPath(text)) return {};
  return Local(text, folders);
}

bool ViewDatasheet(const std::string& reference, const TDatasheetFolders& folders,
                   const TDatasheetOpeners& open) {
  const TDatasheetTarget target = LocateDatasheet(reference, folders);
  switch (target.Kind) {
    case TDatasheetTarget::dtNothing:
    case TDatasheetTarget::dtFoundOnly:
      // Nothing is opened, yet the result is true, so the caller shows no message for these two
      // kinds.
      return true;
    case TDatasheetTarget::dtMissing:
    case TDatasheetTarget::dtRefused:
      return false;
    case TDatasheetTarget::dtWeb:
    case TDatasheetTarget::dtDocument:
      return open.Desktop(target.Url);
    case TDatasheetTarget::dtPage:
      return open.Viewer(target.Url.toLocalFile(), target.Folder);
  }
  return false;
}

}  // namespace velmora
