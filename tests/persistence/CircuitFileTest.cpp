#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "persistence/cCircuitFile.h"
#include "persistence/cFileIO.h"
#include "support/CircuitTestSupport.h"

namespace velmora {
namespace {

using test::Connect;
using test::Root;

// A small circuit of classes every reader knows: two plain devices wired through a joint to a
// closed sub-macro with one tag.
std::unique_ptr<TMacro> Sample() {
  auto root = Root();
  auto* a = static_cast<TDevice*>(root->AddObject(std::make_unique<TDevice>()));
  a->AddPin(pkOutput, {-80, 0});
  auto* b = static_cast<TTextDevice*>(root->AddObject(std::make_unique<TTextDevice>()));
  b->AddPin(pkInput, {80, 0});
  b->SetLabelText("in");
  TSolder* joint = test::Joint(*root, {0, 50});
  test::TSubMacro sub = test::AddSubMacro(*root, {0, 200}, {TTagDevice::tdInput});
  Connect(*root, *a->Pin(0), *joint);
  Connect(*root, *joint, *b->Pin(0));
  Connect(*root, *joint, *sub.Outline[0]);
  root->Datasheet = "adder.pdf";
  root->HelpTopic = "1200";
  return root;
}

// The macro's record alone, as it follows the front matter of every version.
std::string MacroRecord(const TMacro& macro) {
  std::string bytes = test::WriteCircuit(macro);
  return bytes.substr(5);  // past the five header bytes
}

std::string Header(int version) {
  std::string bytes;
  TSerializeWriter writer(bytes, kCircuitFileType, version);
  writer.WriteHeader();
  return bytes;
}

TEST(CircuitFile, PresentVersionRoundTripsWithItsDescriptors) {
  auto root = Sample();
  const std::string bytes = WriteCircuit(*root, "Half adder");
  EXPECT_EQ(bytes.substr(0, 6), std::string("\x04\xDD\xC4\x22\x00\x01", 6));

  TCircuitFile file = ReadCircuit(bytes);
  EXPECT_EQ(file.Summary.Version, 34);
  EXPECT_EQ(file.Summary.DisplayName, "Half adder");
  EXPECT_EQ(file.Summary.Datasheet, "adder.pdf");
  EXPECT_EQ(file.Summary.Topic, "1200");
  EXPECT_EQ(file.Macro->Datasheet, "adder.pdf");
  EXPECT_EQ(file.Macro->HelpTopic, "1200");  // kept through the descriptor
  EXPECT_EQ(file.Macro->Wires->Count(), 3);
  EXPECT_EQ(WriteCircuit(*file.Macro, "Half adder"), bytes);

  TCircuitSummary summary = ReadCircuitSummary(bytes);
  EXPECT_EQ(summary.DisplayName, "Half adder");
  EXPECT_EQ(summary.Topic, "1200");
}

// The shipped examples hold every kind of record the editor writes: read and written again, each
// must come out byte for byte as it is, object numbers and shape points included.
TEST(CircuitFile, ExampleFilesAreWrittenBackByteForByte) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VELMORA_SOURCE_DIR "/examples")) {
    if (entry.path().extension() != ".vlx") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = ReadFileBytes(entry.path());
    TCircuitFile file = ReadCircuit(bytes);
    EXPECT_EQ(WriteCircuit(*file.Macro, file.Summary.DisplayName), bytes);
    ++files;
  }
  EXPECT_GE(files, 7);
}

TEST(CircuitFile, OlderVersionsLoad) {
  auto root = Sample();
  const std::string record = MacroRecord(*root);

  TCircuitFile v20 = ReadCircuit(Header(20) + record);
  EXPECT_EQ(v20.Summary.DisplayName, "");
  EXPECT_EQ(v20.Macro->HelpTopic, "0");  // the record's own topic field
  EXPECT_EQ(v20.Macro->Solders->Count(), 1);

  std::string front;
  TSerializeWriter writer(front, 0, 0);
  writer.WriteBool(true);
  writer.WriteStr("Counter");
  writer.WriteStr("counter.htm");
  writer.WriteInt(7);
  TCircuitFile v30 = ReadCircuit(Header(30) + front + record);
  EXPECT_EQ(v30.Summary.DisplayName, "Counter");
  EXPECT_EQ(v30.Summary.Datasheet, "counter.htm");
  EXPECT_EQ(v30.Macro->HelpTopic, "7");

  TCircuitFile v25 = ReadCircuit(Header(25) + record);
  EXPECT_EQ(v25.Macro->Devices->Count(), 3);
}

