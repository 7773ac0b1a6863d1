#pragma once

// UiTestSupport.h: TModalAnswers and the MainWindow fixture.
// Driving the real main window: the answers for the modal boxes and file dialogs it will show,
// its buttons, and a fixture with fresh settings.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>

#include "app/MainUnit.h"
#include "circuit/cDevice.h"
#include "editor/CDDraw.h"
#include "editor/ui/DrawingView.h"

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QPoint& p, std::ostream* out) {
  *out << '(' << p.x() << ", " << p.y() << ')';
}

namespace velmora::test {

// One answer for a modal window: a button of a message box, the file a file dialog chooses (an
// empty text cancels the dialog), or what is done to any other dialog.
struct TAnswer {
  QMessageBox::StandardButton Button = QMessageBox::NoButton;
  QString File;
  std::function<void(QDialog&)> Act;
  std::function<void(QWidget&)> Look;  // called on the window, as it shows, before the answer
};

inline TAnswer Press(QMessageBox::StandardButton button) {
  return {button, {}, {}, {}};
}
// Looks at the message box, then presses the button.
inline TAnswer LookAndPress(QMessageBox::StandardButton button,
                            std::function<void(QMessageBox&)> look) {
  return {button, {}, {}, [look](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            if (box == nullptr) {
              ADD_FAILURE() << "expected a message box, not " << modal.windowTitle().toStdString();
              return;
            }
            look(*box);
          }};
}
inline TAnswer Choose(const QString& file) {
  return {QMessageBox::NoButton, file, {}, {}};
}
// Chooses the file in a file dialog that started in the folder given.
inline TAnswer ChooseFrom(const QString& startFolder, const QString& file) {
  return {QMessageBox::NoButton, file, {}, [startFolder](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            ASSERT_NE(dialog, nullptr) << modal.windowTitle().toStdString();
            EXPECT_EQ(dialog->directory().canonicalPath(), QDir(startFolder).canonicalPath())
                << dialog->windowTitle().toStdString();
          }};
}
// Sets the dialog's controls, then presses its OK (or, with ok false, its Cancel). A dialog of
// another class is a failure and is cancelled.
template <class TDialog>
TAnswer Fill(std::function<void(TDialog&)> fill, bool ok = true) {
  return {QMessageBox::NoButton,
          {},
          [fill, ok](QDialog& modal) {
            auto* dialog = qobject_cast<TDialog*>(&modal);
            if (dialog == nullptr) {
              ADD_FAILURE() << "unexpected dialog " << modal.windowTitle().toStdString();
              modal.reject();
              return;
            }
            if (fill) fill(*dialog);
            ok ? dialog->accept() : dialog->reject();
          },
          {}};
}
inline TAnswer Ok() {
  return {QMessageBox::NoButton, {}, [](QDialog& modal) { modal.accept(); }, {}};
}
inline TAnswer Cancel() {
  return {QMessageBox::NoButton, {}, [](QDialog& modal) { modal.reject(); }, {}};
}

// Answers the modal windows as they appear, in order, and notes what each said (a box's text, a
// dialog's title). A window that comes when no answer is left is closed and noted as unexpected.
class TModalAnswers {
 public:
  explicit TModalAnswers(std::deque<TAnswer> answers = {});
  ~TModalAnswers();

  QStringList Seen;
  bool Unexpected = false;
  bool AllUsed() const { return answers_.empty(); }

 private:
  void Poll();
  void Answer(QWidget& modal, const TAnswer& answer);

  std::deque<TAnswer> answers_;
  bool answering_ = false;
  std::vector<QWidget*> inHand_;  // the windows being answered, the outermost first
  QTimer timer_;
};

// Keeps the process's address space within what it holds now and the bytes given, while it
// lives: work that should take little memory fails to allocate instead of taking it all.
class TMemoryCeiling {
 public:
  explicit TMemoryCeiling(std::size_t extraBytes);
  ~TMemoryCeiling();
  TMemoryCeiling(const TMemoryCeiling&) = delete;
  TMemoryCeiling& operator=(const TMemoryCeiling&) = delete;

 private:
  rlimit before_{};
};

// True when the label shows its text as it stands: plain, or with nothing a reader of markup
// would take as markup.
bool ShowsLiterally(const QLabel& label);

// Sets the view's zoom and scrolls the drawing point given to the viewport's corner.
void ShowAt(TDrawingView& view, int zoom, QPoint corner);
// The widget pixel of the view that the pointer is on for a drawing point at the view's zoom:
// inside the drawing unit, off its corner.
QPoint PointerAt(const TDrawingView& view, QPoint model);

// The picture on screen of the view's viewport matches, pixel for pixel, the one painting the
// whole viewport anew gives; what differs is reported under the gesture's name.
void ExpectScreenAsRepainted(TDrawingView& view, const std::string& gesture);

// Saved for a person to look at when VELMORA_SCREENSHOTS names a folder; nothing otherwise.
void KeepScreenshot(const QImage& image, const QString& name);
// The toolbar button of a command.
QToolButton* ButtonOf(TMainForm& form, const char* command);
TPin* PinOfKind(TDevice& device, int kind);
QPoint Centre(const TGraphicObject& object);

// Values under the settings' version group, as a user's store would hold them.
void StoreSetting(const QString& key, const QVariant& value);
QVariant StoredSetting(const QString& key);

class MainWindow : public ::testing::Test {
 protected:
  MainWindow();
  // No settings but the main window's place.
  static void FreshSettings();

  // A new main window, shown and active, as the program starts it.
  TMainForm& Start(const QStringList& arguments = {},
                   const QString& programFolder = RunningProgramFolder());
  TDigitalDrawing& Surface() { return form->Surface(); }
  TDrawingView& View() { return form->View(); }
  void Click(const char* command);
  bool Down(const char* command) { return form->Command(command)->isChecked(); }
  void ClickCanvas(QPoint at, Qt::MouseButton button = Qt::LeftButton,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // A key typed on the canvas of the active window (a closed modal box leaves no window active
  // on the offscreen platform).
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Places the device of a palette button with a click on the canvas.
  TGraphicObject* Place(const char* paletteButton, QPoint at);
  // Draws a wire from one pin to another with the Wiring Tool, which stays on.
  void Wire(const TPin& from, const TPin& to);
  // A new object filed into the level shown, without the palette and its dialogs.
  template <class T>
  T& Add(std::unique_ptr<T> object, QPoint at) {
    return static_cast<T&>(*Surface().AddObject(std::move(object), at.x(), at.y(), true));
  }
  template <class T>
  T& Add(QPoint at) {
    return Add(std::make_unique<T>(), at);
  }
  // Selects the object and right-clicks it: the menu that pops up, closed again with its items
  // as they were when it opened.
  QMenu* MenuFor(TGraphicObject& object);
  // Opens and closes a submenu of the handles' menu, as the pointer passing over it does.
  void ShowSubmenu(const char* name);
  // A command of the window or of its menus, by name.
  QAction* Item(const char* name) { return form->findChild<QAction*>(QString::fromLatin1(name)); }
  void Trigger(const char* name);
  QString PathOf(const QString& fileName) const { return files.filePath(fileName); }

  QTemporaryDir files;
  std::unique_ptr<TMainForm> form;
};

}  // namespace velmora::test
