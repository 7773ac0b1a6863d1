/*
 * Drives the real main window for the UI tests and checks what it paints. Modal windows are
 * answered from a timer, because the call that opens one does not return until it closes; a
 * TModalAnswers therefore has to exist before the click or command that brings the window up. The
 * fixture clears the stored settings in its constructor, so that a window built later by Start()
 * reads known values. Its mouse and key helpers work on that window, so Start() must come first.
 * The remaining helpers compare screen pixels, convert coordinates and limit memory.
 */
#include "UiTestSupport.h"

#include <algorithm>

#include <unistd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <cmath>
#include <cstdio>

namespace velmora::test {

// The timer keeps firing inside the nested event loop of a modal window, which is how Poll() gets
// to run while the test itself is blocked.
TModalAnswers::TModalAnswers(std::deque<TAnswer> answers) : answers_(std::move(answers)) {
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start(10);
}

TModalAnswers::~TModalAnswers() {
  timer_.stop();
}

void TModalAnswers::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (answering_ || modal == nullptr || !modal->isVisible()) return;
  // A window whose answer is still being given (one that brought up a further window, which has
  // just closed) is not answered twice.
  if (std::find(inHand_.begin(), inHand_.end(), modal) != inHand_.end()) return;
  // With no answer left, a default TAnswer is used: its NoButton, empty File and empty Act lead
  // Answer() to close or reject the window, so the test does not hang. Unexpected stays true once
  // set, whatever comes later.
  const bool expected = !answers_.empty();
  Unexpected = Unexpected || !expected;
  const TAnswer answer = expected ? answers_.front() : TAnswer{};
  if (expected) answers_.pop_front();
  // Answered outside the timer's own handler: an answer may bring up a further modal window
  // (a file dialog asking whether to overwrite), which the timer must still reach.
  answering_ = true;
  QMetaObject::invokeMethod(
      modal,
      [this, modal, answer] {
        // Cleared before answering, not after: Answer() may block in a further modal window, and
        // Poll() returns early while this flag is set. From here on inHand_ guards the window
        // instead. Nested answers finish first, so pop_back() removes the entry pushed here.
        answering_ = false;
        inHand_.push_back(modal);
        Answer(*modal, answer);
        inHand_.pop_back();
      },
      Qt::QueuedConnection);
}

// The order of the branches matters. A file dialog is also a QDialog, so an answer with Act is
// applied to it as to any other dialog, and File counts only when Act is empty. The text or title
// goes into Seen before the window is acted on, so an outer window is listed ahead of one its
// answer brings up.
void TModalAnswers::Answer(QWidget& modal, const TAnswer& answer) {
  if (answer.Look) answer.Look(modal);
  if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
    Seen.append(box->text());
    // Null when the box has no such button, NoButton included; the box is then closed instead.
    if (QAbstractButton* button = box->button(answer.Button)) {
      button->click();
    } else {
      box->close();
    }
  } else if (auto* other = qobject_cast<QDialog*>(&modal); other != nullptr && answer.Act) {
    Seen.append(modal.windowTitle());
    answer.Act(*other);
  } else if (auto* dialog = qobject_cast<QFileDialog*>(&modal)) {
    Seen.append(dialog->windowTitle());
    if (answer.File.isEmpty()) {
      dialog->reject();
    } else {
      // Typed into the name field, as a user would: selecting needs the folder listed first.
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(answer.File);
      // QFileDialog declares accept() protected, so it is called through the base class; being
      // virtual, it still runs the file dialog's version.
      static_cast<QDialog*>(dialog)->accept();  // the file dialog's own checks run
    }
  } else {
    Seen.append(modal.windowTitle());
    modal.close();
  }
}

TMemoryCeiling::TMemoryCeiling(std::size_t extraBytes) {
  getrlimit(RLIMIT_AS, &before_);
  std::size_t pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  rlimit ceiling = before_;
  // The first number in statm is the total size in pages: 50000 pages of 4096 bytes give 204800000
  // bytes, to which the extra is added. Only the soft limit is lowered, so the destructor can
  // raise it again without privileges.
  ceiling.rlim_cur = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + extraBytes;
  // setrlimit() refuses a soft limit above the hard one.
  if (before_.rlim_max != RLIM_INFINITY)
    ceiling.rlim_cur = std::min(ceiling.rlim_cur, before_.rlim_max);
  EXPECT_EQ(setrlimit(RLIMIT_AS, &ceiling), 0);
}

