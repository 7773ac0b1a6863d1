#pragma once

// cShellServices.h: IsProgramOrScript and OpenWithDesktop.
// The desktop's service that opens a document or a web address with the user's default
// application. It never starts a program: a local file that is executable, or whose type is a
// program or a script, is refused.

#include <QString>
#include <QUrl>

namespace velmora {

// True for a file that may run code when opened: executable by its permissions, or of a program
// or script type by its name or contents.
bool IsProgramOrScript(const QString& path);

// Opens a web address (http or https) or a local document with the desktop's default
// application. False when refused or when the desktop reports failure.
bool OpenWithDesktop(const QUrl& url);

}  // namespace velmora
