#pragma once

// cHelpViewer.h: IsHelpPage, THelpBrowser, THelpWindow, ShowHelpTopic, ShowDatasheetPage and
// the help folder.
// The program's help: a folder of HTML pages, one per topic ("GateAND.htm", ...), with the
// contents as "index.htm", shown in one help window for the whole run. Any window may open a
// topic through ShowHelpTopic. The same window shows the datasheets that are web pages or
// pictures.

#include <QString>
#include <QStringList>
#include <QTextBrowser>
#include <QWidget>

class QUrl;

namespace velmora {

inline constexpr const char* kDefaultHelpTopic = "index.htm";
// A web page by its name (".htm", ".html" in any letter case): the viewer shows it as a page,
// anything else it shows as a picture.
bool IsHelpPage(const QString& file);

// A page or a picture larger than this is not loaded.
inline constexpr qint64 kLargestHelpFile = qint64{16} << 20;

// The viewer of the help window. It loads only regular files of at most kLargestHelpFile bytes
// that lie inside its folders (after links); any other address, a device or a file elsewhere,
// loads nothing.
class THelpBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  using QTextBrowser::QTextBrowser;

  // The folders whose files may be loaded.
  void SetFolders(const QStringList& folders) { folders_ = folders; }
  // The file an address leads to, relative ones from the page shown, when it may be loaded;
  // empty otherwise.
  QString LoadableFile(const QUrl& address) const;

 protected:
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  QStringList folders_;
};

class THelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit THelpWindow(QWidget* parent = nullptr);

  // Shows the topic's page of the help folder; the contents for an empty topic. A topic
  // without a page there shows a short note instead.
  void ShowTopic(const QString& topic);
  // Shows a datasheet of the folder given: an HTML page, or a picture. False when the file is
  // not one the viewer may load.
  bool ShowDatasheet(const QString& file, const QString& folder);
  // The file name of the page shown.
  QString CurrentTopic() const;
  THelpBrowser& Browser() const { return *browser_; }

 private:
  void LinkClicked(const QUrl& link);
  void LoadStyleSheet();

  THelpBrowser* browser_;
};

// The folder of the pages: "help" beside the executable unless set otherwise.
QString HelpFolder();
void SetHelpFolder(const QString& folder);

// Opens the help window at a topic (the contents for an empty topic) and brings it to the front.
void ShowHelpTopic(const QString& topic = {});
// Opens the help window at a datasheet page or picture of the folder given; false when it
// cannot be shown.
bool ShowDatasheetPage(const QString& file, const QString& folder);
// The help window once it has been opened, or none.
THelpWindow* OpenHelpWindow();

}  // namespace velmora
