#pragma once

// cShellServices.h: HasDesktopDocumentName, IsDesktopDocument and OpenWithDesktop.
// The desktop's service that opens a document or a web address with the user's default
// application. It never starts a program: of local files, only documents of a few kinds that
// run nothing when opened are handed over.

#include <QString>
#include <QUrl>

namespace velmora {

// True for a name of a kind the desktop may open: a PDF document or plain text.
bool HasDesktopDocumentName(const QString& path);
// True for a regular file that cannot be run and is, by its name and by its contents alike, a PDF
// document or plain text.
bool IsDesktopDocument(const QString& path);

// Opens a web address (http or https) or a local document (IsDesktopDocument) with the desktop's
// default application. False when refused or when the desktop reports failure.
bool OpenWithDesktop(const QUrl& url);

}  // namespace velmora
