// Pictures of the examples as PNG, SVG and PDF: sizes, contents, and velmora-cli export.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "circuit/cMacro.h"
#include "persistence/cCircuitFile.h"
#include "persistence/cFileIO.h"
#include "platform/cPictureExport.h"
#include "support/PdfInfo.h"
#include "support/RecordingCanvas.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class PictureExportTest : public ::testing::Test {
 protected:
  fs::path Folder = fs::temp_directory_path() / ("velmora-picture-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(Folder); }
  void TearDown() override { fs::remove_all(Folder); }

  static std::vector<fs::path> Examples() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(VELMORA_SOURCE_DIR) / "examples")) {
      if (entry.path().extension() == ".vlx") files.push_back(entry.path());
    }
    EXPECT_GE(files.size(), 5u);
    return files;
  }
};

TCircuitFile Load(const fs::path& path) {
  return ReadCircuit(ReadFileBytes(path));
}

// The picture's size: the drawing's extent and 20 units of margin on each side, scaled.
QSize ExpectedSize(const TMacro& level, double scale) {
  const TRect bounds = level.GetBounds();
  return {qRound((bounds.Width() + 40) * scale), qRound((bounds.Height() + 40) * scale)};
}

// How many elements of each name the SVG holds; fails the test when it is not well-formed XML.
std::map<std::string, int> SvgElements(const fs::path& path) {
  QFile file(QString::fromStdString(path.string()));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  std::map<std::string, int> counts;
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement)
      ++counts[xml.name().toString().toStdString()];
  }
  EXPECT_FALSE(xml.hasError()) << path << ": " << xml.errorString().toStdString();
  return counts;
}

// How many texts with something in them the level paints.
int PaintedTexts(const TMacro& level) {
  test::TRecordingCanvas recording;
  level.Paint(recording);
  int texts = 0;
  for (const char* op : {"TextOut", "TextRect"}) {
    for (const test::TCanvasCall& call : recording.CallsOf(op))
      texts += call.Text.empty() ? 0 : 1;
  }
  return texts;
}

TEST_F(PictureExportTest, PngIsTheExtentWithAMarginAtEachScale) {
  for (const fs::path& example : Examples()) {
    const TCircuitFile circuit = Load(example);
    for (const double scale : {1.0, 2.0}) {
      const fs::path out = Folder / (example.stem().string() + ".png");
      ExportPicture(*circuit.Macro, out, scale);
      const QImage image(QString::fromStdString(out.string()));
      ASSERT_FALSE(image.isNull()) << out;
      EXPECT_EQ(image.size(), ExpectedSize(*circuit.Macro, scale)) << example;
      // The margin is blank and the drawing is not.
      EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
      bool drawn = false;
      for (int y = 0; y < image.height() && !drawn; ++y) {
        for (int x = 0; x < image.width() && !drawn; ++x)
          drawn = image.pixel(x, y) != qRgb(255, 255, 255);
      }
      EXPECT_TRUE(drawn) << example;
    }
  }
}

// Every shape and text the level paints becomes one SVG element: a vector picture of the
// circuit, not an image of it.
TEST_F(PictureExportTest, SvgHoldsEveryShapeAndTextThatIsPainted) {
  for (const fs::path& example : Examples()) {
    const TCircuitFile circuit = Load(example);
    test::TRecordingCanvas recording;
    circuit.Macro->Paint(recording);
    const int texts = PaintedTexts(*circuit.Macro);
    const fs::path out = Folder / (example.stem().string() + ".svg");
    ExportPicture(*circuit.Macro, out);
    std::map<std::string, int> elements = SvgElements(out);
    EXPECT_EQ(elements["text"], texts) << example;
    EXPECT_EQ(elements["image"], 0) << example;
    const int shapes = elements["path"] + elements["polyline"] + elements["polygon"] +
                       elements["rect"] + elements["ellipse"] + elements["circle"] +
                       elements["line"];
    EXPECT_GE(shapes,
              int(recording.CallsOf("Polygon").size() + recording.CallsOf("Ellipse").size()))
        << example;
  }
}

