/*
 * Shows help pages and datasheets in one shared window. ShowHelpTopic and ShowDatasheetPage fetch
 * that window, let it choose the content, then bring it to the front. For each request the window
 * gives its browser the permitted folders and the style sheet before the content, because both are
 * used while the content loads. Everything the browser then loads, linked pages and pictures
 * included, comes back through loadResource, which checks it against those folders again.
 */
#include "platform/cHelpViewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/cFilePaths.h"
#include "platform/cShellServices.h"

namespace velmora {

namespace {

// On a dark desktop the pages take the palette's colours over the style sheet's light ones, for
// the page and for every part that the sheet gives a background or a colour of its own.
QString DarkPageColours(const QPalette& palette) {
  // Lightness runs from 0 to 255: a base of #202020 gives 32 and gets the dark rules, white gives
  // 255 and adds none.
  if (palette.color(QPalette::Base).lightness() >= 128) return {};
  const QString text = palette.color(QPalette::Text).name();
  const QString base = palette.color(QPalette::Base).name();
  const QString panel = palette.color(QPalette::AlternateBase).name();
  const QString link = palette.color(QPalette::Link).name();
  return QStringLiteral(
             "body { color: %1; background-color: %2; }"
             "h1, h2, h3 { color: %4; }"
             "a { color: %4; }"
             "p.note, th, pre { background-color: %3; color: %1; }")
      .arg(text, base, panel, link);
}

// The one stored copy of the setting, handed out by reference so that SetHelpFolder can assign to
// it. Empty means that no folder has been set.
QString& HelpFolderSetting() {
  static QString folder;
  return folder;
}

// The QPointer turns null by itself when the window is destroyed, so HelpWindow then makes a new
// one instead of using a dangling pointer.
QPointer<THelpWindow>& HelpWindowInstance() {
  static QPointer<THelpWindow> window;
  return window;
}

bool IsWebAddress(const QUrl& link) {
  return link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https");
}

THelpWindow& HelpWindow() {
  QPointer<THelpWindow>& window = HelpWindowInstance();
  if (window.isNull()) window = new THelpWindow;
  return *window;
}

// Showing a window that is already open does not restack it, so it is also raised and asked to
// take the keyboard focus.
void BringToFront(THelpWindow& window) {
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace

bool IsHelpPage(const QString& file) {
  const QString extension = QFileInfo(file).suffix().toLower();
  return extension == QLatin1String("htm") || extension == QLatin1String("html");
}

// ---------------------------------------------------------------------------------------------
// The viewer

QString THelpBrowser::LoadableFile(const QUrl& address) const {
  // With /h/index.htm shown, "GateAND.htm" becomes /h/GateAND.htm. A fragment plays no part in the
  // local file name, so "#top" leads to the page itself.
  const QUrl resolved = address.isRelative() ? source().resolved(address) : address;
  if (!resolved.isLocalFile()) return {};
  for (const QString& folder : folders_) {
    const QString file = FileInsideFolder(resolved.toLocalFile(), folder);
    if (!file.isEmpty() && QFileInfo(file).size() <= kLargestHelpFile) return file;
  }
  return {};
}

// What is refused loads as an empty text: a null answer would let the document read the file
// itself.
QVariant THelpBrowser::loadResource(int, const QUrl& name) {
  QFile file(LoadableFile(name));
  if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) return QByteArray();
  // One byte more than the limit is asked for, 16777217 at most, so that a file that has grown
  // since LoadableFile measured it is noticed and refused rather than cut short.
  QByteArray bytes = file.read(kLargestHelpFile + 1);
  if (bytes.size() > kLargestHelpFile) return QByteArray();
  return bytes;
}

// ---------------------------------------------------------------------------------------------
// The window

THelpWindow::THelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new THelpBrowser) {
  setObjectName(QStringLiteral("PopWindow"));
  setWindowTitle(tr("Velmora Help"));
  // The browser still reports a click but does not follow it, which leaves the decision to
  // LinkClicked.
  browser_->setOpenLinks(false);
  connect(browser_, &QTextBrowser::anchorClicked, this, &THelpWindow::LinkClicked);

  auto* contents = new QPushButton(tr("&Contents"));
  auto* back = new QPushButton(tr("&Back"));
  auto* forward = new QPushButton(tr("&Forward"));
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(contents, &QPushButton::clicked, this, [this] { ShowTopic({}); });
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  // Back and Forward start disabled, as there is no history yet; the browser's own signals switch
  // them from then on.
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

// The viewer does not follow the pages' link to their style sheet: it is given as the default.
void THelpWindow::LoadStyleSheet() {
  browser_->setSearchPaths({HelpFolder()});
  QFile styleSheet(QDir(HelpFolder()).filePath(QStringLiteral("style.css")));
  QString sheet;
  if (styleSheet.open(QIODevice::ReadOnly))
    sheet = QString::fromUtf8(styleSheet.read(kLargestHelpFile));
  // The dark rules come last so that they win over equally specific ones in the sheet. A default
  // style sheet affects only HTML set after it, so this must run before setSource or setHtml. If
  // style.css cannot be opened, the dark rules stand alone.
  browser_->document()->setDefaultStyleSheet(sheet + DarkPageColours(browser_->palette()));
}

void THelpWindow::ShowTopic(const QString& topic) {
  const QString name = topic.isEmpty() ? QString::fromLatin1(kDefaultHelpTopic) : topic;
  browser_->SetFolders({HelpFolder()});
  LoadStyleSheet();
  // A topic comes from a circuit file too: only a page of the help folder is shown.
  const QString page = FileInsideFolder(QDir(HelpFolder()).filePath(name), HelpFolder());
  if (!page.isEmpty() && IsHelpPage(page)) {
    browser_->setSource(QUrl::fromLocalFile(page));
  } else {
    // The name is escaped because it is put into HTML: "<b>" has to appear as typed, not turn the
    // text bold.
    browser_->setHtml(
        tr("<h1>Velmora Help</h1><p>There is no help page \"%1\".</p>").arg(name.toHtmlEscaped()));
  }
}

bool THelpWindow::ShowDatasheet(const QString& file, const QString& folder) {
  const QString found = FileInsideFolder(file, folder);
  if (found.isEmpty() || QFileInfo(found).size() > kLargestHelpFile) return false;
  const QUrl address = QUrl::fromLocalFile(found);
  // A datasheet page may use files of its own folder as well as the help's. The next ShowTopic
  // narrows the list to the help folder again.
  browser_->SetFolders({HelpFolder(), folder});
  LoadStyleSheet();
  if (IsHelpPage(found)) {
    browser_->setSource(address);
  } else {
    QImageReader picture(found);
    // Tested before any HTML is set, so that a file that is no readable picture leaves the text
    // shown as it was and the caller gets false.
    if (!picture.canRead()) return false;
    // The picture is wrapped in a small page, and the browser fetches it through loadResource.
    // Encoding the address turns a space into %20; escaping then keeps characters such as & from
    // upsetting the markup.
    browser_->setHtml(QStringLiteral("<p><img src=\"%1\"></p>")
                          .arg(address.toString(QUrl::FullyEncoded).toHtmlEscaped()));
  }
  return true;
}

QString THelpWindow::CurrentTopic() const {
  return QFileInfo(browser_->source().toLocalFile()).fileName();
}

// Pages the viewer may load open here; web addresses go to the desktop's browser; anything else
// is not followed.
void THelpWindow::LinkClicked(const QUrl& link) {
  if (IsWebAddress(link)) {
    OpenWithDesktop(link);
  } else if (!browser_->LoadableFile(link).isEmpty()) {
    // Resolved against the current page just as LoadableFile did for the check, but as a URL, so
    // that a fragment survives and the page opens at that place.
    browser_->setSource(browser_->source().resolved(link));
  }
}

QString HelpFolder() {
  const QString& folder = HelpFolderSetting();
  return folder.isEmpty() ? QDir(RunningProgramFolder()).filePath(QStringLiteral("help")) : folder;
}

void SetHelpFolder(const QString& folder) {
  HelpFolderSetting() = folder;
}

void ShowHelpTopic(const QString& topic) {
  THelpWindow& window = HelpWindow();
  window.ShowTopic(topic);
  BringToFront(window);
}

bool ShowDatasheetPage(const QString& file, const QString& folder) {
  THelpWindow& window = HelpWindow();
  // On failure the window is not shown or raised; a window made for this call stays hidden and is
  // used again by the next one.
  if (!window.ShowDatasheet(file, folder)) return false;
  BringToFront(window);
  return true;
}

THelpWindow* OpenHelpWindow() {
  return HelpWindowInstance().data();
}

}  // namespace velmora
