/*
 * Tests a memory device in stepped circuits, through direct calls and through saved files.
 * RamBench wires a RAM to sources and tri-state buffers: its Step sets them and runs the circuit
 * once, and Bus then reads the word off the data pins, so Write and Read work by address as a user
 * of the chip would. Later tests look at the sizes, pins and drawing items directly. The last ones
 * write a circuit to bytes and read it back with the registry from Classes, using TForgedMemory to
 * put chosen fields into the record.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "devices/cMemory.h"
#include "support/CircuitTestSupport.h"

namespace velmora {
namespace {

using namespace test;

const TClassRegistry& Classes() {
  static const TClassRegistry registry = CircuitClassesWith({RegisterMemoryClasses});
  return registry;
}

// A RAM on a bench: sources on its address lines, chip select and read/write line, and on each
// data line a tri-state buffer that puts a source's level on the bus when switched on.
class RamBench {
 public:
  RamBench(int addressLines, int dataLines) {
    // Sized before anything is wired, because the number and places of the pins follow from the
    // line counts.
    ram_ = Place<TMemoryDevice>(*root_, {0, 0});
    ram_->SetSize(true, addressLines, dataLines);
    for (int i = 0; i < addressLines; ++i)
      address_.push_back(Feed(*ram_->Pin(i)));
    for (int j = 0; j < dataLines; ++j) {
      auto* buffer = Place<TTriState>(*root_, {200, 40 * j});
      // Pins are numbered address lines first, then data lines, chip select and read/write. With 4
      // address and 8 data lines the data pins are 4 to 11, chip select is 12 and read/write 13.
      Connect(*root_, *buffer->Pin(1), *ram_->Pin(addressLines + j));
      bus_.push_back({Feed(*buffer->Pin(0)), Feed(*buffer->Pin(2))});
    }
    chipSelect_ = Feed(*ram_->Pin(addressLines + dataLines));
    readWrite_ = Feed(*ram_->Pin(addressLines + dataLines + 1));
  }

  TMacro& Root() { return *root_; }
  TMemoryDevice& Ram() { return *ram_; }

  // One step with the given address, chip select and direction; the buffers drive the word
  // when there is one.
  EvalResult Step(int address, bool read, std::optional<int> word, int chipSelect = 0) {
    SetWord(address_, address);
    chipSelect_->Level = chipSelect;
    readWrite_->Level = read ? 1 : 0;
    for (std::size_t j = 0; j < bus_.size(); ++j) {
      // The first buffer carries the most significant bit. For 0xA7 on eight lines, buffer 0 gets
      // bit 7, a 1, and buffer 1 gets bit 6, a 0.
      const int bit = static_cast<int>(bus_.size() - 1 - j);
      bus_[j].Level->Level = word ? (*word >> bit) & 1 : 0;
      // Without a word the buffers are switched off, which leaves the bus free for the RAM to
      // drive during a read.
      bus_[j].Enable->Level = word ? 1 : 0;
    }
    // Qualified because the member Step hides the free function of that name inside the class.
    return test::Step(*root_);
  }
  void Write(int address, int word) { Step(address, false, word); }
  int Read(int address) {
    Step(address, true, std::nullopt);
    return Bus();
  }
  // The word on the data pins.
  int Bus() const {
    // The first data pin is the most significant, so each further pin doubles the word so far:
    // levels 0, 1, 0, 1 give 0, 1, 2, 5.
    int word = 0;
    for (int j = 0; j < ram_->DataLines(); ++j)
      word = word * 2 + (ram_->Pin(ram_->AddressLines() + j)->Value & 1);
    return word;
  }

 private:
  struct TBusDriver {
    TTestSource* Level;
    TTestSource* Enable;
  };

  TTestSource* Feed(TPin& pin) {
    // The vertical offset grows with the number of inputs at the root, which keeps the sources of
    // neighbouring pins from landing on one spot.
    const TPoint at = CentreOf(pin);
    auto* source = Place<TTestSource>(*root_, {at.X - 100, at.Y + 5 * root_->Inputs->Count()}, 0);
    Connect(*root_, *source->Pin(0), pin);
    return source;
  }
  // Sources in most significant first order.
  static void SetWord(std::vector<TTestSource*>& sources, int word) {
    // Address 5 on four lines sets the levels 0, 1, 0, 1.
    for (std::size_t i = 0; i < sources.size(); ++i)
      sources[i]->Level = (word >> (sources.size() - 1 - i)) & 1;
  }

  // Initialised before the constructor body runs, which already places devices in it. The raw
  // pointers below refer to objects in this circuit and must not outlive it.
  std::unique_ptr<TMacro> root_ = test::Root();
  TMemoryDevice* ram_;
  std::vector<TTestSource*> address_;
  std::vector<TBusDriver> bus_;
  TTestSource* chipSelect_;
  TTestSource* readWrite_;
};

TEST(Memory, RamStoresTheBusWhileWritingAndDrivesItWhileReading) {
  RamBench bench(4, 8);
  bench.Write(5, 0xA7);
  bench.Write(9, 0x3C);
  EXPECT_EQ(bench.Ram().ReadWord(5), 0xA7);
  EXPECT_EQ(bench.Ram().LastAddress(), 9);

  EXPECT_EQ(bench.Read(5), 0xA7);
  EXPECT_EQ(bench.Read(9), 0x3C);
  // Nothing was written at address 2, so the RAM drives the zero it started with.
  EXPECT_EQ(bench.Read(2), 0);
  EXPECT_EQ(bench.Ram().LastAddress(), 2);
  EXPECT_FALSE(bench.Ram().Contention);
}

TEST(Memory, UnconnectedChipSelectAndReadWriteWriteEveryStep) {
  auto root = Root();
  auto* ram = Place<TMemoryDevice>(*root, {0, 0});
  ram->SetSize(true, 4, 4);
  // Starts from a word other than zero, so that the zero found after the step shows that a write
  // took place. Both control pins count as low here, which selects the chip and means write.
  ram->WriteWord(0, 0xF);
  Step(*root);
  EXPECT_EQ(ram->ReadWord(0), 0);  // the unconnected data pins, stored at address 0
}

TEST(Memory, ChipSelectHighLeavesTheDataPinsToOtherDrivers) {
  RamBench bench(4, 4);
  bench.Write(3, 0xF);
  // A read is asked for, but chip select is high. If the RAM still drove its stored 0xF against
  // the 0x5 of the buffers, the step would show contention.
  const EvalResult result = bench.Step(3, true, 0x5, 1);
  EXPECT_FALSE(result.Stops());
  EXPECT_FALSE(bench.Ram().Contention);
  EXPECT_EQ(bench.Bus(), 0x5);
  EXPECT_EQ(bench.Ram().ReadWord(3), 0xF);
}

TEST(Memory, SizesGiveTheWordCountCaptionBodyAndPins) {
  // The word count is 2 to the address lines, shown in K from 1024 on, so 512 stays as it is. In
  // these cases the body is 10 high for each line on its longer side plus 10: 14 and 16 lines give
  // 170.
  struct Case {
    bool ram;
    int addressLines;
    int dataLines;
    int words;
    const char* caption;
    int bodyHeight;
  } cases[] = {
      {true, 14, 16, 16384, "16K x 16", 170}, {true, 9, 8, 512, "512 x 8", 100},
      {true, 10, 8, 1024, "1K x 8", 110},     {true, 8, 8, 256, "256 x 8", 90},
      {false, 4, 1, 16, "16 x 1", 50},
  };
  for (const Case& c : cases) {
    TMemoryDevice memory;
    memory.SetSize(c.ram, c.addressLines, c.dataLines);
    const int a = c.addressLines;
    const int d = c.dataLines;
    EXPECT_EQ(memory.WordCount(), c.words);
    EXPECT_EQ(dynamic_cast<const TGraphicText&>(*memory.Item(1)).Text, c.caption);
    EXPECT_EQ(dynamic_cast<const TGraphicText&>(*memory.Item(2)).Text, c.ram ? "RAM" : "ROM");
    const FloatExtent body = memory.Item(0)->GetExtent();
    EXPECT_EQ(body.MaxY - body.MinY, c.bodyHeight) << c.caption;
    // A ROM has one control pin, a RAM two, as only the RAM needs a read/write line.
    ASSERT_EQ(memory.PinCount(), a + d + (c.ram ? 2 : 1)) << c.caption;
    EXPECT_EQ(memory.Pin(a - 1)->Kind, pkInput);
    EXPECT_EQ(memory.Pin(a)->Kind, pkTriState);
    EXPECT_EQ(memory.Pin(a + d)->Kind, pkInput);
  }
  TMemoryDevice memory;
  memory.SetSize(true, 15, 8);  // out of range: ignored
  EXPECT_EQ(memory.WordCount(), 256);
}

TEST(Memory, DrawingPlacesPinsLeadsAndTextsAroundTheBody) {
  TMemoryDevice ram;  // 8 address and 8 data lines: r is 40
  EXPECT_EQ(ram.Item(0)->GetBounds(), (TRect{-26, -51, 27, 42}));
  EXPECT_EQ(CentreOf(*ram.Pin(0)), (TPoint{-30, -40}));
  EXPECT_EQ(CentreOf(*ram.Pin(7)), (TPoint{-30, 30}));
  EXPECT_EQ(CentreOf(*ram.Pin(8)), (TPoint{30, -40}));
  EXPECT_EQ(CentreOf(*ram.Pin(16)), (TPoint{15, 45}));   // chip select
  EXPECT_EQ(CentreOf(*ram.Pin(17)), (TPoint{-15, 45}));  // read/write

  // Body, caption, RAM, "A7", then each address lead.
  const auto& addressText = dynamic_cast<const TGraphicText&>(*ram.Item(3));
  EXPECT_EQ(addressText.Text, "A7");
  EXPECT_NEAR(addressText.GetCentre().X, -15, 1);
  EXPECT_NEAR(addressText.GetCentre().Y, -42, 1);
  EXPECT_FALSE(addressText.FrameWhenOutline);
  EXPECT_EQ(dynamic_cast<const TPolyline&>(*ram.Item(4)).Vertices.Points(),
            (std::vector<TPoint>{{-30, -40}, {-25, -40}}));
  // The eight address leads take items 4 to 11, which puts the data text at 12.
  EXPECT_EQ(dynamic_cast<const TGraphicText&>(*ram.Item(12)).Text, "D7");

  // The control texts are found from the end, since the number of items before them depends on the
  // line counts.
  const int last = ram.Count() - 1;
  const auto& chipSelect = dynamic_cast<const TGraphicText&>(*ram.Item(last - 3));
  EXPECT_EQ(chipSelect.Text, "cs");
  EXPECT_TRUE(chipSelect.Overbar);
  EXPECT_EQ(dynamic_cast<const TGraphicText&>(*ram.Item(last - 1)).Text, "r /");
  const auto& write = dynamic_cast<const TGraphicText&>(*ram.Item(last));
  EXPECT_EQ(write.Text, "w");
  EXPECT_TRUE(write.Overbar);
  EXPECT_NEAR(write.GetCentre().X, -7, 1);
  EXPECT_NEAR(write.GetCentre().Y, 34, 1);
}

TEST(Memory, ContentsSurviveResetAndSaving) {
  auto root = Root();
  auto* ram = Place<TMemoryDevice>(*root, {50, 50});
  ram->SetSize(true, 4, 16);
  ram->WriteWord(1, 0x12345);  // 16 bits kept
  ram->WriteWord(15, 0xFFFF);
  // Gives the reset something to clear: the pin must fall back to 0 while the words stay.
  ram->Pin(3)->Value = 1;

  root->Reset();
  EXPECT_EQ(ram->ReadWord(1), 0x2345);
  EXPECT_EQ(ram->ReadWord(15), 0xFFFF);
  EXPECT_EQ(ram->Pin(3)->Value, 0);

  auto copy = ReadCircuit(WriteCircuit(*root), Classes());
  auto* loaded = dynamic_cast<TMemoryDevice*>(copy->Devices->Item(0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsRAM());
  EXPECT_EQ(loaded->AddressLines(), 4);
  EXPECT_EQ(loaded->DataLines(), 16);
  EXPECT_EQ(std::vector(loaded->Contents().begin(), loaded->Contents().end()),
            std::vector(ram->Contents().begin(), ram->Contents().end()));
  EXPECT_EQ(loaded->Count(), ram->Count());
  EXPECT_EQ(loaded->GetBounds(), ram->GetBounds());

  loaded->ClearContents();
  EXPECT_EQ(loaded->ReadWord(15), 0);
}

// Writes a memory's record with the given fields over the pins and drawing of a real one.
class TForgedMemory final : public TMemoryDevice {
 public:
  // WordCount is the number the record announces and WordsWritten the number that follow, so a
  // record can promise more than it carries.
  struct TRecord {
    int DataLines;
    int AddressLines;
    bool IsRAM;
    int WordCount;
    int WordsWritten;
  };

  TForgedMemory(const TRecord& record, bool ramPins) : record_(record) {
    // An impossible count is replaced by 8 for building the pins, since SetSize ignores sizes out
    // of range. The record keeps the impossible one.
    SetSize(ramPins, IsAddressLineCount(record.AddressLines) ? record.AddressLines : 8,
            IsDataLineCount(record.DataLines) ? record.DataLines : 8);
  }

  void Write(TSerializeWriter& writer) const override {
    // Calls the write of TDevice, not that of TMemoryDevice, so the genuine memory fields are left
    // out and the forged ones take their place in the same order. Word i holds i, which the
    // accepted case checks at address 255.
    TDevice::Write(writer);
    writer.WriteInt(record_.DataLines);
    writer.WriteInt(record_.AddressLines);
    writer.WriteBool(record_.IsRAM);
    writer.WriteBool(false);
    writer.WriteInt(record_.WordCount);
    for (int i = 0; i < record_.WordsWritten; ++i)
      writer.WriteInt(i);
  }

 private:
  TRecord record_;
};

TEST(Memory, FilesWithImpossibleSizesOrTooFewWordsAreRefused) {
  // The first case proves that a forged record can be read at all, so the refusals come from what
  // the others change. Three address lines come with 8 words, 2 to the 3rd, which leaves the line
  // count as the fault. The last record describes a ROM with 8 + 8 + 1 pins, while the device
  // saved has 18.
  struct Case {
    const char* what;
    TForgedMemory::TRecord record;
    bool ramPins;
    bool accepted;
  } cases[] = {
      {"a sound record", {8, 8, true, 256, 256}, true, true},
      {"15 address lines", {8, 15, true, 1 << 15, 0}, true, false},
      {"3 address lines", {8, 3, true, 8, 8}, true, false},
      {"3 data lines", {3, 8, true, 256, 256}, true, false},
      {"a word count that is not 2 to the address lines", {8, 8, true, 128, 128}, true, false},
      {"more words than the file holds", {8, 14, true, 1 << 14, 10}, true, false},
      {"a ROM record on the pins of a RAM", {8, 8, false, 256, 256}, true, false},
  };
  for (const Case& c : cases) {
    auto root = Root();
    root->AddObject(std::make_unique<TForgedMemory>(c.record, c.ramPins));
    const std::string bytes = WriteCircuit(*root);
    if (c.accepted) {
      auto copy = ReadCircuit(bytes, Classes());
      EXPECT_EQ(static_cast<TMemoryDevice*>(copy->Devices->Item(0))->ReadWord(255), 255);
    } else {
      EXPECT_THROW(ReadCircuit(bytes, Classes()), EReadError) << c.what;
    }
  }
}

}  // namespace
}  // namespace velmora
