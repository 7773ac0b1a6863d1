#pragma once

// The "Edit Text" dialog of annotations: the text, its size from 6 to 26 points, italic, bold,
// overbar and colour. Made once and kept, so that a new annotation starts with the style used
// last.

#include <QDialog>
#include <cstdint>
#include <string>

#include "devices/cGText.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace velmora {

class TUpDown;

// What the dialog edits of an annotation.
struct TAnnotationStyle {
  std::string Text;
  bool Italic = false;
  bool Bold = false;
  bool Overbar = false;
  std::int32_t Size = 7;
  TColor Color = clBlack;
};

TAnnotationStyle StyleOf(const TGraphicText& text);
// Sets all of it on the annotation, which lays itself out again about its centre.
void ApplyStyle(const TAnnotationStyle& style, TGraphicText& text);

class TEditTextDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int MinSize = 6;
  static constexpr int MaxSize = 26;

  explicit TEditTextDialog(QWidget* parent = nullptr);

  // For an annotation about to be placed: the text "Annotation" to begin with and the style used
  // last. False when cancelled or left without text.
  bool ChooseNew(TAnnotationStyle& style);
  // Shows the annotation's style; on OK the style becomes the one entered. An annotation keeps
  // a text: OK on an empty one is refused with a message. False when cancelled.
  bool EditAnnotation(TAnnotationStyle& style);

  // The controls, for tests.
  QLineEdit* Field() const { return field_; }
  QCheckBox* ItalicBox() const { return italic_; }
  QCheckBox* BoldBox() const { return bold_; }
  QCheckBox* OverbarBox() const { return overbar_; }
  QPushButton* ColorButton() const { return color_; }
  TUpDown* SizeUpDown() const { return size_; }
  QGroupBox* TextGroup() const { return textGroup_; }

 public slots:
  void accept() override;

 private:
  void Load(const TAnnotationStyle& style);
  TAnnotationStyle Chosen() const;
  void Restyle();
  void PickColor();

  QCheckBox* italic_;
  QCheckBox* bold_;
  QCheckBox* overbar_;
  QPushButton* color_;
  QGroupBox* textGroup_;
  QLineEdit* field_;
  TUpDown* size_;
  TColor textColor_ = clBlack;
  bool textRequired_ = false;
};

}  // namespace velmora