TEST(CircuitFile, ALaterVersionIsRefusedBeforeAnythingElseIsRead) {
  const std::string bytes = Header(35) + "\xFF\xFF not a descriptor table";
  try {
    ReadCircuit(bytes);
    FAIL() << "version 35 was read";
  } catch (const ELaterVersion& e) {
    EXPECT_EQ(e.Version, 35);
    EXPECT_STREQ(e.what(), kLaterVersionMessage);
  }
  EXPECT_THROW(ReadCircuitSummary(bytes), ELaterVersion);
  EXPECT_EQ(ReadCircuitVersion(bytes), 35);
}

// The header alone tells the version, also of a file cut short inside its descriptor table.
TEST(CircuitFile, TheVersionIsReadFromTheHeaderAlone) {
  auto root = Sample();
  const std::string cut = WriteCircuit(*root, std::string(100, 'N')).substr(0, 40);
  EXPECT_THROW(ReadCircuitSummary(cut), EReadError);
  EXPECT_EQ(ReadCircuitVersion(cut), 34);
  EXPECT_EQ(ReadCircuitVersion(Header(20)), 20);
  EXPECT_THROW(ReadCircuitVersion(WriteTemplate(*root)), EInvalidFileType);
  EXPECT_THROW(ReadCircuitVersion(cut.substr(0, 2)), EReadError);
}

TEST(CircuitFile, CircuitAndTemplateReadersRefuseEachOthersFiles) {
  auto root = Sample();
  EXPECT_THROW(ReadCircuit(WriteTemplate(*root)), EInvalidFileType);
  EXPECT_THROW(ReadTemplate(WriteCircuit(*root, "")), EInvalidFileType);
  EXPECT_THROW(ReadCircuit(WriteCircuit(*root, "").substr(0, 40)), EReadError);
}

TEST(CircuitFile, TemplatesCarryTheOutlineAndUnlinkedPins) {
  auto root = Sample();
  auto* sub = static_cast<TMacro*>(root->Devices->Item(2));
  const TPointF pinCentre = sub->Pin(0)->GetCentre();
  TTemplate outline = ReadTemplate(WriteTemplate(*sub));
  ASSERT_EQ(outline.Outline->Count(), sub->Count());
  ASSERT_EQ(outline.Pins->Count(), 1);
  auto* pin = static_cast<TMacroPin*>(outline.Pins->Item(0));
  EXPECT_EQ(pin->GetCentre(), pinCentre);
  EXPECT_EQ(pin->Kind, pkPassive);
  EXPECT_EQ(pin->Partner, nullptr);

  auto* tag = static_cast<TTagDevice*>(sub->Tags->Item(0));
  ApplyTemplate(*sub, std::move(outline));
  EXPECT_EQ(sub->Pin(0), pin);
  EXPECT_EQ(tag->LinkPin->Partner, nullptr);  // the old pin went with its link
}

// A wire drawn across a macro's outline, between a pin of the root and a pin of a device inside,
// is refused by the level that holds the wire and by the level that holds a pin of it; the root
// is checked first.
TEST(CircuitFile, WiresAcrossALevelAreRefused) {
  const struct {
    bool WireInside;
    const char* Error;
  } cases[] = {
      {false, "a wire ends outside its macro level"},
      {true, "a pin or joint holds a wire of another level"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.Error);
    auto root = Root();
    auto* outer = static_cast<TDevice*>(root->AddObject(std::make_unique<TDevice>()));
    outer->AddPin(pkOutput, {-80, 0});
    test::TSubMacro sub = test::AddSubMacro(*root, {0, 200}, {TTagDevice::tdInput});
    auto* inner = static_cast<TDevice*>(sub.Macro->AddObject(std::make_unique<TDevice>()));
    inner->AddPin(pkInput, {80, 0});
    TWire* wire = Connect(each.WireInside ? *sub.Macro : *root, *outer->Pin(0), *inner->Pin(0));
    const std::string bytes = WriteCircuit(*root, "crossing");
    // Cut again before the levels are destroyed one after the other.
    wire->DetachEnd(inner->Pin(0));
    inner->Pin(0)->DetachWire(wire);
    wire->DetachEnd(outer->Pin(0));
    outer->Pin(0)->DetachWire(wire);
    try {
      ReadCircuit(bytes);
      ADD_FAILURE() << "the file was read";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), each.Error);
    }
  }
}