TEST_F(PictureExportTest, PdfIsOnePageThatPdftoppmRenders) {
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftoppm";
  const fs::path example = fs::path(VELMORA_SOURCE_DIR) / "examples" / "full-adder.vlx";
  const TCircuitFile circuit = Load(example);
  const fs::path pdf = Folder / "full-adder.pdf";
  ExportPicture(*circuit.Macro, pdf);
  const std::string command =
      "pdftoppm -r 72 -png '" + pdf.string() + "' '" + (Folder / "page").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(fs::exists(Folder / "page-1.png"));
  EXPECT_FALSE(fs::exists(Folder / "page-2.png"));
  const QImage page(QString::fromStdString((Folder / "page-1.png").string()));
  // One point per drawing unit: the page is the picture's size, give or take rounding.
  const QSize expected = ExpectedSize(*circuit.Macro, 1.0);
  EXPECT_NEAR(page.width(), expected.width(), 2);
  EXPECT_NEAR(page.height(), expected.height(), 2);
}

// SOURCE_DATE_EPOCH set for the life of the guard, unset after it.
struct TSourceDateEpoch {
  explicit TSourceDateEpoch(const char* seconds) { ::setenv("SOURCE_DATE_EPOCH", seconds, 1); }
  ~TSourceDateEpoch() { ::unsetenv("SOURCE_DATE_EPOCH"); }
};

// With SOURCE_DATE_EPOCH set, a PDF is dated by it, not by the clock: two exports a second
// apart are the same bytes. The circuit's name is the title, or the file's stem without one.
TEST_F(PictureExportTest, PdfIsDatedBySourceDateEpochAndTitledWithTheCircuit) {
  if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdfinfo";
  const TCircuitFile circuit = Load(fs::path(VELMORA_SOURCE_DIR) / "examples" / "full-adder.vlx");
  const TSourceDateEpoch epoch("1700000000");
  ExportPicture(*circuit.Macro, Folder / "first.pdf", 1.0, "Full Adder \xc3\xa4");
  ::sleep(1);
  ExportPicture(*circuit.Macro, Folder / "second.pdf", 1.0, "Full Adder \xc3\xa4");
  EXPECT_EQ(ReadFileBytes(Folder / "first.pdf"), ReadFileBytes(Folder / "second.pdf"));
  std::map<std::string, std::string> info = test::PdfInfo(Folder / "first.pdf");
  EXPECT_EQ(info["CreationDate"], "2023-11-14T22:13:20Z");
  EXPECT_EQ(info["Title"], "Full Adder \xc3\xa4");
  EXPECT_EQ(info["Pages"], "1");

  ExportPicture(*circuit.Macro, Folder / "adder.pdf");
  EXPECT_EQ(test::PdfInfo(Folder / "adder.pdf")["Title"], "adder");
}

TEST_F(PictureExportTest, SourceDateEpochThatIsNoDateIsRefused) {
  const TCircuitFile circuit = Load(fs::path(VELMORA_SOURCE_DIR) / "examples" / "half-adder.vlx");
  for (const char* seconds : {"yesterday", "-5", "12x", "253402300800"}) {
    const TSourceDateEpoch epoch(seconds);
    EXPECT_THROW(ExportPicture(*circuit.Macro, Folder / "adder.pdf"), EFileError) << seconds;
    EXPECT_FALSE(fs::exists(Folder / "adder.pdf")) << seconds;
  }
  const TSourceDateEpoch empty("");
  ExportPicture(*circuit.Macro, Folder / "adder.pdf");
  EXPECT_TRUE(fs::exists(Folder / "adder.pdf"));
}

