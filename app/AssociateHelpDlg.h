#pragma once

// AssociateHelpDlg.h: TAssociateHelpDialog, "Attach Datasheet".
// The circuit's datasheet: a web page, a document, or a help file of the old kind with a context
// number (its page is kept for circuits that carry one, but its tab is not offered).

#include <QDialog>
#include <string>

class QLineEdit;
class QTabWidget;

namespace velmora {

class TAssociateHelpDialog : public QDialog {
  Q_OBJECT

 public:
  enum TPage { pgWeb, pgDocument, pgHelpFile };

  explicit TAssociateHelpDialog(QWidget* parent = nullptr);

  // Shows the reference and context ID; on OK they become those entered. False when cancelled.
  bool Execute(std::string& reference, std::string& contextId);

  TPage ActivePage() const;
  void SetActivePage(TPage page);
  QLineEdit& UrlField() const { return *url_; }
  QLineEdit& DocumentField() const { return *document_; }
  QLineEdit& HelpFileField() const { return *helpFile_; }
  QLineEdit& ContextField() const { return *context_; }

 private:
  void Prepare(const std::string& reference, const std::string& contextId);

  QTabWidget* pages_;
  QLineEdit* url_;
  QLineEdit* document_;
  QLineEdit* helpFile_;
  QLineEdit* context_;
};

}  // namespace velmora
