#pragma once

// The "Name Macro" dialog: the name the Parts Centre can show for the circuit instead of its
// file name.

#include <QDialog>
#include <string>

class QPlainTextEdit;

namespace velmora {

class TNameMacroDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TNameMacroDialog(QWidget* parent = nullptr);

  // Shows the name; on OK the name becomes the one entered. False when cancelled.
  bool EditName(std::string& name);

  QPlainTextEdit* Field() const { return field_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPlainTextEdit* field_;
};

}  // namespace velmora
