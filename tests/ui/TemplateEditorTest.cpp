// The Template Editor: drawing an outline and its pins, linking pins to tags, template files,
// its own undo history, and the way back to the circuit.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QUrl>
#include <cmath>

#include "UiTestSupport.h"
#include "circuit/cTagDevice.h"
#include "devices/cGText.h"
#include "devices/ui/EditTextDlg.h"
#include "editor/ui/DrawingView.h"
#include "editor/ui/TemplateEditor.h"
#include "persistence/cCircuitFile.h"
#include "persistence/cFileIO.h"
#include "platform/cFilePaths.h"

namespace velmora::test {
namespace {

// What an outline holds, in terms a test compares: each item's class, points and colours, and
// each pin's centre with the number of the tag linked to it (0 for none).
struct TOutlinePicture {
  std::vector<std::string> Items;
  std::vector<std::pair<TPointF, int>> Pins;
  friend bool operator==(const TOutlinePicture&, const TOutlinePicture&) = default;
};

void PrintTo(const TOutlinePicture& picture, std::ostream* out) {
  for (const std::string& item : picture.Items)
    *out << "[" << item << "] ";
  for (const auto& [centre, tag] : picture.Pins)
    *out << "pin " << centre.X << "," << centre.Y << " tag " << tag << " ";
}

std::string Describe(const TGraphicObject& object) {
  std::string text = object.ClassName();
  if (const auto* polygon = dynamic_cast<const TPolygon*>(&object))
    text += " brush " + std::to_string(polygon->Brush.Color);
  if (const auto* segment = dynamic_cast<const TSegment*>(&object)) {
    text += " pen " + std::to_string(segment->Pen.Color);
    for (int i = 0; i < segment->PointCount(); ++i) {
      const TFloatPoint& p = const_cast<TSegment*>(segment)->GetPoint(i);
      text += " " + std::to_string(p.X) + "," + std::to_string(p.Y);
    }
  }
  if (const auto* annotation = dynamic_cast<const TGraphicText*>(&object))
    text += " '" + annotation->Text + "'";
  return text;
}

TOutlinePicture PictureOf(const TMacro& macro) {
  TOutlinePicture picture;
  for (int i = 0; i < macro.Count(); ++i)
    picture.Items.push_back(Describe(*macro.Item(i)));
  for (int i = 0; i < macro.PinCount(); ++i) {
    const TTagDevice* tag = macro.FindTagOfPin(dynamic_cast<const TMacroPin*>(macro.Pin(i)));
    picture.Pins.emplace_back(macro.Pin(i)->GetCentre(), tag == nullptr ? 0 : tag->GetNumber());
  }
  return picture;
}

class TemplateEditor : public MainWindow {
 protected:
  TemplateEditor() {
    Start();
    first = &Add<TTagDevice>({100, 100});
    second = &Add<TTagDevice>({100, 200});
  }

  // Opens the Template Editor from the tag given (or none), does the work in it and closes it;
  // the further windows the work brings up get the answers given.
  void InEditor(TTagDevice* from, const std::function<void(TTemplateForm&)>& work,
                std::deque<TAnswer> further = {}) {
    std::deque<TAnswer> answers{Fill<TTemplateForm>([&](TTemplateForm& editor) {
      EXPECT_TRUE(editor.isVisible());
      work(editor);
    })};
    answers.insert(answers.end(), further.begin(), further.end());
    TModalAnswers modal(answers);
    if (from != nullptr) Surface().Handles.Select(from);
    Trigger("ToolsTemplateEditor");
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_FALSE(modal.Unexpected) << modal.Seen.join(QStringLiteral(", ")).toStdString();
    seen = modal.Seen;
  }

  static void PressAt(TTemplateForm& editor, QPoint at) {
    TDigitalDrawing& surface = editor.Surface();
    surface.MouseDown(TMouseButton::Left, {}, at.x(), at.y());
    surface.MouseUp(TMouseButton::Left, {}, at.x(), at.y());
  }
  static void Use(TTemplateForm& editor, const char* command) {
    QAction* action = editor.Command(command);
    ASSERT_NE(action, nullptr) << command;
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
  }

