#pragma once

// cHistoryTraces.h: THistoryPlot, TTraceArea and TNameColumn.
// What the Logic History shows and how it draws it: one row per traced device, its samples as a
// waveform or as digits, and the names beside them. Painting covers only the part exposed, so a
// full history of many rows scrolls without redrawing what is out of sight.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class QPainter;

namespace velmora {

class THistoryDevice;

enum class TTraceKind { Clock, Generator, Other };

struct THistoryRow {
  THistoryDevice* Device;  // not owned
  QString Name;            // as shown: the label, or "[untitled]"
  std::string DumpName;    // in a value change dump: as velmora-cli names the device (UTF-8)
  TTraceKind Kind;
};

// The rows and how they are drawn.
struct THistoryPlot {
  static constexpr int kTopMargin = 8;
  static constexpr int kRowHeight = 16;
  static constexpr int kSampleWidth = 8;

  std::vector<THistoryRow> Rows;
  bool HasClock = false;  // a clock or a sequence generator is among the rows
  int LeftMargin = 0;     // where the traces start: 0 until the first reset
  int CycleLength = 32;
  bool Waveform = true;  // else digits
  bool HighlightClockHigh = true;

  // The samples drawn of a row: its first ones, at most twice the cycle length.
  int ShownSamples(const THistoryRow& row) const;
  // The width that the samples of every row need in the current display.
  int TraceWidth() const;
  int Height() const { return kTopMargin + kRowHeight * static_cast<int>(Rows.size()); }
  // The colour of the k-th digit of a row (counted from 1).
  QColor DigitColour(const THistoryRow& row, int k) const;
};

QColor TraceColour(TTraceKind kind);
inline const QColor kHistoryBackground{255, 255, 240};

// The traces, drawn from the plot's devices' records.
class TTraceArea : public QWidget {
 public:
  TTraceArea(const THistoryPlot& plot, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintWaveform(QPainter& painter, const THistoryRow& row, int top, int first, int last);
  void PaintDigits(QPainter& painter, const THistoryRow& row, int top, int first, int last);

  const THistoryPlot& plot_;
  QFont digits_;
};

// The names of the rows, navy, bold and italic.
class TNameColumn : public QWidget {
 public:
  TNameColumn(const THistoryPlot& plot, QWidget* parent);

  // The widest name and a margin; 0 without rows.
  int NeededWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const THistoryPlot& plot_;
};

}  // namespace velmora
