#pragma once

// LanguageDlg.h: TLanguageDialog, "Language".
// The language of the editor's menus and dialogs, applied when the editor next starts.

#include <QDialog>

#include "platform/cTranslations.h"

class QComboBox;

namespace velmora {

class TLanguageDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TLanguageDialog(QWidget* parent = nullptr);

  // Shows the language; on OK it becomes the one chosen. False when cancelled.
  bool Execute(TLanguage& language);
  QComboBox& LanguageChoice() const { return *choice_; }

 private:
  QComboBox* choice_;
};

}  // namespace velmora
