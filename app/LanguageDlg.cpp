/*
 * Offers the entries of kLanguages in a combo box and hands back the one picked. The box is filled
 * in the array's order, so a row number is also an index into kLanguages, and Execute relies on
 * this in both directions. The choice only goes back to the caller; nothing here changes the
 * language in use.
 */
#include "app/LanguageDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <iterator>

#include "devices/ui/cDialogParts.h"
#include "platform/cWindowTitle.h"

namespace velmora {

namespace {

// Each language by its own name, so that a user who cannot read the current one finds theirs.
QString LanguageName(TLanguage language) {
  // Without a default label a compiler can warn when a language is added but not named here.
  switch (language) {
    case TLanguage::English:
      return QStringLiteral("English");
    case TLanguage::German:
      return QStringLiteral("Deutsch");
    case TLanguage::System:
      break;
  }
  return TLanguageDialog::tr("System");
}

}  // namespace

TLanguageDialog::TLanguageDialog(QWidget* parent) : QDialog(parent), choice_(new QComboBox) {
  setWindowTitle(tr("Language"));
  choice_->setObjectName(QStringLiteral("LanguageChoice"));
  for (const TLanguage language : kLanguages)
    choice_->addItem(LanguageName(language));
  auto* form = new QFormLayout;
  form->addRow(tr("&Language:"), choice_);
  auto* note = new QLabel(tr("The language is applied when Velmora next starts."));
  note->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(note);
  layout->addWidget(OkCancelButtons(*this));
  KeepTitleWhole(*this, *layout);
}

bool TLanguageDialog::Execute(TLanguage& language) {
  // The language passed in must be one of kLanguages, since its position there is the row
  // selected.
  const auto* chosen = std::ranges::find(kLanguages, language);
  choice_->setCurrentIndex(static_cast<int>(std::distance(std::begin(kLanguages), chosen)));
  if (exec() != QDialog::Accepted) return false;
  language = kLanguages[choice_->currentIndex()];
  return true;
}

}  // namespace velmora
