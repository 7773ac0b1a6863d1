/*
 * Copies the style of an annotation to and from a modal dialog that shows the text as it is
 * styled. ChooseNew and EditAnnotation differ only in what they load first and in whether an empty
 * text may be accepted, which they tell accept() through textRequired_ before exec. Both read the
 * controls back through Chosen, and only after OK. The colour has no control that holds it, so it
 * lives in textColor_, and Restyle carries it to the field.
 */
#include "devices/ui/EditTextDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "devices/ui/cDialogParts.h"
#include "platform/cModalDialogs.h"
#include "platform/cQtCanvas.h"
#include "platform/cWin1252.h"
#include "platform/cWindowTitle.h"

namespace velmora {

namespace {

const char* const kNewText = "Annotation";
const char* const kTextRequired =
    QT_TRANSLATE_NOOP("velmora::TEditTextDialog", "An annotation must have a text.");

}  // namespace

TAnnotationStyle StyleOf(const TGraphicText& text) {
  return {text.Text, text.Italic, text.IsBold(), text.Overbar, text.Size, text.TextColor};
}

void ApplyStyle(const TAnnotationStyle& style, TGraphicText& text) {
  text.SetText(style.Text);
  text.SetItalic(style.Italic);
  text.SetBold(style.Bold);
  text.Overbar = style.Overbar;
  text.SetSize(style.Size);
  text.SetTextColor(style.Color);
}

TEditTextDialog::TEditTextDialog(QWidget* parent)
    : QDialog(parent),
      italic_(new QCheckBox(tr("Italic"))),
      bold_(new QCheckBox(tr("Bold"))),
      overbar_(new QCheckBox(tr("Overbar"))),
      color_(new QPushButton(tr("Color..."))),
      textGroup_(new QGroupBox),
      field_(new QLineEdit),
      size_(new TUpDown(MinSize, MaxSize, 7)) {
  setWindowTitle(tr("Edit Text"));
  size_->setToolTip(tr("Change Text Size"));
  field_->setFrame(false);
  field_->setMinimumWidth(260);
  QPalette face = field_->palette();
  // The frameless field takes the button colour as its background, so that it blends with the
  // dialog instead of looking like an entry box.
  face.setColor(QPalette::Base, face.color(QPalette::Button));
  field_->setPalette(face);

  auto* clear = new QPushButton(tr("Clear Text"));
  connect(clear, &QPushButton::clicked, field_, &QLineEdit::clear);
  connect(color_, &QPushButton::clicked, this, GuardedHandler(*this, [this] { PickColor(); }));
  // The overbar box is not connected here, because Restyle takes nothing from it.
  for (QCheckBox* box : {italic_, bold_})
    connect(box, &QCheckBox::toggled, this, [this] { Restyle(); });
  connect(size_, &QSpinBox::valueChanged, this, [this] { Restyle(); });

  auto* font = new QGroupBox(tr("Font"));
  auto* fontLayout = new QHBoxLayout(font);
  for (QWidget* control : std::initializer_list<QWidget*>{italic_, bold_, overbar_, clear, color_})
    fontLayout->addWidget(control);
  auto* textLayout = new QHBoxLayout(textGroup_);
  textLayout->addWidget(field_, 1);
  textLayout->addWidget(size_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(font);
  layout->addWidget(textGroup_);
  layout->addWidget(OkCancelButtons(*this));
  KeepTitleWhole(*this, *layout);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Gives the text group its first title and the field its first font; nothing has called Restyle
  // before this.
  Restyle();
}

bool TEditTextDialog::ChooseNew(TAnnotationStyle& style) {
  // Only the text is reset; the other controls keep what they last held, which becomes the new
  // annotation's style.
  field_->setText(QString::fromLatin1(kNewText));
  textRequired_ = false;
  // With textRequired_ off an empty text passes accept(), so OK without text is turned into a
  // cancel here.
  if (exec() != QDialog::Accepted || field_->text().isEmpty()) return false;
  style = Chosen();
  return true;
}

bool TEditTextDialog::EditAnnotation(TAnnotationStyle& style) {
  Load(style);
  textRequired_ = true;
  if (exec() != QDialog::Accepted) return false;
  style = Chosen();
  return true;
}

void TEditTextDialog::accept() {
  if (textRequired_ && field_->text().isEmpty()) {
    ShowMessageBox(TMessageKind::Information, tr(kTextRequired), QMessageBox::Ok,
                   QMessageBox::NoButton, this);
    // Returning without the base call keeps the dialog open, with exec still running, so the user
    // can enter a text.
    return;
  }
  QDialog::accept();
}

void TEditTextDialog::Load(const TAnnotationStyle& style) {
  field_->setText(FromWin1252(style.Text));
  italic_->setChecked(style.Italic);
  bold_->setChecked(style.Bold);
  overbar_->setChecked(style.Overbar);
  // The up-down clamps to its range: a size of 30 is shown as 26, and 26 is what OK then returns.
  size_->setValue(style.Size);
  textColor_ = style.Color;
  // Needed although the controls call Restyle themselves: they signal only when a value changes,
  // and the colour has no signal at all.
  Restyle();
}

TAnnotationStyle TEditTextDialog::Chosen() const {
  return {ToWin1252(field_->text()), italic_->isChecked(), bold_->isChecked(),
          overbar_->isChecked(),     size_->value(),       textColor_};
}

// The field shows the text as it will look.
void TEditTextDialog::Restyle() {
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(size_->value());
  font.setItalic(italic_->isChecked());
  font.setBold(bold_->isChecked());
  field_->setFont(font);
  // Starting from the field's current palette keeps the background set in the constructor.
  QPalette colours = field_->palette();
  colours.setColor(QPalette::Text, ToQColor(textColor_));
  field_->setPalette(colours);
  textGroup_->setTitle(tr("Text - %1 points").arg(size_->value()));
}

void TEditTextDialog::PickColor() {
  if (ChooseColor(textColor_, this)) Restyle();
}

}  // namespace velmora
