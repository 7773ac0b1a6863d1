// The main window: the shown level exported as a picture (PNG at one or two times the size, SVG
// or PDF), drawn as the editor shows it.

#include <QFileDialog>
#include <QMenu>

#include "app/MainUnit.h"
#include "editor/CDDraw.h"
#include "platform/cFilePaths.h"
#include "platform/cPictureExport.h"

namespace velmora {

namespace {

struct TPictureKind {
  const char* Filter;
  const char* Suffix;
  double Scale;
};

constexpr TPictureKind kPictureKinds[] = {
    {"PNG picture (*.png)", "png", 1},
    {"PNG picture at twice the size (*.png)", "png", 2},
    {"SVG drawing (*.svg)", "svg", 1},
    {"PDF document (*.pdf)", "pdf", 1},
};

const TPictureKind& KindOf(const QString& filter) {
  for (const TPictureKind& kind : kPictureKinds) {
    if (filter == QLatin1String(kind.Filter)) return kind;
  }
  return kPictureKinds[0];
}

}  // namespace

void TMainForm::CreateExportCommand(QMenu& fileMenu) {
  AddCommand(&fileMenu, "MenuExportPicture", QStringLiteral("&Export Picture..."), {},
             &TMainForm::ExportPictureClick);
  QStringList filters;
  for (const TPictureKind& kind : kPictureKinds)
    filters.append(QLatin1String(kind.Filter));
  exportDialog_ = new QFileDialog(this, QStringLiteral("Export Picture"));
  exportDialog_->setAcceptMode(QFileDialog::AcceptSave);
  exportDialog_->setOption(QFileDialog::DontUseNativeDialog);
  exportDialog_->setNameFilters(filters);
  exportDialog_->setDefaultSuffix(QStringLiteral("png"));
  connect(exportDialog_, &QFileDialog::filterSelected, this, [this](const QString& filter) {
    exportDialog_->setDefaultSuffix(QLatin1String(KindOf(filter).Suffix));
  });
}

void TMainForm::ExportPictureClick() {
  if (!RunFileDialog(*exportDialog_)) return;
  const QString file = exportDialog_->selectedFiles().value(0);
  if (file.isEmpty()) return;
  TDigitalDrawing& surface = Surface();
  TMacro& level = *surface.CurrentMacro;
  // The level as the editor shows it: its contents, or its outline in outline view.
  struct TShownAs {
    TMacro& Level;
    bool Closed;
    ~TShownAs() { Level.Closed = Closed; }
  } const restore{level, level.Closed};
  level.Closed = surface.OutlineView;
  ExportPicture(level, ToPath(file), KindOf(exportDialog_->selectedNameFilter()).Scale,
                CircuitName(FromPath(surface.FileName)).toStdString());
}

}  // namespace velmora
