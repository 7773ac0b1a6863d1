// The main window: the shown level exported as a picture (PNG at one or two times the size, SVG
// or PDF), drawn as the editor shows it, or as Verilog.

#include <QFileDialog>
#include <QMenu>

#include "app/MainUnit.h"
#include "cli/cVerilog.h"
#include "editor/CDDraw.h"
#include "persistence/cFileIO.h"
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
    {QT_TRANSLATE_NOOP("velmora::TMainForm", "PNG picture (*.png)"), "png", 1},
    {QT_TRANSLATE_NOOP("velmora::TMainForm", "PNG picture at twice the size (*.png)"), "png", 2},
    {QT_TRANSLATE_NOOP("velmora::TMainForm", "SVG drawing (*.svg)"), "svg", 1},
    {QT_TRANSLATE_NOOP("velmora::TMainForm", "PDF document (*.pdf)"), "pdf", 1},
};

const TPictureKind& KindOf(const QString& filter) {
  for (const TPictureKind& kind : kPictureKinds) {
    if (filter == TMainForm::tr(kind.Filter)) return kind;
  }
  return kPictureKinds[0];
}

}  // namespace

void TMainForm::CreateExportCommand(QMenu& fileMenu) {
  AddCommand(&fileMenu, "MenuExportPicture", tr("&Export Picture..."), {},
             &TMainForm::ExportPictureClick);
  QStringList filters;
  for (const TPictureKind& kind : kPictureKinds)
    filters.append(tr(kind.Filter));
  exportDialog_ = new QFileDialog(this, tr("Export Picture"));
  exportDialog_->setAcceptMode(QFileDialog::AcceptSave);
  exportDialog_->setOption(QFileDialog::DontUseNativeDialog);
  exportDialog_->setNameFilters(filters);
  exportDialog_->setDefaultSuffix(QStringLiteral("png"));
  connect(exportDialog_, &QFileDialog::filterSelected, this, [this](const QString& filter) {
    exportDialog_->setDefaultSuffix(QLatin1String(KindOf(filter).Suffix));
  });

  AddCommand(&fileMenu, "MenuExportVerilog", tr("Export &Verilog..."), {},
             &TMainForm::ExportVerilogClick);
  verilogDialog_ = new QFileDialog(this, tr("Export Verilog"));
  verilogDialog_->setAcceptMode(QFileDialog::AcceptSave);
  verilogDialog_->setOption(QFileDialog::DontUseNativeDialog);
  verilogDialog_->setNameFilters({tr("Verilog (*.v)")});
  verilogDialog_->setDefaultSuffix(QStringLiteral("v"));
}

// The shown level with what it holds: the circuit, or a macro level as a module whose ports are
// its tags. Its memories' contents go to files beside it.
void TMainForm::ExportVerilogClick() {
  if (!RunFileDialog(*verilogDialog_)) return;
  const QString file = verilogDialog_->selectedFiles().value(0);
  if (file.isEmpty()) return;
  TDigitalDrawing& surface = Surface();
  const TMacro& level = *surface.CurrentMacro;
  const std::filesystem::path path = ToPath(file);
  TVerilogDesign design;
  try {
    design = ExportVerilog(level, CircuitName(FromPath(surface.FileName)).toStdString(),
                           path.stem().string(), level.Embedded);
  } catch (const ENoVerilogForm& refusal) {
    Ask(TMessageKind::Warning, QString::fromUtf8(refusal.what()), QMessageBox::Ok);
    return;
  }
  Guarded([&] {
    for (const auto& [name, contents] : design.MemoryFiles)
      WriteFileAtomically(path.parent_path() / name, contents);
    WriteFileAtomically(path, design.Text);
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
