#pragma once

// The "Edit Text" dialog of device labels: the label's text and its overbar.

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;

namespace velmora {

class TRenameDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TRenameDialog(QWidget* parent = nullptr);

  // Shows the label; on OK the text and the overbar become the ones entered. False when
  // cancelled.
  bool EditLabel(std::string& text, bool& overbar);

  // The controls, for tests.
  QLineEdit* Field() const { return field_; }
  QCheckBox* OverbarBox() const { return overbar_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* field_;
  QCheckBox* overbar_;
};

}  // namespace velmora
