/*
 * Lets the user enter a datasheet reference on tabbed pages, one for each kind of source. Execute
 * has Prepare reset the fields and pick the page from the form of the reference, runs the dialog
 * modally, and on acceptance reads back the page then in front. The reference is converted to Qt's
 * text on the way in and back on the way out.
 */
#include "app/AssociateHelpDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/cHelpUnit.h"
#include "platform/cHelpViewer.h"
#include "platform/cWin1252.h"
#include "platform/cWindowTitle.h"

namespace velmora {

namespace {

// The labels arrive as plain literals marked by QT_TR_NOOP and are translated here. The page has
// no parent until addTab takes it over.
QWidget* FieldPage(std::initializer_list<std::pair<const char*, QLineEdit*>> fields) {
  auto* page = new QWidget;
  auto* layout = new QFormLayout(page);
  for (const auto& [label, field] : fields)
    layout->addRow(TAssociateHelpDialog::tr(label), field);
  return page;
}

}  // namespace

// The widgets start without a parent; the layouts and tabs they are added to take them over, so
// the dialog deletes them with itself.
TAssociateHelpDialog::TAssociateHelpDialog(QWidget* parent)
    : QDialog(parent),
      pages_(new QTabWidget),
      url_(new QLineEdit),
      document_(new QLineEdit),
      helpFile_(new QLineEdit),
      context_(new QLineEdit) {
  setWindowTitle(tr("Attach Datasheet"));
  url_->setObjectName(QStringLiteral("UrlField"));
  document_->setObjectName(QStringLiteral("DocumentField"));
  helpFile_->setObjectName(QStringLiteral("HelpFileField"));
  context_->setObjectName(QStringLiteral("ContextField"));
  // Up to four digits: a fifth is refused.
  context_->setMaxLength(4);
  // The pattern also accepts an empty field, which Execute turns into "0".
  context_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), context_));
  url_->setMinimumWidth(300);

  // The tabs must be added in the order of TPage, because ActivePage and SetActivePage use the
  // enum value as the tab index.
  pages_->addTab(FieldPage({{QT_TR_NOOP("URL:"), url_}}), tr("Web Page"));
  pages_->addTab(FieldPage({{QT_TR_NOOP("Name:"), document_}}), tr("Application Document"));
  pages_->addTab(
      FieldPage({{QT_TR_NOOP("Name:"), helpFile_}, {QT_TR_NOOP("Context ID:"), context_}}),
      tr("Windows Help File"));
  // Hidden rather than removed, so that pgHelpFile still names an existing page.
  pages_->setTabVisible(pgHelpFile, false);

  auto* buttons = new QDialogButtonBox;
  QPushButton* help = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
  QPushButton* ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The help role neither accepts nor rejects, so the dialog stays open while the topic is shown.
  connect(help, &QPushButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("MacroAssignDatasheet.htm")); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Datasheet Source:")));
  layout->addWidget(pages_);
  layout->addWidget(buttons);
  KeepTitleWhole(*this, *layout);
}

TAssociateHelpDialog::TPage TAssociateHelpDialog::ActivePage() const {
  return static_cast<TPage>(pages_->currentIndex());
}

void TAssociateHelpDialog::SetActivePage(TPage page) {
  pages_->setCurrentIndex(page);
}

void TAssociateHelpDialog::Prepare(const std::string& reference, const std::string& contextId) {
  const QString text = FromWin1252(reference);
  // Every field is reset first, so that nothing from an earlier run is left on the pages not
  // chosen below.
  helpFile_->clear();
  context_->setText(QStringLiteral("0"));
  url_->setText(QStringLiteral("http://"));
  document_->clear();
  const QString extension = DatasheetExtension(text);
  if (extension == QLatin1String(".hlp")) {
    SetActivePage(pgHelpFile);
    helpFile_->setText(text);
    context_->setText(QString::fromStdString(contextId));
  } else if (extension == QLatin1String(".htm") || extension == QLatin1String(".html") ||
             text.left(7).toLower() == QLatin1String("http://") ||
             text.left(8).toLower() == QLatin1String("https://")) {
    SetActivePage(pgWeb);
    url_->setText(text);
  } else {
    SetActivePage(pgDocument);
    document_->setText(text);
  }
}

bool TAssociateHelpDialog::Execute(std::string& reference, std::string& contextId) {
  Prepare(reference, contextId);
  if (exec() != QDialog::Accepted) return false;
  // The page in front decides, so switching tabs changes the kind of reference and drops what the
  // other pages hold. The context ID is written only for a help file.
  switch (ActivePage()) {
    case pgHelpFile:
      reference = ToWin1252(helpFile_->text());
      contextId = context_->text().isEmpty() ? "0" : context_->text().toStdString();
      break;
    case pgWeb:
      reference = ToWin1252(url_->text());
      break;
    case pgDocument:
      reference = ToWin1252(document_->text());
      break;
  }
  return true;
}

}  // namespace velmora
