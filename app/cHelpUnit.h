#pragma once

// cHelpUnit.h: LocateDatasheet and ViewDatasheet.
// Where a macro's datasheet is found and how it is opened. A reference is a web address or the
// name of a document, looked for first in the "datasheets" folder of the program folder, then
// in the datasheet path the user set.

#include <QString>
#include <QUrl>
#include <functional>
#include <string>

namespace velmora {

inline constexpr const char* kUnableToOpenDatasheet = "Unable to open datasheet.";

struct TDatasheetFolders {
  QString ProgramFolder;
  QString DatasheetPath;
};

// Where a reference leads.
struct TDatasheetTarget {
  enum TKind {
    dtNothing,    // an empty reference, or one that is not opened (a path of its own)
    dtWeb,        // Url is the web address
    dtDocument,   // Url is the local file found
    dtFoundOnly,  // a help file of the old kind was found; no viewer opens it
    dtMissing,    // found nowhere
  };
  TKind Kind = dtNothing;
  QUrl Url;
};

// The reference's extension: from its last "." after every path separator and ":", letter case
// kept; empty when there is none.
QString DatasheetExtension(const QString& reference);
TDatasheetTarget LocateDatasheet(const std::string& reference, const TDatasheetFolders& folders);

// Opens the datasheet with the opener given (the desktop's by default). False when it was
// not found or could not be opened: the caller tells the user kUnableToOpenDatasheet.
bool ViewDatasheet(const std::string& reference, const TDatasheetFolders& folders,
                   const std::function<bool(const QUrl&)>& open);

}  // namespace velmora
