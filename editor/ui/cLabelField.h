#pragma once

// cLabelField.h: TLabelField, the text field in which a device's label is written in place.
// Layer: the editor widgets.
//
// It shows over the box the surface's label edit gives while a writing is under way: Enter and
// leaving the field keep the text, Escape drops it.

#include <QLineEdit>

namespace velmora {

class TDrawingView;

class TLabelField final : public QLineEdit {
  Q_OBJECT

 public:
  explicit TLabelField(TDrawingView& view);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Open();
  void Keep();
  void Drop();

  TDrawingView& view_;
};

}  // namespace velmora
