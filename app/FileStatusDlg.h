#pragma once

// FileStatusDlg.h: TFileStatusDialog, the "File Status" window.
// The "File Status" window shown while a circuit file is read: a text and a progress bar.

#include <QDialog>

class QLabel;
class QProgressBar;

namespace velmora {

class TFileStatusDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFileStatusDialog(QWidget* parent = nullptr);

  void ShowStatus(const QString& text);  // shows the window with the bar at 0
  void Progress(int percent);            // moves the bar when the value differs
  QProgressBar* Bar() const { return bar_; }
  QLabel* Text() const { return label_; }

 private:
  QLabel* label_;
  QProgressBar* bar_;
};

}  // namespace velmora
