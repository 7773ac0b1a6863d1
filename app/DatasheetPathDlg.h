#pragma once

// DatasheetPathDlg.h: TDatasheetPathDialog, "Datasheet Path".
// The folder searched for datasheets after the program's own datasheets folder.

#include <QDialog>
#include <QString>

class QLineEdit;

namespace velmora {

class TDatasheetPathDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TDatasheetPathDialog(QWidget* parent = nullptr);

  // Shows the path; on OK it becomes the text entered. False when cancelled.
  bool Execute(QString& path);
  QLineEdit& PathField() const { return *path_; }

 private:
  QLineEdit* path_;
};

}  // namespace velmora