TMemoryCeiling::~TMemoryCeiling() {
  setrlimit(RLIMIT_AS, &before_);
}

bool ShowsLiterally(const QLabel& label) {
  return label.textFormat() == Qt::PlainText ||
         (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text()));
}

namespace {

// What the screen shows of the widget: its window's backing store, as painted so far.
QImage OnScreen(QWidget& widget) {
  // Pending paints are delivered first; otherwise the grab could show the state before them.
  QCoreApplication::sendPostedEvents();
  QApplication::processEvents();
  QWidget& window = *widget.window();
  const QPoint corner = widget.mapTo(&window, QPoint());
  return window.screen()
      ->grabWindow(window.winId(), corner.x(), corner.y(), widget.width(), widget.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

}  // namespace

void ShowAt(TDrawingView& view, int zoom, QPoint corner) {
  // Zoom comes first, since the scroll values are in zoomed pixels: corner (200, 100) at zoom 150
  // scrolls to 300 and 150. A scroll bar clamps its value, so a corner near the far edge may not
  // be reached.
  view.SetZoom(zoom);
  view.ScrollArea().horizontalScrollBar()->setValue(qRound(corner.x() * zoom / 100.0));
  view.ScrollArea().verticalScrollBar()->setValue(qRound(corner.y() * zoom / 100.0));
}

void KeepScreenshot(const QImage& image, const QString& name) {
  const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
  if (!folder.isEmpty()) image.save(QDir(folder).filePath(name));
}

QPoint PointerAt(const TDrawingView& view, QPoint model) {
  const double scale = view.Zoom() / 100.0;
  // At zoom 150, model x 10 gives 10.7 * 1.5 = 16.05, so pixel 16, which divides back to 10.67 and
  // lies inside unit 10.
  return {static_cast<int>(std::floor((model.x() + 0.7) * scale)),
          static_cast<int>(std::floor((model.y() + 0.7) * scale))};
}

void ExpectScreenAsRepainted(TDrawingView& view, const std::string& gesture) {
  QWidget& viewport = *view.ScrollArea().viewport();
  // Grabbed before InvalidateAll(), which would paint over the leftovers this check looks for.
  const QImage shown = OnScreen(viewport);
  view.InvalidateAll();
  const QImage repainted = OnScreen(viewport);
  ASSERT_EQ(shown.size(), repainted.size()) << gesture;
  int differing = 0;
  QPoint first;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (shown.pixel(x, y) == repainted.pixel(x, y)) continue;
      // Keeps the first difference in row order, for the failure message.
      if (differing++ == 0) first = {x, y};
    }
  }
  EXPECT_EQ(differing, 0) << gesture << ": the first of them at (" << first.x() << ", " << first.y()
                          << "), " << QColor(shown.pixel(first)).name().toStdString()
                          << " on screen, " << QColor(repainted.pixel(first)).name().toStdString()
                          << " repainted";
}

QToolButton* ButtonOf(TMainForm& form, const char* command) {
  QAction* action = form.Command(command);
  if (action == nullptr) return nullptr;
  // An action can belong to menus as well as toolbars; the first toolbar found supplies the
  // button. Null means an unknown command or one on no toolbar.
  for (QObject* owner : action->associatedObjects()) {
    if (auto* toolbar = qobject_cast<QToolBar*>(owner)) {
      return qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
    }
  }
  return nullptr;
}

TPin* PinOfKind(TDevice& device, int kind) {
  for (int i = 0; i < device.PinCount(); ++i) {
    if (device.Pin(i)->Kind == kind) return device.Pin(i);
  }
  return nullptr;
}

QPoint Centre(const TGraphicObject& object) {
  const TPointF centre = object.GetCentre();
  // Halves round away from zero: 12.5 becomes 13.
  return {static_cast<int>(std::lround(centre.X)), static_cast<int>(std::lround(centre.Y))};
}