// The SVG's size is in pixels, the PNG's at the same scale, so that both show the same size.
TEST_F(PictureExportTest, SvgIsThePngsSizeInPixels) {
  const TCircuitFile circuit = Load(fs::path(VELMORA_SOURCE_DIR) / "examples" / "ripple-adder.vlx");
  for (const double scale : {1.0, 2.0}) {
    ExportPicture(*circuit.Macro, Folder / "adder.png", scale);
    ExportPicture(*circuit.Macro, Folder / "adder.svg", scale);
    const QSize png = QImage(QString::fromStdString((Folder / "adder.png").string())).size();
    QFile file(QString::fromStdString((Folder / "adder.svg").string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.attributes().value(QStringLiteral("width")).toString(),
              QString::number(png.width()));
    EXPECT_EQ(xml.attributes().value(QStringLiteral("height")).toString(),
              QString::number(png.height()));
    EXPECT_EQ(QSvgRenderer(file.fileName()).defaultSize(), png) << scale;
  }
}

TEST_F(PictureExportTest, RefusedPicturesLeaveNoFile) {
  const TCircuitFile circuit = Load(fs::path(VELMORA_SOURCE_DIR) / "examples" / "half-adder.vlx");
  EXPECT_THROW(ExportPicture(*circuit.Macro, Folder / "adder.bmp"), EPictureFormat);
  EXPECT_FALSE(fs::exists(Folder / "adder.bmp"));
  // An empty level is a blank margin; a scale no image can hold is refused before drawing.
  const TMacro empty;
  ExportPicture(empty, Folder / "empty.png");
  EXPECT_EQ(QImage(QString::fromStdString((Folder / "empty.png").string())).size(),
            ExpectedSize(empty, 1.0));
  EXPECT_THROW(ExportPicture(*circuit.Macro, Folder / "huge.png", 16000), EFileError);
  EXPECT_FALSE(fs::exists(Folder / "huge.png"));
  EXPECT_THROW(ExportPicture(*circuit.Macro, Folder / "missing" / "adder.png"), EFileError);
}

// The command line draws without a display, on the offscreen platform it starts itself.
TEST_F(PictureExportTest, CommandLineExportsWithoutADisplay) {
  const fs::path example = fs::path(VELMORA_SOURCE_DIR) / "examples" / "ripple-adder.vlx";
  const fs::path out = Folder / "ripple.png";
  // Nor does Qt's notice of a session without a runtime folder reach the terminal.
  const fs::path errors = Folder / "errors.txt";
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR '" +
      std::string(VELMORA_CLI) + "' export '" + example.string() + "' '" + out.string() +
      "' --scale 2 2>'" + errors.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadFileBytes(errors), "");
  const QImage image(QString::fromStdString(out.string()));
  EXPECT_EQ(image.size(), ExpectedSize(*Load(example).Macro, 2.0));

  // A PDF is titled with the circuit's name, whatever the picture's file is called.
  if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdfinfo";
  const fs::path pdf = Folder / "picture.pdf";
  const std::string pdfCommand = "'" + std::string(VELMORA_CLI) + "' export '" + example.string() +
                                 "' '" + pdf.string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(pdfCommand.c_str()), 0);
  EXPECT_EQ(test::PdfInfo(pdf)["Title"], "ripple-adder");
}

// Every example through the command line: the PNG is the extent with its margin, the SVG is
// well-formed with a text element for every text painted, and the PDF is one page.
TEST_F(PictureExportTest, CommandLineExportsEveryExampleInEachKind) {
  const bool renderPdf = std::system("command -v pdftoppm >/dev/null 2>&1") == 0;
  for (const fs::path& example : Examples()) {
    const std::string stem = example.stem().string();
    for (const char* extension : {".png", ".svg", ".pdf"}) {
      const fs::path out = Folder / (stem + extension);
      const std::string command = "'" + std::string(VELMORA_CLI) + "' export '" + example.string() +
                                  "' '" + out.string() + "' 2>/dev/null";
      ASSERT_EQ(std::system(command.c_str()), 0) << out;
    }
    const TCircuitFile circuit = Load(example);
    EXPECT_EQ(QImage(QString::fromStdString((Folder / (stem + ".png")).string())).size(),
              ExpectedSize(*circuit.Macro, 1.0))
        << example;
    EXPECT_EQ(SvgElements(Folder / (stem + ".svg"))["text"], PaintedTexts(*circuit.Macro))
        << example;
    if (!renderPdf) continue;
    const std::string render = "pdftoppm -r 18 -png '" + (Folder / (stem + ".pdf")).string() +
                               "' '" + (Folder / stem).string() + "'";
    ASSERT_EQ(std::system(render.c_str()), 0) << example;
    EXPECT_TRUE(fs::exists(Folder / (stem + "-1.png"))) << example;
    EXPECT_FALSE(fs::exists(Folder / (stem + "-2.png"))) << example;
  }
}

}  // namespace
}  // namespace velmora
