#pragma once

// cOutput.h: TLEDDevice, TLEDSegmentDevice and TNumericDevice.
// The indicators: a single LED, a seven-segment digit and a numeric display of 2 to 16 lines.
// Their macro updates them once per step after its loop (Calculate) and, when their level is
// shown, lets them repaint only what shows state (ShowState). They drive nothing.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "circuit/cDevice.h"

namespace velmora {

class TLEDDevice final : public TOutputDevice {
 public:
  static constexpr const char* StaticClassName = "TLEDDevice";

  TLEDDevice();

  std::int32_t Level = 0;  // the whole input value at the last Calculate
  bool Driven = false;     // whether anything drove the input at the last Calculate

  const char* ClassName() const override { return StaticClassName; }
  void Read(TSerializeReader& reader) override;
  void WriteRunState(TSerializeWriter& writer) const override;
  void ReadRunState(TSerializeReader& reader) override;

  void Paint(TCanvas& canvas) const override;
  void Calculate(EvalResult& result) override;
  void Reset() override;
  void RecordStep() override;
  void ShowState(TCanvas& canvas) const override;

 private:
  TPolygon& Lamp() const { return static_cast<TPolygon&>(*Item(0)); }
  void SetLampFill() const;
};

class TLEDSegmentDevice final : public TOutputDevice {
 public:
  static constexpr const char* StaticClassName = "TLEDSegmentDevice";
  static constexpr int SegmentCount = 7;

  TLEDSegmentDevice();

  std::array<bool, SegmentCount> Segments{};  // a to g, true = lit
  bool CommonCathode = true;  // a segment lights on a high pin; common anode on a low one

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;
  void WriteRunState(TSerializeWriter& writer) const override;
  void ReadRunState(TSerializeReader& reader) override;

  void Paint(TCanvas& canvas) const override;
  void Calculate(EvalResult& result) override;
  void Reset() override;
  void ShowState(TCanvas& canvas) const override;

 private:
  TPolygon& Segment(int i) const { return static_cast<TPolygon&>(*Item(i)); }
  void SetSegmentFills() const;
};

// DisplayFormat bits of the numeric display.
enum TDisplayFormat : std::int32_t {
  dfBinary = 1,
  dfDecimal = 2,
  dfHexadecimal = 4,
  dfTwosComplement = 8,  // with dfDecimal
  dfSuppressZeros = 16,  // leading zeros shown in DimColor
};

// The text a numeric display shows for its lines, bits[0] being the least significant: as many
// characters as there are lines.
std::string NumericText(std::span<const std::uint8_t> bits, std::int32_t displayFormat);
// How many characters at the left of such a text are shown dimmed.
int DimmedCount(std::string_view text, std::int32_t displayFormat);

class TNumericDevice final : public TOutputDevice {
 public:
  static constexpr const char* StaticClassName = "TNumericDevice";
  static constexpr int MaxLines = 16;

  TNumericDevice();

  std::int32_t LineCount = 4;                 // 2, 4, 8 or 16
  std::array<std::uint8_t, MaxLines> Bits{};  // one per line, pin 0 first
  std::int32_t DisplayFormat = dfDecimal | dfTwosComplement | dfSuppressZeros;
  TColor BackColor = clBlack;
  TColor DimColor = RGB(128, 128, 128);
  bool PinsBottom = false;

  static bool IsLineCount(std::int32_t n) { return n == 2 || n == 4 || n == 8 || n == 16; }
  // Rebuilds the display for n lines with its pins on top; other counts are ignored.
  void SetLineCount(std::int32_t n);
  void SetPinsBottom(bool bottom);
  std::string Text() const;

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;
  void WriteRunState(TSerializeWriter& writer) const override;
  void ReadRunState(TSerializeReader& reader) override;

  void Paint(TCanvas& canvas) const override;
  void Calculate(EvalResult& result) override;
  void Reset() override;
  void RecordStep() override;
  void ShowState(TCanvas& canvas) const override;

 private:
  void Build();
  // Drawing items: the box, LineCount digit cells (the rightmost first), then the leads.
  TGraphicText& Cell(int i) const { return static_cast<TGraphicText&>(*Item(1 + i)); }
  int FirstLead() const { return 1 + LineCount; }
  // The cells take the characters and colours of the lines as they are; the files keep them.
  // Done again only when something they show from has changed since.
  void LayOutDigits() const;
  void PaintDigits(TCanvas& canvas) const;

  // What the cells were last laid out from.
  struct TLayout {
    std::array<std::uint8_t, MaxLines> Bits;
    std::int32_t LineCount, DisplayFormat;
    TColor Color, DimColor, BackColor;
    bool operator==(const TLayout&) const = default;
  };
  mutable std::optional<TLayout> laidOut_;
};

// Makes the indicators creatable by name.
void RegisterOutputClasses(TClassRegistry& registry);

}  // namespace velmora
