/*
 * Lays a circuit level out on one page and paints it, either on the printer or as a small picture
 * in a window. LayoutPage chooses scale and origin and PaintPage applies them; both outputs go
 * through this pair, so the preview agrees with the print. The page size comes from printer_,
 * which the orientation buttons and the dialogs change, and LayoutPagePanel fits the page box to
 * it. MacroToPrint is asked anew for each painting and each print; without a level the page stays
 * blank and nothing is printed.
 */
#include "editor/ui/PrintPreviewForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFrame>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "circuit/cMacro.h"
#include "platform/cModalDialogs.h"
#include "platform/cQtCanvas.h"

namespace velmora {

TPageLayout LayoutPage(const TMacro& level, QSize pagePixels, bool zoomed, bool centred) {
  TPageLayout layout;
  layout.UnitPixels = zoomed ? 4 : 2;
  if (centred) {
    // The page's centre in drawing units falls on the level's centre.
    const int unit = static_cast<int>(layout.UnitPixels);
    const TPointF centre = level.GetCentre();
    // For a page 3508 pixels wide at 2 pixels a unit, half the page is 3508 / 4 = 877 units. A
    // level centred on X 1000 gets the origin 123, and its centre lands on pixel (1000 - 123) * 2
    // = 1754, the middle of the page.
    layout.OriginX = static_cast<int>(std::lround(centre.X)) - pagePixels.width() / (2 * unit);
    layout.OriginY = static_cast<int>(std::lround(centre.Y)) - pagePixels.height() / (2 * unit);
  }
  return layout;
}

void PaintPage(QPainter& painter, const TMacro& level, const TPageLayout& layout) {
  painter.save();
  // Multiplies whatever scale the caller has set: on the preview's tenth, 2 becomes 0.2 picture
  // pixels for a drawing unit.
  painter.scale(layout.UnitPixels, layout.UnitPixels);
  {
    // The inner block ends the canvas before the painter gets its earlier state back.
    TQtCanvas canvas(painter);
    canvas.ViewOrigin = {layout.OriginX, layout.OriginY};
    level.Paint(canvas);
  }
  painter.restore();
}

// The paint box on the page panel: the picture of the page.
class TPrintPreview::TPageBox : public QWidget {
 public:
  TPageBox(TPrintPreview& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setObjectName(QStringLiteral("PageBox"));
    // Tells Qt not to clear the background first, so paintEvent has to fill the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    owner_.PaintPagePicture(painter);
  }

 private:
  TPrintPreview& owner_;
};

TPrintPreview::TPrintPreview(QWidget* parent)
    : QWidget(parent, Qt::Window),
      printer_(QPrinter::HighResolution),
      scrollBox_(new QScrollArea(this)),
      pagePanel_(new QFrame),
      pageBox_(new TPageBox(*this, pagePanel_)) {
  setObjectName(QStringLiteral("PrintPreview"));
  setWindowTitle(tr("Velmora - Print Preview"));
  resize(379, 445);
  printer_.setResolution(PrinterResolution);
  // Puts the painter's origin at the corner of the paper and not of the printable area, to match
  // PagePixels, which measures the full sheet.
  printer_.setFullPage(true);
  printer_.setPageOrientation(QPageLayout::Landscape);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  QMenu* file = bar->addMenu(tr("&File"));
  const auto command = [this](QWidget& owner, const char* name, const QString& caption,
                              const std::function<void()>& handler) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    owner.addAction(action);
    // PrintMacro throws when the printer cannot start, and an exception must not leave a slot for
    // Qt's event loop, so errors end here in a message box.
    connect(action, &QAction::triggered, this, [this, handler] {
      try {
        handler();
      } catch (const std::exception& error) {
        ShowMessageBox(TMessageKind::Error, QString::fromLocal8Bit(error.what()), QMessageBox::Ok,
                       QMessageBox::NoButton, this);
      }
    });
    return action;
  };
  command(*file, "PreviewPrintSetup", tr("Print Set&up..."), [this] { PrintSetup(); });
  command(*file, "PreviewPrint", tr("&Print"), [this] { PrintMacro(); });
  file->addSeparator();
  command(*file, "PreviewClose", tr("&Close"), [this] { close(); });

  auto* tools = new QToolBar(this);
  zoom_ = command(*tools, "PreviewZoom", tr("Zoom"), [this] { pageBox_->update(); });
  centre_ = command(*tools, "PreviewCentre", tr("Centre Image"), [this] { pageBox_->update(); });
  for (QAction* check : {zoom_, centre_})
    check->setCheckable(true);
  // setChecked does not emit triggered, so the handler above does not run while the window is
  // still being built.
  centre_->setChecked(true);
  tools->addSeparator();
  auto* orientation = new QActionGroup(this);
  portrait_ = command(*tools, "PreviewPortrait", tr("Portrait"),
                      [this] { SetOrientation(QPageLayout::Portrait); });
  landscape_ = command(*tools, "PreviewLandscape", tr("Landscape"),
                       [this] { SetOrientation(QPageLayout::Landscape); });
  for (QAction* check : {portrait_, landscape_}) {
    check->setCheckable(true);
    // The group is exclusive by default, so checking one orientation unchecks the other.
    orientation->addAction(check);
  }
  tools->addSeparator();
  command(*tools, "PreviewPrintButton", tr("Print"), [this] { PrintMacro(); });
  layout->addWidget(tools);

