#pragma once

// A picture area that shows a graphic object, a device or a text, painted by the object itself
// through the canvas: centred, at a chosen scale (smaller when it would not fit), on the area's
// own background. Presses and releases of the left button on it are passed on.

#include <QWidget>
#include <functional>

namespace velmora {

class TGraphicObject;

class TDevicePicture : public QWidget {
  Q_OBJECT

 public:
  explicit TDevicePicture(QSize size, QWidget* parent = nullptr);

  // The object shown, or none; it stays its owner's and must outlive the picture or be replaced.
  void SetObject(const TGraphicObject* object, double scale = 1.0);

  std::function<void()> OnPress;
  std::function<void()> OnRelease;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void PaintObject();

  const TGraphicObject* object_ = nullptr;
  double scale_ = 1.0;
};

}  // namespace velmora
