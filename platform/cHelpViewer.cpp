#include "platform/cHelpViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/cShellServices.h"

namespace velmora {

namespace {

QString& HelpFolderSetting() {
  static QString folder;
  return folder;
}

QPointer<THelpWindow>& HelpWindowInstance() {
  static QPointer<THelpWindow> window;
  return window;
}

}  // namespace

THelpWindow::THelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser) {
  setObjectName(QStringLiteral("PopWindow"));
  setWindowTitle(QStringLiteral("Velmora Help"));
  browser_->setOpenLinks(false);
  connect(browser_, &QTextBrowser::anchorClicked, this, &THelpWindow::LinkClicked);

  auto* contents = new QPushButton(QStringLiteral("&Contents"));
  auto* back = new QPushButton(QStringLiteral("&Back"));
  auto* forward = new QPushButton(QStringLiteral("&Forward"));
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(contents, &QPushButton::clicked, this, [this] { ShowTopic({}); });
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents);
  buttons->addWidget(back);
  buttons->addWidget(forward);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_);
  resize(640, 560);
}

void THelpWindow::ShowTopic(const QString& topic) {
  const QString name = topic.isEmpty() ? QString::fromLatin1(kDefaultHelpTopic) : topic;
  const QString page = QDir(HelpFolder()).filePath(name);
  browser_->setSearchPaths({HelpFolder()});
  // The viewer does not follow the pages' link to their style sheet: it is given as the default.
  QFile styleSheet(QDir(HelpFolder()).filePath(QStringLiteral("style.css")));
  if (styleSheet.open(QIODevice::ReadOnly))
    browser_->document()->setDefaultStyleSheet(QString::fromUtf8(styleSheet.readAll()));
  if (QFileInfo(page).isFile()) {
    browser_->setSource(QUrl::fromLocalFile(page));
  } else {
    browser_->setHtml(QStringLiteral("<h1>Velmora Help</h1><p>There is no help page \"%1\".</p>")
                          .arg(name.toHtmlEscaped()));
  }
}

QString THelpWindow::CurrentTopic() const {
  return QFileInfo(browser_->source().toLocalFile()).fileName();
}

// Pages of the folder open here; web addresses go to the desktop's browser.
void THelpWindow::LinkClicked(const QUrl& link) {
  if (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https")) {
    OpenWithDesktop(link);
  } else {
    browser_->setSource(browser_->source().resolved(link));
  }
}

QString HelpFolder() {
  const QString& folder = HelpFolderSetting();
  return folder.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath("help") : folder;
}

void SetHelpFolder(const QString& folder) {
  HelpFolderSetting() = folder;
}

void ShowHelpTopic(const QString& topic) {
  QPointer<THelpWindow>& window = HelpWindowInstance();
  if (window.isNull()) window = new THelpWindow;
  window->ShowTopic(topic);
  window->show();
  window->raise();
  window->activateWindow();
}

THelpWindow* OpenHelpWindow() {
  return HelpWindowInstance().data();
}

}  // namespace velmora
