#pragma once

// PrintPreviewForm.h: TPrintPreview, printing a circuit level and its print preview.
// Layer: the editor widgets, on Qt's print support.
//
// A level is printed on one page at a fixed scale: a drawing unit is two printer pixels at 300
// pixels per inch, four when zoomed; centred on the page, or where its drawing coordinates put
// it. The preview window shows the page a tenth of the printer's size, painted by the same
// routine as the printed page, through the level's own Paint: the page is the circuit on screen,
// in vector form.

#include <QPrinter>
#include <QWidget>
#include <functional>

class QAction;
class QScrollArea;

namespace velmora {

class TMacro;

// Where a level lies on a page: printer pixels per drawing unit, and the drawing point at the
// page's top-left corner.
struct TPageLayout {
  double UnitPixels = 2;
  int OriginX = 0;
  int OriginY = 0;
};

// The layout of the level on a page of the size given, in printer pixels.
TPageLayout LayoutPage(const TMacro& level, QSize pagePixels, bool zoomed, bool centred);
// Paints the level on a painter whose device pixels are the printer's (scaled by the caller for a
// smaller picture of the page); the circuit itself is not moved.
void PaintPage(QPainter& painter, const TMacro& level, const TPageLayout& layout);

class TPrintPreview : public QWidget {
  Q_OBJECT

 public:
  // Printer pixels per inch, for which the fixed scale is made.
  static constexpr int PrinterResolution = 300;

  explicit TPrintPreview(QWidget* parent = nullptr);
  ~TPrintPreview() override;

  // The level to print: the one shown in the main window when asked.
  std::function<const TMacro*()> MacroToPrint;

  QPrinter& Printer() { return printer_; }
  bool Zoomed() const;
  bool Centred() const;
  // 10, or 5 when zoomed: a drawing unit covers 2 / ZoomFactor pixels of the page picture.
  int ZoomFactor() const { return Zoomed() ? 5 : 10; }
  // The page picture as the window shows it, one pixel for every ten of the printer's.
  QImage PagePicture() const;
  QSize PagePanelSize() const;
  QAction* Command(const char* name) const;

  // Prints the level on one page. A printer that writes a PDF file asks for the file first when
  // none is named. False when nothing was printed.
  bool PrintMacro();
  // The printer's page and orientation, in the platform's dialog.
  void PrintSetup();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class TPageBox;

  // The page in printer pixels, and its picture's divisor.
  QSize PagePixels() const;
  int Divisor() const;
  void LayoutPagePanel();
  void SetOrientation(QPageLayout::Orientation orientation);
  void ShowOrientation();
  void PaintPagePicture(QPainter& painter) const;

  QPrinter printer_;
  QScrollArea* scrollBox_;
  QWidget* pagePanel_;
  TPageBox* pageBox_;
  QAction* zoom_ = nullptr;
  QAction* centre_ = nullptr;
  QAction* portrait_ = nullptr;
  QAction* landscape_ = nullptr;
};

}  // namespace velmora