  // A circle, a triangle, an annotation and two pins; the second pin linked to the tag the editor
  // was opened from.
  static void DrawOutline(TTemplateForm& editor) {
    Use(editor, "FileNew");  // the outline every circuit starts with goes
    Use(editor, "ToolCircle");
    PressAt(editor, {200, 120});
    Use(editor, "ToolPolygon");
    for (QPoint p : {QPoint(150, 100), QPoint(250, 150), QPoint(150, 200)})
      PressAt(editor, p);
    editor.Surface().DblClick(150, 200);
    Use(editor, "ToolAnnotation");
    PressAt(editor, {180, 150});  // the text dialog is answered
    Use(editor, "ToolPin");
    PressAt(editor, {141, 131});
    Use(editor, "ToolPin");
    PressAt(editor, {141, 171});
    EXPECT_TRUE(editor.Command("ToolSelector")->isChecked());
  }

  QStringList seen;
  TTagDevice* first = nullptr;
  TTagDevice* second = nullptr;
};

TAnswer AnnotationText(const char* text) {
  return Fill<TEditTextDialog>(
      [text](TEditTextDialog& dialog) { dialog.Field()->setText(QString::fromLatin1(text)); });
}

TEST_F(TemplateEditor, AnOutlineDrawnAndLinkedIsSavedAndLoadedBack) {
  const QString path = PathOf(QStringLiteral("adder.vlp"));
  TOutlinePicture drawn;
  InEditor(second,
           [&](TTemplateForm& editor) {
             DrawOutline(editor);
             TMacro& macro = *editor.Surface().CurrentMacro;
             ASSERT_EQ(macro.Count(), 3);
             ASSERT_EQ(macro.PinCount(), 2);
             // Pins land on the grid, the circle exactly where pressed.
             const QPoint pinCentre = Centre(TMacroPin());
             EXPECT_EQ(Centre(*macro.Pin(0)), QPoint(140, 130) + pinCentre);
             EXPECT_EQ(Centre(*macro.Pin(1)), QPoint(140, 170) + pinCentre);
             EXPECT_EQ(Centre(*macro.Item(0)), QPoint(200, 120));
             EXPECT_EQ(dynamic_cast<TGraphicText&>(*macro.Item(2)).Text, "Sum");

             editor.Surface().Handles.Select(macro.Pin(1));
             EXPECT_EQ(editor.StatusText(), QStringLiteral("Pin 2 Selected"));
             Use(editor, "PopAssociate");
             EXPECT_EQ(second->GetNumber(), 2);
             EXPECT_EQ(macro.Pin(1)->Brush.Color, TTemplateForm::TagPinColor);
             EXPECT_EQ(macro.Pin(0)->Brush.Color, TTemplateForm::FreePinColor);
             drawn = PictureOf(macro);

             Use(editor, "FileSave");  // the save dialog chooses the path
             EXPECT_FALSE(editor.Surface().Modified);
             Use(editor, "FileNew");
             EXPECT_EQ(macro.Count(), 0);
             EXPECT_EQ(macro.PinCount(), 0);
             EXPECT_EQ(second->GetNumber(), -1);
             EXPECT_EQ(second->LinkPin->Partner, nullptr);

             Use(editor, "FileOpen");  // the open dialog chooses the path
             // A template keeps no links: the pins come back unlinked, and are linked again.
             TOutlinePicture loaded = PictureOf(macro);
             EXPECT_EQ(loaded.Items, drawn.Items);
             ASSERT_EQ(loaded.Pins.size(), 2u);
             EXPECT_EQ(loaded.Pins[1], std::make_pair(drawn.Pins[1].first, 0));
             editor.Surface().Handles.Select(macro.Pin(1));
             Use(editor, "PopAssociate");
             EXPECT_EQ(PictureOf(macro), drawn);
           },
           {AnnotationText("Sum"), Choose(path), Choose(path)});
  EXPECT_EQ(seen, QStringList({"Template Editor", "Edit Text", "Save Template", "Open Template"}));
  EXPECT_TRUE(Surface().Modified);  // the circuit's outline changed

  // The links live in the circuit: saved and read back with it.
  TMacro& root = Surface().Root();
  EXPECT_FALSE(root.Closed);
  const TCircuitFile again = ReadCircuit(WriteCircuit(root, ""));
  EXPECT_EQ(PictureOf(*again.Macro).Pins, PictureOf(root).Pins);
  EXPECT_EQ(PictureOf(*again.Macro).Items, PictureOf(root).Items);
}

// Chooses the file in a template dialog that started in the folder given and lists the folders
// given at its side.
TAnswer ChooseTemplate(const QString& startFolder, const QStringList& sideList,
                       const QString& file) {
  TAnswer answer = ChooseFrom(startFolder, file);
  answer.Look = [look = answer.Look, sideList](QWidget& modal) {
    look(modal);
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    if (dialog == nullptr) return;
    QStringList shown;
    for (const QUrl& place : dialog->sidebarUrls())
      shown.append(place.toLocalFile());
    EXPECT_EQ(shown, sideList) << dialog->windowTitle().toStdString();
  };
  return answer;
}

// XDG_DATA_HOME set for the life of the guard, as it was after it.
struct TDataHome {
  explicit TDataHome(const QString& folder) { qputenv("XDG_DATA_HOME", folder.toLocal8Bit()); }
  ~TDataHome() { old.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", old); }
  QByteArray old = qgetenv("XDG_DATA_HOME");
};

// The program's templates are only read: a template is saved in the user's own "Templates",
// made for it, which the dialogs list after the program's. Open starts where a file dialog was
// used last, in the documents folder at first.
TEST_F(TemplateEditor, ItsCanvasTakesTheMainWindowsColourScheme) {
  for (const TSchemeKind scheme : {TSchemeKind::Dark, TSchemeKind::Classic}) {
    Surface().Scheme = scheme;
    InEditor(second, [&](TTemplateForm& editor) { EXPECT_EQ(editor.Surface().Scheme, scheme); });
  }
}

TEST_F(TemplateEditor, TemplatesAreSavedInTheUsersOwnFolderListedAfterTheProgramsOwn) {
  const QDir top(files.path());
  const QString program = top.filePath(QStringLiteral("program"));
  const QString programTemplates = program + QStringLiteral("/Templates");
  ASSERT_TRUE(top.mkpath(programTemplates));
  const TDataHome dataHome(top.filePath(QStringLiteral("data")));
  const QString mine = top.filePath(QStringLiteral("data/Brisko/Velmora/Templates"));
  const QString saved = mine + QStringLiteral("/outline.vlp");
  const QString documents = DocumentsFolder();
  form->ProgramFolder = program;
  form->LastFolder.clear();

  InEditor(second,
           [&](TTemplateForm& editor) {
             Use(editor, "FileOpen");  // cancelled
             DrawOutline(editor);
             Use(editor, "FileSave");
             EXPECT_FALSE(editor.Surface().Modified);
             Use(editor, "FileNew");
             Use(editor, "FileOpen");
             EXPECT_EQ(editor.Surface().CurrentMacro->PinCount(), 2);
           },
           {ChooseTemplate(documents, {programTemplates, documents}, QString()),
            AnnotationText("Sum"), ChooseTemplate(mine, {programTemplates, mine, documents}, saved),
            ChooseTemplate(mine, {programTemplates, mine, documents}, saved)});
  EXPECT_EQ(seen, QStringList({"Template Editor", "Open Template", "Edit Text", "Save Template",
                               "Open Template"}));
  EXPECT_TRUE(QFileInfo(saved).isFile());
  EXPECT_TRUE(QDir(programTemplates).isEmpty());
  EXPECT_EQ(form->LastFolder, mine);
}

// The selection's menu shows the commands of what is selected; a pin linked to a tag cannot be
// linked again, and a copied pin pastes without a link.
TEST_F(TemplateEditor, TheSelectionMenuOffersWhatTheObjectTakes) {
  InEditor(first,
           [&](TTemplateForm& editor) {
             TMacro& macro = *editor.Surface().CurrentMacro;
             Use(editor, "FileNew");
             Use(editor, "ToolCircle");
             PressAt(editor, {300, 100});
             Use(editor, "ToolPolyline");
             PressAt(editor, {100, 200});
             PressAt(editor, {200, 200});
             editor.Surface().DblClick(200, 200);
             Use(editor, "ToolAnnotation");
             PressAt(editor, {300, 300});
             for (int y : {100, 150}) {
               Use(editor, "ToolPin");
               PressAt(editor, {50, y});
             }
             ASSERT_EQ(macro.Count(), 3);
             ASSERT_EQ(macro.PinCount(), 2);
             const auto offered = [&](TGraphicObject* object) {
               editor.Surface().Handles.Select(object);
               QStringList names;
               for (QAction* item : editor.ContextMenu()->actions()) {
                 if (item->isVisible() && !item->isSeparator()) names.append(item->objectName());
               }
               return names.join(QLatin1Char(' '));
             };
             EXPECT_EQ(offered(macro.Item(0)),
                       "PopCut PopCopy PopPaste PopEditPoints PopPenColour PopBrushColour "
                       "PopBringToFront PopSendToBack PopDelete");
             EXPECT_EQ(offered(macro.Item(1)),
                       "PopCut PopCopy PopPaste PopEditPoints PopPenColour PopBringToFront "
                       "PopSendToBack PopDelete");
             EXPECT_FALSE(macro.Item(1)->Sizable || macro.Item(1)->Rotatable);
             EXPECT_EQ(offered(macro.Item(2)),
                       "PopCut PopCopy PopPaste PopEditAnnotation PopBringToFront PopSendToBack "
                       "PopDelete");
             EXPECT_EQ(offered(macro.Pin(1)), "PopCut PopCopy PopPaste PopAssociate PopDelete");
             EXPECT_FALSE(macro.Pin(1)->Sizable);
             EXPECT_EQ(editor.StatusText(), QStringLiteral("Pin 2 Selected"));
             EXPECT_EQ(editor.SelectedPinNumber(), 2);

             Use(editor, "PopAssociate");
             offered(macro.Pin(1));
             EXPECT_FALSE(editor.Command("PopAssociate")->isEnabled());
             offered(macro.Pin(0));
             EXPECT_TRUE(editor.Command("PopAssociate")->isEnabled());
             offered(macro.Pin(1));
             Use(editor, "EditCopy");
             Use(editor, "EditPaste");
             ASSERT_EQ(macro.PinCount(), 3);
             EXPECT_EQ(macro.FindTagOfPin(dynamic_cast<TMacroPin*>(macro.Pin(2))), nullptr);
             EXPECT_EQ(macro.FindTagOfPin(dynamic_cast<TMacroPin*>(macro.Pin(1))), first);
             EXPECT_EQ(macro.Pin(2)->Brush.Color, TTemplateForm::FreePinColor);
           },
           {AnnotationText("Q")});
  EXPECT_EQ(first->GetNumber(), 2);
}

// The right button opens the menu of the selection where the pointer is, zoomed and scrolled.
TEST_F(TemplateEditor, TheMenuOpensAtThePointer) {
  InEditor(first, [&](TTemplateForm& editor) {
    TDrawingView& view = editor.View();
    Use(editor, "FileNew");
    ShowAt(view, 300, {300, 200});
    const auto pointer = [&view](QPoint model) { return PointerAt(view, model); };
    Use(editor, "ToolCircle");
    QTest::mouseClick(&view, Qt::LeftButton, {}, pointer({400, 300}));
    QTest::mouseClick(&view, Qt::LeftButton, {}, pointer({400, 300}));
    ASSERT_NE(editor.Surface().Handles.Selected(), nullptr);
    QTest::mouseClick(&view, Qt::RightButton, {}, pointer({400, 300}));
    ASSERT_TRUE(editor.ContextMenu()->isVisible());
    EXPECT_EQ(editor.ContextMenu()->pos(), view.mapToGlobal(pointer({400, 300})));
    editor.ContextMenu()->hide();
  });
}

TEST_F(TemplateEditor, ATemplateWithOtherPinsUnlinksEveryTag) {
  // A template of three pins, made from another circuit.
  TMacro other;
  for (float y : {20.0f, 40.0f, 60.0f}) {
    auto pin = std::make_unique<TMacroPin>();
    pin->Move(10, y);
    pin->UpdateVertices();
    other.AddPin(std::move(pin));
  }
  const QString path = PathOf(QStringLiteral("three.vlp"));
  WriteFileAtomically(ToPath(path), WriteTemplate(other));

  InEditor(first,
           [&](TTemplateForm& editor) {
             TMacro& macro = *editor.Surface().CurrentMacro;
             Use(editor, "ToolPin");
             PressAt(editor, {100, 100});
             editor.Surface().Handles.Select(macro.Pin(0));
             Use(editor, "PopAssociate");
             ASSERT_EQ(first->GetNumber(), 1);
             editor.Surface().SetModified(false);
             Use(editor, "FileOpen");
             ASSERT_EQ(macro.PinCount(), 3);
             for (int i = 0; i < 3; ++i) {
               EXPECT_EQ(macro.FindTagOfPin(dynamic_cast<TMacroPin*>(macro.Pin(i))), nullptr);
               EXPECT_EQ(macro.Pin(i)->Brush.Color, TTemplateForm::FreePinColor);
             }
             EXPECT_EQ(first->GetNumber(), -1);
             EXPECT_EQ(first->LinkPin->Partner, nullptr);
             EXPECT_TRUE(macro.ShowPins);
             // Any pin can be linked now; the tag takes its number.
             editor.Surface().Handles.Select(macro.Pin(2));
             EXPECT_TRUE(editor.Command("PopAssociate")->isEnabled());
             Use(editor, "PopAssociate");
             EXPECT_EQ(first->GetNumber(), 3);
           },
           {Choose(path)});
  EXPECT_EQ(first->GetNumber(), 3);
  EXPECT_EQ(second->GetNumber(), -1);
}

// The file the editor is given is refused with the message of its kind, and the outline, its
// pins and their links stay as they were.
TEST_F(TemplateEditor, AFileThatIsNoTemplateChangesNothing) {
  const QString circuit = PathOf(QStringLiteral("circuit.vlp"));
  WriteFileAtomically(ToPath(circuit), WriteCircuit(TMacro(), ""));
  TMacro outline;
  outline.AddPin(std::make_unique<TMacroPin>());
  std::string bytes = WriteTemplate(outline);
  const QString truncated = PathOf(QStringLiteral("truncated.vlp"));
  WriteFileAtomically(ToPath(truncated), bytes.substr(0, bytes.size() - 3));
  bytes[bytes.find("TMacroPin")] = 'X';  // a class no stream knows
  const QString unknown = PathOf(QStringLiteral("unknown.vlp"));
  WriteFileAtomically(ToPath(unknown), bytes);

  InEditor(first,
           [&](TTemplateForm& editor) {
             DrawOutline(editor);
             editor.Surface().Handles.Select(editor.Surface().CurrentMacro->Pin(0));
             Use(editor, "PopAssociate");
           },
           {AnnotationText("In")});
  const struct {
    QString File;
    const char* Message;
  } cases[] = {{circuit, kNotATemplateFileMessage},
               {truncated, kReadErrorMessage},
               {unknown, kReadErrorMessage}};
  for (const auto& c : cases) {
    Surface().SetModified(false);
    bool modified = true;
    InEditor(first,
             [&](TTemplateForm& editor) {
               TMacro& macro = *editor.Surface().CurrentMacro;
               editor.Surface().SetModified(false);
               const TOutlinePicture before = PictureOf(macro);
               ASSERT_EQ(before.Pins.size(), 2u);
               Use(editor, "FileOpen");
               EXPECT_EQ(PictureOf(macro), before);
               EXPECT_EQ(macro.Pin(0)->Brush.Color, TTemplateForm::TagPinColor);
               modified = editor.Surface().Modified;
             },
             {Choose(c.File), Press(QMessageBox::Ok)});
    EXPECT_FALSE(modified);
    EXPECT_FALSE(Surface().Modified);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_TRUE(seen.back().startsWith(QLatin1String(c.Message))) << seen.back().toStdString();
    EXPECT_EQ(first->GetNumber(), 1);
  }
}

// An outline changed and not saved as a template is offered for saving by "New" in the editor,
// until another circuit is made.
TEST_F(TemplateEditor, ANewCircuitForgetsTheOutlineChangesOfTheOldOne) {
  const auto placePin = [&](TTemplateForm& editor) {
    Use(editor, "ToolPin");
    PressAt(editor, {100, 100});
  };
  InEditor(nullptr, placePin);
  InEditor(nullptr, [&](TTemplateForm& editor) { Use(editor, "FileNew"); },
           {Press(QMessageBox::Cancel)});
  EXPECT_EQ(seen.value(1), QStringLiteral("Template has changed, save current drawing?"));
  {
    TModalAnswers answers({Press(QMessageBox::No)});
    Trigger("SpeedNew");  // the circuit's own question
  }
  InEditor(nullptr, [&](TTemplateForm& editor) {
    EXPECT_FALSE(editor.Surface().Modified);
    Use(editor, "FileNew");
  });
}

TEST_F(TemplateEditor, ItsOwnHistoryUndoesDrawingAndLinking) {
  InEditor(nullptr, [&](TTemplateForm& editor) {
    TMacro& macro = *editor.Surface().CurrentMacro;
    const int drawn = macro.Count();  // the outline every circuit starts with
    EXPECT_FALSE(editor.Command("EditUndo")->isEnabled());
    Use(editor, "ToolCircle");
    PressAt(editor, {200, 120});
    Use(editor, "ToolPin");
    PressAt(editor, {100, 100});
    ASSERT_EQ(macro.PinCount(), 1);
    Use(editor, "EditUndo");
    EXPECT_EQ(macro.PinCount(), 0);
    EXPECT_EQ(macro.Count(), drawn + 1);
    Use(editor, "EditUndo");
    EXPECT_EQ(macro.Count(), drawn);
    EXPECT_FALSE(editor.Command("EditUndo")->isEnabled());
    Use(editor, "EditRedo");
    Use(editor, "EditRedo");
    EXPECT_EQ(macro.Count(), drawn + 1);
    ASSERT_EQ(macro.PinCount(), 1);
    EXPECT_EQ(Centre(*macro.Pin(0)), QPoint(100, 100) + Centre(TMacroPin()));
  });
  // The circuit keeps one step for the whole visit, which its own Undo takes back.
  EXPECT_TRUE(Surface().UndoSteps.CanUndo());
  EXPECT_EQ(Surface().UndoSteps.UndoName(), "Edit Template");
}

TEST_F(TemplateEditor, UndoingNewBringsBackThePinsWithTheirLinks) {
  InEditor(first, [&](TTemplateForm& editor) {
    TMacro& macro = *editor.Surface().CurrentMacro;
    Use(editor, "ToolPin");
    PressAt(editor, {100, 100});
    Use(editor, "ToolPin");
    PressAt(editor, {100, 140});
    editor.Surface().Handles.Select(macro.Pin(1));
    Use(editor, "PopAssociate");
    const TOutlinePicture linked = PictureOf(macro);
    editor.Surface().SetModified(false);
    Use(editor, "FileNew");
    EXPECT_EQ(first->GetNumber(), -1);
    Use(editor, "EditUndo");
    EXPECT_EQ(PictureOf(macro), linked);
    EXPECT_EQ(first->GetNumber(), 2);
    EXPECT_EQ(macro.Pin(1)->Brush.Color, TTemplateForm::TagPinColor);
  });
}

// Shown, the outline sits in the middle of the editor with its corner on the grid; closed, it is
// back where it was, and the linked tags are numbered by their pins' places.
TEST_F(TemplateEditor, ClosingPutsTheOutlineBackAndNumbersTheTags) {
  TTagDevice& third = Add<TTagDevice>({100, 300});
  TMacro& root = Surface().Root();
  root.Items->FreeAll();
  auto box = std::make_unique<TPolygon>();
  box->AddPoints({{2003, 1501}, {2063, 1501}, {2063, 1541}, {2003, 1541}});
  box->UpdateVertices();
  root.Add(std::move(box));
  const TPointF centre = root.Item(0)->GetCentre();
  const std::vector<std::pair<TTagDevice*, float>> links = {
      {first, 1511}, {second, 1521}, {&third, 1531}};
  for (const auto& [tag, y] : links) {
    auto pin = std::make_unique<TMacroPin>();
    pin->Move(2003, y);
    pin->UpdateVertices();
    TMacroPin::Link(*tag->LinkPin, *pin);
    root.AddPin(std::move(pin));
  }

  InEditor(nullptr, [&](TTemplateForm& editor) {
    TMacro& macro = *editor.Surface().CurrentMacro;
    const TSize client = editor.View().ClientSize();
    const FloatExtent extent = macro.Item(0)->GetExtent();
    EXPECT_EQ(std::fmod(extent.MinX, 5.0f), 0);
    EXPECT_EQ(std::fmod(extent.MinY, 5.0f), 0);
    EXPECT_NEAR(extent.MinX + 30, client.Width / 2, 5);
    EXPECT_NEAR(extent.MinY + 20, client.Height / 2, 5);
    EXPECT_EQ(macro.Pin(0)->Brush.Color, TTemplateForm::LinkedPinColor);
    // The first pin goes; the others move up.
    editor.Surface().Handles.Select(macro.Pin(0));
    editor.Surface().DeleteSelection();
  });
  EXPECT_EQ(root.Item(0)->GetCentre(), centre);
  EXPECT_EQ(first->GetNumber(), -1);
  EXPECT_EQ(second->GetNumber(), 1);
  EXPECT_EQ(third.GetNumber(), 2);
  EXPECT_EQ(root.Pin(0)->Brush.Color, TTemplateForm::FreePinColor);
}

}  // namespace
}  // namespace velmora::test
