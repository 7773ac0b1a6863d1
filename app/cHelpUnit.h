#pragma once

// cHelpUnit.h: LocateDatasheet and ViewDatasheet.
// Where a macro's datasheet is found and how it is opened. A reference is a web address or the
// name of a document, looked for first in the "datasheets" folder of the program folder, then
// in the datasheet path the user set. A reference comes with a circuit file, from anyone: a
// document is taken only from inside those two folders, and only of the kinds that run nothing
// when they are shown: PDF documents and plain text, opened by the desktop, and web pages and
// pictures, shown by the help window.

#include <QCoreApplication>
#include <QString>
#include <QUrl>
#include <functional>
#include <string>

namespace velmora {

inline constexpr const char* kUnableToOpenDatasheet =
    QT_TRANSLATE_NOOP("velmora::TMainForm", "Unable to open datasheet.");

struct TDatasheetFolders {
  QString ProgramFolder;
  QString DatasheetPath;
};

// Where a reference leads.
struct TDatasheetTarget {
  enum TKind {
    dtNothing,    // an empty reference, or one that is not opened (a path of its own)
    dtWeb,        // Url is the web address
    dtDocument,   // Url is the local document found, for the desktop to open
    dtPage,       // Url is the local page or picture found, Folder the folder it lies in
    dtFoundOnly,  // a help file of the old kind was found; no viewer opens it
    dtMissing,    // found nowhere inside the datasheet folders
    dtRefused,    // found, but of a kind that is not opened
  };
  TKind Kind = dtNothing;
  QUrl Url;
  QString Folder;
};

// Who opens what the reference leads to: the desktop a web address or a document, the help
// window a page or a picture of a folder. Each says whether it could.
struct TDatasheetOpeners {
  std::function<bool(const QUrl& address)> Desktop;
  std::function<bool(const QString& file, const QString& folder)> Viewer;
};

// The reference's extension: from its last "." after every path separator and ":", letter case
// kept; empty when there is none.
QString DatasheetExtension(const QString& reference);
TDatasheetTarget LocateDatasheet(const std::string& reference, const TDatasheetFolders& folders);

// Opens the datasheet. False when it was not found, is refused or could not be opened: the
// caller tells the user kUnableToOpenDatasheet.
bool ViewDatasheet(const std::string& reference, const TDatasheetFolders& folders,
                   const TDatasheetOpeners& open);

}  // namespace velmora
