/*
 * Shows a text and a percentage bar above other windows. ShowStatus opens the window and returns
 * at once, so the caller goes on working and reports through Progress.
 */
#include "app/FileStatusDlg.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/cWindowTitle.h"

namespace velmora {

// CustomizeWindowHint leaves only the hints named here, so the title bar has no close button.
TFileStatusDialog::TFileStatusDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      label_(new QLabel),
      bar_(new QProgressBar) {
  setWindowTitle(tr("File Status"));
  label_->setTextFormat(Qt::PlainText);  // it names the file being read
  bar_->setRange(0, 100);
  bar_->setTextVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addWidget(bar_);
  KeepTitleWhole(*this, *layout);
  setMinimumWidth(320);
}

void TFileStatusDialog::ShowStatus(const QString& text) {
  label_->setText(text);
  bar_->setValue(0);
  show();
  // Done after show(), which gives the window its size; the screen's centre less the window's own
  // gives the top left corner.
  if (const QScreen* screen = QApplication::primaryScreen()) {
    move(screen->geometry().center() - rect().center());
  }
}

void TFileStatusDialog::Progress(int percent) {
  if (percent != bar_->value()) bar_->setValue(percent);
}

}  // namespace velmora
