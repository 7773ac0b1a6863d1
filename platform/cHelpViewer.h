#pragma once

// cHelpViewer.h: THelpWindow, ShowHelpTopic and the help folder.
// The program's help: a folder of HTML pages, one per topic ("GateAND.htm", ...), with the
// contents as "index.htm", shown in one help window for the whole run. Any window may open a
// topic through ShowHelpTopic.

#include <QString>
#include <QWidget>

class QTextBrowser;
class QUrl;

namespace velmora {

inline constexpr const char* kDefaultHelpTopic = "index.htm";

class THelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit THelpWindow(QWidget* parent = nullptr);

  // Shows the topic's page of the help folder; the contents for an empty topic. A topic
  // without a page shows a short note instead.
  void ShowTopic(const QString& topic);
  // The file name of the page shown.
  QString CurrentTopic() const;
  QTextBrowser& Browser() const { return *browser_; }

 private:
  void LinkClicked(const QUrl& link);

  QTextBrowser* browser_;
};

// The folder of the pages: "help" beside the executable unless set otherwise.
QString HelpFolder();
void SetHelpFolder(const QString& folder);

// Opens the help window at a topic (the contents for an empty topic) and brings it to the front.
void ShowHelpTopic(const QString& topic = {});
// The help window once it has been opened, or none.
THelpWindow* OpenHelpWindow();

}  // namespace velmora