TEST(CircuitFile, TemplatePinsWithLinksOrAKindAreRefused) {
  // A template as the writer makes it, but with pins that only a circuit can have.
  auto templateWith = [](const std::function<void(TMacroPin&, TMacroPin&)>& spoil) {
    TGraphicList outline;
    TGraphicList pins;
    auto first = std::make_unique<TMacroPin>();
    auto second = std::make_unique<TMacroPin>();
    TMacroPin* a = first.get();
    TMacroPin* b = second.get();
    pins.Add(std::move(first));
    pins.Add(std::move(second));
    spoil(*a, *b);
    std::string bytes;
    TSerializeWriter writer(bytes, kTemplateFileType, kTemplateFileVersion);
    writer.WriteHeader();
    writer.WriteObject(outline.Items.get());
    writer.WriteObject(&pins);
    a->Unlink();
    a->Wire = nullptr;
    return bytes;
  };
  EXPECT_NO_THROW(ReadTemplate(templateWith([](TMacroPin&, TMacroPin&) {})));
  EXPECT_THROW(
      ReadTemplate(templateWith([](TMacroPin& a, TMacroPin& b) { TMacroPin::Link(a, b); })),
      EReadError);
  EXPECT_THROW(ReadTemplate(templateWith([](TMacroPin& a, TMacroPin&) { a.Kind = pkOutput; })),
               EReadError);
  EXPECT_THROW(ReadTemplate(templateWith([](TMacroPin& a, TMacroPin&) { a.Kind = 7; })),
               EReadError);
  TWire wire;
  EXPECT_THROW(ReadTemplate(templateWith([&wire](TMacroPin& a, TMacroPin&) {
                 a.Wire = &wire;
                 wire.EndA = &a;
               })),
               EReadError);
  wire.EndA = nullptr;
}

TEST(CircuitFile, AnyPenWidthIsKeptAndMeasuredWithoutOverflow) {
  for (int width : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), -1, 0}) {
    auto root = Sample();
    auto* wire = static_cast<TWire*>(root->Wires->Item(0));
    wire->Pen.Width = width;
    const TPoint first = wire->FirstVertex();
    wire->SetPoint(0, {first.X + 3, first.Y + 3});  // off its pin: the end must follow
    TCircuitFile copy = ReadCircuit(WriteCircuit(*root, ""));
    auto* read = static_cast<TWire*>(copy.Macro->Wires->Item(0));
    EXPECT_EQ(read->Pen.Width, width);
    EXPECT_TRUE(copy.Macro->UpdateWireEnds());
    const TRect bounds = copy.Macro->GetBounds();
    EXPECT_LE(bounds.Left, bounds.Right);
  }
}

TEST(CircuitFile, AShownLevelIsWrittenAndCopiedWithoutItsParent) {
  // The sub-macro's outline pin is wired in the root; writing the sub-macro alone reaches that
  // wire and its other end, which the copy leaves behind.
  auto root = Sample();
  auto* sub = static_cast<TMacro*>(root->Devices->Item(2));
  ASSERT_TRUE(sub->Pin(0)->HasWire());

  TCircuitFile saved = ReadCircuit(WriteCircuit(*sub, "inner"));
  EXPECT_FALSE(saved.Macro->Pin(0)->HasWire());
  EXPECT_EQ(saved.Macro->Tags->Count(), 1);

  auto copy = DeepCopy(*sub);
  EXPECT_FALSE(copy->Pin(0)->HasWire());
  auto* tag = static_cast<TTagDevice*>(copy->Tags->Item(0));
  EXPECT_EQ(tag->LinkPin->Partner, copy->Pin(0));
  EXPECT_TRUE(sub->Pin(0)->HasWire());  // the original is untouched
}

TEST(CircuitFile, InsertedMacrosLandHalfTheirSizeUpAndLeftOfTheDropOnTheGrid) {
  TMacro macro;  // outline (-20, -10) to (20, 10): 40 by 20
  macro.Current = true;
  auto snapToTens = [](TPoint p) { return TPoint{(p.X + 5) / 10 * 10, (p.Y + 5) / 10 * 10}; };
  PlaceInsertedMacro(macro, {103, 57}, snapToTens);
  EXPECT_TRUE(macro.Closed);
  EXPECT_TRUE(macro.Embedded);
  EXPECT_FALSE(macro.Current);
  const FloatExtent extent = macro.GetExtent();
  EXPECT_FLOAT_EQ(extent.MinX, 80);  // 103 - 20 = 83, snapped to 80
  EXPECT_FLOAT_EQ(extent.MinY, 50);  // 57 - 10 = 47, snapped to 50
  EXPECT_FLOAT_EQ(extent.MaxX, 120);
}

}  // namespace
}  // namespace velmora