  scrollBox_->setBackgroundRole(QPalette::Dark);
  // LayoutPagePanel sizes the field itself; a resizable widget would be stretched by the scroll
  // area instead.
  scrollBox_->setWidgetResizable(false);
  auto* field = new QWidget;
  pagePanel_->setParent(field);
  static_cast<QFrame*>(pagePanel_)->setFrameStyle(QFrame::Box | QFrame::Plain);
  pagePanel_->setAutoFillBackground(true);
  QPalette white = pagePanel_->palette();
  white.setColor(QPalette::Window, Qt::white);
  pagePanel_->setPalette(white);
  scrollBox_->setWidget(field);
  layout->addWidget(scrollBox_, 1);
  ShowOrientation();
}

TPrintPreview::~TPrintPreview() = default;

QAction* TPrintPreview::Command(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name));
}

bool TPrintPreview::Zoomed() const {
  return zoom_->isChecked();
}

bool TPrintPreview::Centred() const {
  return centre_->isChecked();
}

QSize TPrintPreview::PagePixels() const {
  return printer_.pageLayout().fullRectPixels(printer_.resolution()).size();
}

// Printer pixels for each pixel of the picture: the page at 30 pixels for every inch of paper.
int TPrintPreview::Divisor() const {
  // 300 pixels per inch give 10, and 600 would give 20. The lower limit of 1 keeps the divisions
  // by it valid at very low resolutions, where rounding gives 0.
  return std::max(1, static_cast<int>(std::lround(printer_.resolution() * 10.0 / 300)));
}

QSize TPrintPreview::PagePanelSize() const {
  return pageBox_->size();
}

void TPrintPreview::LayoutPagePanel() {
  const QSize page = PagePixels() / Divisor();
  const QSize client = scrollBox_->viewport()->size();
  // The paint box is the page; the panel's border lies around it.
  const QSize panel = page + QSize(2, 2);
  QWidget* field = scrollBox_->widget();
  // The field is at least as large as the viewport, so that a small page can be centred in it, and
  // grows with a larger page, which brings the scroll bars. A panel 353 wide in a viewport of 379
  // starts at 189 - 176 = 13.
  field->resize(std::max(client.width(), panel.width()), std::max(client.height(), panel.height()));
  pagePanel_->setGeometry(std::max(0, client.width() / 2 - panel.width() / 2),
                          std::max(0, client.height() / 2 - panel.height() / 2), panel.width(),
                          panel.height());
  pageBox_->setGeometry(1, 1, page.width(), page.height());
  // Asked for explicitly, since the page may need painting anew even where its geometry stays the
  // same.
  pageBox_->update();
}

void TPrintPreview::PaintPagePicture(QPainter& painter) const {
  const TMacro* level = MacroToPrint ? MacroToPrint() : nullptr;
  if (level == nullptr) return;
  const double scale = 1.0 / Divisor();
  painter.scale(scale, scale);
  // The layout uses the page in printer pixels, not the size of the picture. The scale set above
  // shrinks the result, so the level lies where the print will have it.
  PaintPage(painter, *level, LayoutPage(*level, PagePixels(), Zoomed(), Centred()));
}

QImage TPrintPreview::PagePicture() const {
  return pageBox_->grab().toImage();
}

void TPrintPreview::SetOrientation(QPageLayout::Orientation orientation) {
  printer_.setPageOrientation(orientation);
  LayoutPagePanel();
}

void TPrintPreview::ShowOrientation() {
  // Only the button follows the printer here. Checking it emits no triggered signal, so
  // SetOrientation is not called back.
  const bool landscape = printer_.pageLayout().orientation() == QPageLayout::Landscape;
  (landscape ? landscape_ : portrait_)->setChecked(true);
}

void TPrintPreview::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  LayoutPagePanel();
  // Printer() lets a caller change the orientation while the window is hidden, so the button is
  // set again at each showing.
  ShowOrientation();
}

void TPrintPreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutPagePanel();
}

void TPrintPreview::PrintSetup() {
  QPageSetupDialog dialog(&printer_, this);
  dialog.exec();
  // The dialog may change the resolution along with paper and orientation, but the fixed scale
  // holds at 300 pixels per inch.
  printer_.setResolution(PrinterResolution);
  LayoutPagePanel();
  ShowOrientation();
}

bool TPrintPreview::PrintMacro() {
  const TMacro* level = MacroToPrint ? MacroToPrint() : nullptr;
  if (level == nullptr) return false;
  // A printer that is not writing a PDF starts without a dialog, as does a PDF whose file is
  // already named. The test is repeated after the dialog, which can be accepted with no file
  // named.
  if (printer_.outputFormat() == QPrinter::PdfFormat && printer_.outputFileName().isEmpty()) {
    QPrintDialog dialog(&printer_, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (printer_.outputFormat() == QPrinter::PdfFormat && printer_.outputFileName().isEmpty())
      return false;
    ShowOrientation();
  }
  // The scale is made for this resolution, whatever a dialog chose.
  printer_.setResolution(PrinterResolution);
  printer_.setFullPage(true);
  // As a local object it puts the cursor back on every way out, including the throw below.
  struct TBusy {
    TBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusy() { QApplication::restoreOverrideCursor(); }
  } const busy;
  QPainter painter;
  if (!painter.begin(&printer_)) {
    throw std::runtime_error("The printer could not start printing" +
                             (printer_.outputFileName().isEmpty()
                                  ? std::string(".")
                                  : " to " + printer_.outputFileName().toStdString() + "."));
  }
  // PagePixels is read after the dialog and the reset resolution, so the layout fits the page that
  // is really printed.
  PaintPage(painter, *level, LayoutPage(*level, PagePixels(), Zoomed(), Centred()));
  painter.end();
  return true;
}

}  // namespace velmora
