#pragma once

// cModalDialogs.h: ShowMessageBox and PutPictureOnClipboard.
// The four kinds of message box, and the picture that a copied circuit region leaves on the
// system clipboard.

#include <QImage>
#include <QMessageBox>
#include <QString>

#include "editor/cSurfaceHost.h"

class QWidget;

namespace velmora {

// The kind's fixed title: "Warning", "Error", "Information" or "Confirm".
QString MessageTitle(TMessageKind kind);

// Shows a modal box of the kind with the buttons given, and returns the button pressed. Closing
// the box without a button answers with its escape button (Cancel or No when there is one).
// The text is shown as it stands, never as markup.
QMessageBox::StandardButton ShowMessageBox(
    TMessageKind kind, const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton, QWidget* parent = nullptr);

void PutPictureOnClipboard(const QImage& picture);

}  // namespace velmora
