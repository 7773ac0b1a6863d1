#pragma once

// cHistoryTraces.h: THistoryPlot, TTraceArea and TNameColumn.
// What the Logic History shows and how it draws it: one row per traced device, its samples as a
// waveform or as digits, and the names beside them. Painting covers only the part exposed, so a
// full history of many rows scrolls without redrawing what is out of sight.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace velmora {

class THistoryDevice;

enum class TTraceKind { Clock, Generator, Other };

struct THistoryRow {
  THistoryDevice* Device;  // not owned
  QString Name;            // the label, or "[untitled]"
  std::string DumpName;    // in a value change dump: as velmora-cli names the device (UTF-8)
  TTraceKind Kind;
  bool Labelled = false;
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
  // Rows twice the text's height under a ruler of cycles, 2-pixel traces, a cursor that reads
  // every row, unlabelled rows named as the command line names them, the widget's palette; off,
  // the compact layout of narrow rows.
  bool Readable = true;
  int TextHeight = 14;  // of the names' font, in pixels

  // The samples drawn of a row: its first ones, at most twice the cycle length.
  int ShownSamples(const THistoryRow& row) const;
  // The width that the samples of every row need in the current display.
  int TraceWidth() const;
  int RowHeight() const { return Readable ? std::max(kRowHeight, 2 * TextHeight) : kRowHeight; }
  // Above the rows: the ruler's height, in the readable layout.
  int TopMargin() const { return Readable ? TextHeight + 8 : kTopMargin; }
  int RowTop(int row) const { return TopMargin() + RowHeight() * row; }
  int Height() const { return RowTop(static_cast<int>(Rows.size())); }
  // Where sample i (from 0) begins.
  int SampleX(int i) const { return LeftMargin + (Waveform ? kSampleWidth : 0) + kSampleWidth * i; }
  // The sample under x; none before the first.
  std::optional<int> SampleAt(int x) const;
  QString ShownName(const THistoryRow& row) const;
  // The colour of the k-th digit of a row (counted from 1).
  QColor DigitColour(const THistoryRow& row, int k) const;
};

QColor TraceColour(TTraceKind kind);
// On a dark background the row's colour is lightened until it stands out.
QColor TraceColour(TTraceKind kind, const QPalette& palette);
inline const QColor kHistoryBackground{255, 255, 240};

// The traces, drawn from the plot's devices' records.
class TTraceArea : public QWidget {
 public:
  TTraceArea(const THistoryPlot& plot, QWidget* parent);

  // The sample the cursor stands on, in the readable layout; none while the pointer is away.
  std::optional<int> CursorSample() const { return cursor_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void PaintWaveform(QPainter& painter, const THistoryRow& row, int top, int first, int last);
  void PaintDigits(QPainter& painter, const THistoryRow& row, int top, int first, int last);
  void PaintRuler(QPainter& painter, int first, int last);
  void PaintCursor(QPainter& painter);
  void MoveCursor(std::optional<int> sample);

  const THistoryPlot& plot_;
  QFont digits_;
  std::optional<int> cursor_;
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
