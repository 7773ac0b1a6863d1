/*
 * Builds and runs a RAM or ROM whose pins, drawing and contents all follow from its line counts.
 * SetSize takes the counts, and Build adds the pins in the order that PinKinds repeats: address,
 * data, chip select and, for a RAM, read/write. Calculate turns the address pins into an index
 * into contents_, then drives that word onto the data pins or stores what they carry. The contents
 * are saved with the device, the last address with the run state.
 */
#include "devices/cMemory.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "devices/cDeviceShapes.h"

namespace velmora {

namespace {

void AddText(TDevice& device, std::string text, TPoint centre, bool overbar = false) {
  auto label = std::make_unique<TGraphicText>();
  label->FrameWhenOutline = false;
  label->SetText(std::move(text));
  label->Move(static_cast<float>(centre.X), static_cast<float>(centre.Y));
  label->Overbar = overbar;
  device.Add(std::move(label));
}

// A lead between whole-unit points.
void AddLeadAt(TDevice& device, TPoint from, TPoint to) {
  AddLine(device, {{float(from.X), float(from.Y)}, {float(to.X), float(to.Y)}});
}

}  // namespace

TMemoryDevice::TMemoryDevice() {
  HelpTopic = "MemoryOverview.htm";
  Sizable = false;
  Rotatable = false;
  StoreDrawing = true;  // the drawing depends on the size
  SetSize(true, 8, 8);
}

std::string TMemoryDevice::SizeCaption(std::int32_t addressLines, std::int32_t dataLines) {
  const int words = 1 << addressLines;
  // Nine address lines and eight data lines give "512 x 8"; ten address lines make 1024 words,
  // shown as "1K x 8".
  const std::string count =
      words <= 512 ? std::to_string(words) + " " : std::to_string(words / 1024) + "K ";
  return count + "x " + std::to_string(dataLines);
}

void TMemoryDevice::SetSize(bool isRAM, std::int32_t addressLines, std::int32_t dataLines) {
  // A refused size leaves the device as it was; an accepted one, even the present size, rebuilds
  // the drawing and zeroes the contents.
  if (!IsAddressLineCount(addressLines) || !IsDataLineCount(dataLines)) return;
  isRAM_ = isRAM;
  addressLines_ = addressLines;
  dataLines_ = dataLines;
  Clear();
  Build();
  contents_.assign(std::size_t{1} << addressLines, 0);
  lastAddress_ = 0;
}

void TMemoryDevice::Build() {
  // Half the height, at ten units a line on the longer side: 8 address and 16 data lines give r =
  // 80, a body from -90 to 80 and data pins from -80 to 70.
  const int r = 10 * std::max(addressLines_, dataLines_) / 2;
  AddPolygon(*this, {{-25, float(-r - 10)}, {25, float(-r - 10)}, {25, float(r)}, {-25, float(r)}});
  AddText(*this, SizeCaption(addressLines_, dataLines_), {0, -10});
  AddText(*this, isRAM_ ? "RAM" : "ROM", {0, 2});

  AddText(*this, "A" + std::to_string(addressLines_ - 1), {-15, -r - 2});
  for (int i = 0; i < addressLines_; ++i) {
    const int y = -r + 10 * i;
    AddPin(pkInput, {-30, y});
    AddLeadAt(*this, {-30, y}, {-25, y});
  }
  AddText(*this, "D" + std::to_string(dataLines_ - 1), {16, -r - 2});
  for (int j = 0; j < dataLines_; ++j) {
    const int y = -r + 10 * j;
    AddPin(pkTriState, {30, y});
    AddLeadAt(*this, {30, y}, {25, y});
  }

  AddPin(pkInput, {15, r + 5});
  AddLeadAt(*this, {15, r + 5}, {15, r});
  AddText(*this, "cs", {16, r - 6}, true);
  if (isRAM_) {
    // Read/write comes last, so a ROM, which lacks it, has its other pins in the same order.
    AddPin(pkInput, {-15, r + 5});
    AddLeadAt(*this, {-15, r + 5}, {-15, r});
    AddText(*this, "r /", {-17, r - 6});
    AddText(*this, "w", {-7, r - 6}, true);
  }
  UpdateVertices();
}

std::vector<std::int32_t> TMemoryDevice::PinKinds() const {
  // Must match the order in Build, since Read holds a stored device's pins against this list.
  std::vector<std::int32_t> kinds(static_cast<std::size_t>(addressLines_), pkInput);
  kinds.insert(kinds.end(), static_cast<std::size_t>(dataLines_), pkTriState);
  kinds.push_back(pkInput);  // chip select
  if (isRAM_) kinds.push_back(pkInput);
  return kinds;
}

std::uint16_t TMemoryDevice::ReadWord(int address) const {
  return contents_.at(static_cast<std::size_t>(address));
}

void TMemoryDevice::WriteWord(int address, std::uint32_t value) {
  // An address outside the contents makes at() throw std::out_of_range. The value keeps its low 16
  // bits, even with fewer data lines.
  contents_.at(static_cast<std::size_t>(address)) = static_cast<std::uint16_t>(value);
}

void TMemoryDevice::ClearContents() {
  std::fill(contents_.begin(), contents_.end(), 0);
}

void TMemoryDevice::Write(TSerializeWriter& writer) const {
  TDevice::Write(writer);
  writer.WriteInt(dataLines_);
  writer.WriteInt(addressLines_);
  writer.WriteBool(isRAM_);
  writer.WriteBool(false);  // reserved
  writer.WriteInt(WordCount());
  for (std::uint16_t word : contents_)
    writer.WriteInt(word);
}

void TMemoryDevice::Read(TSerializeReader& reader) {
  TDevice::Read(reader);
  dataLines_ = reader.ReadInt();
  addressLines_ = reader.ReadInt();
  isRAM_ = reader.ReadBool();
  reader.ReadBool();  // reserved
  const std::int32_t wordCount = reader.ReadInt();
  // Both counts are checked before they serve as a shift, an allocation size and the lengths in
  // PinKinds.
  if (!IsDataLineCount(dataLines_)) throw EReadError("a memory needs 1, 2, 4, 8 or 16 data lines");
  if (!IsAddressLineCount(addressLines_)) throw EReadError("a memory needs 4 to 14 address lines");
  // Every address the pins can form must be inside the contents.
  if (wordCount != 1 << addressLines_) {
    throw EReadError("a memory's word count does not match its address lines");
  }
  reader.RequireAvailable(static_cast<std::size_t>(wordCount), 2);
  contents_.assign(static_cast<std::size_t>(wordCount), 0);
  for (std::uint16_t& word : contents_)
    word = static_cast<std::uint16_t>(reader.ReadInt());
  lastAddress_ = 0;
  RequirePinKinds(PinKinds());
}

void TMemoryDevice::WriteRunState(TSerializeWriter& writer) const {
  TDevice::WriteRunState(writer);
  writer.WriteInt(lastAddress_);
}

void TMemoryDevice::ReadRunState(TSerializeReader& reader) {
  TDevice::ReadRunState(reader);
  const std::int32_t address = reader.ReadInt();
  // Checked before it is stored, so a failed read leaves the old lastAddress_ in place.
  if (address < 0 || address >= WordCount())
    throw EReadError("a memory's last address is outside it");
  lastAddress_ = address;
}

int TMemoryDevice::DecodeAddress() const {
  // The first pin carries the highest bit: levels 1, 0, 1, 1 on four lines build up 1, 2, 5, 11.
  // The result stays below the word count, so Calculate can index contents_ without a check.
  int address = 0;
  for (int i = 0; i < addressLines_; ++i)
    address = address * 2 + (Pin(i)->Value & 1);
  return address;
}

std::uint16_t TMemoryDevice::DecodeData() const {
  // Four data lines reading 0, 1, 1, 0 from the highest bit down give 6; bits above dataLines_
  // stay 0.
  unsigned word = 0;
  for (int bit = dataLines_ - 1; bit >= 0; --bit)
    word = word * 2 + static_cast<unsigned>(Pin(DataPin(bit))->Value & 1);
  return static_cast<std::uint16_t>(word);
}

void TMemoryDevice::DriveWord(std::uint16_t word, EvalResult& result) {
  bool gaveWay = false;
  bool moved = false;
  for (int bit = 0; bit < dataLines_; ++bit) {
    TPin* pin = Pin(DataPin(bit));
    if (pin->Driver != nullptr && pin->Driver != this) {
      // Another device drove this line in this step: leave it to them for this pass and ask for
      // another. Whether the two fight is judged when the loop has ended.
      gaveWay = true;
      result.Source = this;
      continue;
    }
    // SetValue stands first so that it runs for this line even when an earlier one has already
    // moved; the other way round, || would skip it.
    moved = pin->SetValue(this, (word >> bit) & 1) || moved;
  }
  result.Changed = gaveWay || moved;
  result.Yielded = gaveWay && !moved;
}

void TMemoryDevice::Calculate(EvalResult& result) {
  result.Clear();
  const bool selected = (Pin(ChipSelectPin())->Value & 1) == 0;
  // A ROM has no read/write pin, so isRAM_ must be tested before that pin is looked up.
  const bool reading = !isRAM_ || (Pin(ReadWritePin())->Value & 1) != 0;
  // Done before the early return, so the data pins are disabled when the chip is not selected as
  // well as while a RAM is written.
  for (int bit = 0; bit < dataLines_; ++bit)
    Pin(DataPin(bit))->Enabled = selected && reading;
  if (!selected) return;
  lastAddress_ = DecodeAddress();
  auto& word = contents_[static_cast<std::size_t>(lastAddress_)];
  if (reading) {
    DriveWord(word, result);
  } else {
    // A write drives no pin, so the result stays cleared.
    word = DecodeData();
  }
}

void RegisterMemoryClasses(TClassRegistry& registry) {
  registry.Register<TMemoryDevice>();
}

}  // namespace velmora