void StoreSetting(const QString& key, const QVariant& value) {
  QSettings settings(QStringLiteral("Brisko"), QStringLiteral("Velmora"));
  settings.setValue(QStringLiteral("3.04/") + key, value);
}

QVariant StoredSetting(const QString& key) {
  QSettings settings(QStringLiteral("Brisko"), QStringLiteral("Velmora"));
  return settings.value(QStringLiteral("3.04/") + key);
}

MainWindow::MainWindow() {
  FreshSettings();
}

void MainWindow::FreshSettings() {
  QSettings(QStringLiteral("Brisko"), QStringLiteral("Velmora")).clear();
  // The whole of the offscreen platform's screen: wide enough for every toolbar button to show.
  StoreSetting(QStringLiteral("Window/Maximized"), 0);
  StoreSetting(QStringLiteral("Window/Top"), 0);
  StoreSetting(QStringLiteral("Window/Left"), 0);
  StoreSetting(QStringLiteral("Window/Width"), 800);
  StoreSetting(QStringLiteral("Window/Height"), 800);
}

TMainForm& MainWindow::Start(const QStringList& arguments, const QString& programFolder) {
  // The new window is built before the one it replaces is destroyed, and references from an
  // earlier Start() then dangle.
  form = std::make_unique<TMainForm>(arguments, programFolder);
  form->show();
  form->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
  return *form;
}

void MainWindow::Click(const char* command) {
  QToolButton* button = ButtonOf(*form, command);
  ASSERT_NE(button, nullptr) << command;
  // A button just shown is laid out in the toolbar by the events that follow.
  ASSERT_TRUE(QTest::qWaitFor([button] { return button->isVisible(); })) << command;
  QTest::mouseClick(button, Qt::LeftButton);
}

void MainWindow::ClickCanvas(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  // The pointer is moved there first, so the view sees a move before the press, as with a real
  // mouse.
  QTest::mouseMove(&View(), at);
  QTest::mouseClick(&View(), button, modifiers, at);
}

void MainWindow::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
  QTest::keyClick(&View(), key, modifiers);
}

TGraphicObject* MainWindow::Place(const char* paletteButton, QPoint at) {
  Click(paletteButton);
  ClickCanvas(at);
  // Placing returns to the selector, whose handling of the same press selects the new device.
  return Surface().Handles.Selected();
}

QMenu* MainWindow::MenuFor(TGraphicObject& object) {
  Surface().Handles.Select(&object);
  // Read after Select(), so that the bounds are those of this object's handles; the right click
  // goes to their middle.
  const TRect handles = Surface().Handles.Bounds;
  ClickCanvas({(handles.Left + handles.Right) / 2, (handles.Top + handles.Bottom) / 2},
              Qt::RightButton);
  QMenu* menu = form->HandlesMenu();
  EXPECT_TRUE(menu != nullptr && menu->isVisible());
  if (menu != nullptr) menu->hide();
  return menu;
}

void MainWindow::ShowSubmenu(const char* name) {
  QAction* item = Item(name);
  ASSERT_TRUE(item != nullptr && item->menu() != nullptr) << name;
  // popup() returns at once, unlike exec(), and emits aboutToShow, so whatever is connected to
  // that signal runs before the menu is hidden again.
  item->menu()->popup({});
  item->menu()->hide();
}

void MainWindow::Trigger(const char* name) {
  QAction* item = Item(name);
  ASSERT_NE(item, nullptr) << name;
  // A disabled action ignores trigger(), so without this check the command would silently do
  // nothing.
  ASSERT_TRUE(item->isEnabled()) << name;
  item->trigger();
}

void MainWindow::Wire(const TPin& from, const TPin& to) {
  if (!form->Command("SpeedWireTool")->isChecked()) Click("SpeedWireTool");
  // Pin centres are drawing units passed as view pixels, which agree at zoom 100.
  ClickCanvas(Centre(from));
  ClickCanvas(Centre(to));
}

}  // namespace velmora::test
