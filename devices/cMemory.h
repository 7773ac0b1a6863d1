#pragma once

// cMemory.h: TMemoryDevice, RAM and ROM.
// A RAM or ROM chip of 4 to 14 address lines and 1 to 16 data lines, with an active-low chip
// select and, for RAM, a read/write line. Its contents are saved with the circuit.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "circuit/cDevice.h"

namespace velmora {

class TMemoryDevice : public TDevice {
 public:
  static constexpr const char* StaticClassName = "TMemoryDevice";
  static constexpr int MinAddressLines = 4;
  static constexpr int MaxAddressLines = 14;

  TMemoryDevice();

  static bool IsDataLineCount(std::int32_t n) {
    return n == 1 || n == 2 || n == 4 || n == 8 || n == 16;
  }
  static bool IsAddressLineCount(std::int32_t n) {
    return n >= MinAddressLines && n <= MaxAddressLines;
  }
  // The caption of a valid size, "256 x 8" or "16K x 16".
  static std::string SizeCaption(std::int32_t addressLines, std::int32_t dataLines);

  // Rebuilds the drawing and pins for the size and clears the contents; counts outside the
  // ranges above are ignored.
  void SetSize(bool isRAM, std::int32_t addressLines, std::int32_t dataLines);

  bool IsRAM() const { return isRAM_; }
  std::int32_t AddressLines() const { return addressLines_; }
  std::int32_t DataLines() const { return dataLines_; }
  // Always 2 to the power AddressLines.
  int WordCount() const { return static_cast<int>(contents_.size()); }
  // The address decoded when the chip was last selected.
  int LastAddress() const { return lastAddress_; }

  // Words by address, for the contents window; an address outside the contents throws
  // std::out_of_range.
  std::uint16_t ReadWord(int address) const;
  void WriteWord(int address, std::uint32_t value);  // keeps the low 16 bits
  void ClearContents();
  std::span<const std::uint16_t> Contents() const { return contents_; }

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;
  void WriteRunState(TSerializeWriter& writer) const override;
  void ReadRunState(TSerializeReader& reader) override;

  void Calculate(EvalResult& result) override;

 private:
  // Pin indexes: the address lines (most significant first), the data lines (likewise), chip
  // select, then read/write on a RAM.
  int DataPin(int bit) const { return addressLines_ + dataLines_ - 1 - bit; }
  int ChipSelectPin() const { return addressLines_ + dataLines_; }
  int ReadWritePin() const { return addressLines_ + dataLines_ + 1; }
  std::vector<std::int32_t> PinKinds() const;
  void Build();
  int DecodeAddress() const;
  void DriveWord(std::uint16_t word, EvalResult& result);
  std::uint16_t DecodeData() const;

  std::vector<std::uint16_t> contents_;
  std::int32_t dataLines_ = 0;
  std::int32_t addressLines_ = 0;
  bool isRAM_ = true;
  int lastAddress_ = 0;
};

// Makes the memory device creatable by name.
void RegisterMemoryClasses(TClassRegistry& registry);

}  // namespace velmora
