#include "tools/cHistoryTraces.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QStaticText>
#include <algorithm>

#include "circuit/cDevice.h"

namespace velmora {

namespace {

const QColor kNavy{0, 0, 128};
const QColor kDarkGreen{0, 112, 0};
const QColor kDarkRed{180, 0, 0};
const QColor kSilver{192, 192, 192};

QFont NameFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  font.setBold(true);
  font.setItalic(true);
  return font;
}

// Digits of one width sit evenly in their cells, and show their colour better unsmoothed.
QFont DigitFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setPixelSize(11);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// The rows that meet the band from top to bottom.
std::pair<int, int> RowsIn(const THistoryPlot& plot, int top, int bottom) {
  const int first = std::max(0, (top - THistoryPlot::kTopMargin) / THistoryPlot::kRowHeight);
  const int last = std::min(static_cast<int>(plot.Rows.size()) - 1,
                            (bottom - THistoryPlot::kTopMargin) / THistoryPlot::kRowHeight);
  return {first, last};
}

void FillBackground(QWidget& widget) {
  widget.setAutoFillBackground(true);
  QPalette colours = widget.palette();
  colours.setColor(QPalette::Window, kHistoryBackground);
  widget.setPalette(colours);
}

int RowTop(int row) {
  return THistoryPlot::kTopMargin + THistoryPlot::kRowHeight * row;
}

}  // namespace

QColor TraceColour(TTraceKind kind) {
  switch (kind) {
    case TTraceKind::Clock:
      return kNavy;
    case TTraceKind::Generator:
      return kDarkGreen;
    case TTraceKind::Other:
      break;
  }
  return kDarkRed;
}

int THistoryPlot::ShownSamples(const THistoryRow& row) const {
  return std::min(2 * CycleLength, static_cast<int>(row.Device->History.size()));
}

int THistoryPlot::TraceWidth() const {
  int samples = 0;
  for (const THistoryRow& row : Rows)
    samples = std::max(samples, ShownSamples(row));
  return Waveform ? kSampleWidth * samples + LeftMargin + 16
                  : LeftMargin + kSampleWidth * samples + kSampleWidth;
}

QColor THistoryPlot::DigitColour(const THistoryRow& row, int k) const {
  if (row.Kind == TTraceKind::Clock) return kNavy;
  // With the highlight on, the even digits are those taken while a clock that starts low is high.
  const bool highlighted = (k % 2 == 0) == HighlightClockHigh;
  return highlighted || !HasClock ? TraceColour(row.Kind) : kSilver;
}

// ---------------------------------------------------------------------------------------------
// TTraceArea

TTraceArea::TTraceArea(const THistoryPlot& plot, QWidget* parent)
    : QWidget(parent), plot_(plot), digits_(DigitFont()) {
  FillBackground(*this);
}

void TTraceArea::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect exposed = event->rect();
  const auto [firstRow, lastRow] =
      RowsIn(plot_, exposed.top() - THistoryPlot::kRowHeight, exposed.bottom());
  // The samples whose cells meet the exposed columns, one more each side for the joining lines.
  const int left = exposed.left() - plot_.LeftMargin - THistoryPlot::kSampleWidth;
  const int first = std::max(0, left / THistoryPlot::kSampleWidth - 1);
  const int last = (exposed.right() - plot_.LeftMargin) / THistoryPlot::kSampleWidth + 1;
  for (int r = firstRow; r <= lastRow; ++r) {
    const THistoryRow& row = plot_.Rows[static_cast<std::size_t>(r)];
    const int shownLast = std::min(last, plot_.ShownSamples(row) - 1);
    if (first > shownLast) continue;
    if (plot_.Waveform) {
      PaintWaveform(painter, row, RowTop(r), first, shownLast);
    } else {
      PaintDigits(painter, row, RowTop(r), first, shownLast);
    }
  }
}

void TTraceArea::PaintWaveform(QPainter& painter, const THistoryRow& row, int top, int first,
                               int last) {
  const std::string& samples = row.Device->History;
  const auto level = [&](int i) {
    return samples[static_cast<std::size_t>(i)] == '0' ? top + THistoryPlot::kSampleWidth : top;
  };
  const auto x = [&](int i) {
    return plot_.LeftMargin + THistoryPlot::kSampleWidth + THistoryPlot::kSampleWidth * i;
  };
  QPolygon line;
  if (first > 0) line << QPoint(x(first), level(first - 1));
  for (int i = first; i <= last; ++i)
    line << QPoint(x(i), level(i)) << QPoint(x(i) + THistoryPlot::kSampleWidth, level(i));
  painter.setPen(TraceColour(row.Kind));
  painter.drawPolyline(line);
}

void TTraceArea::PaintDigits(QPainter& painter, const THistoryRow& row, int top, int first,
                             int last) {
  static const QStaticText zero(QStringLiteral("0"));
  static const QStaticText one(QStringLiteral("1"));
  painter.setFont(digits_);
  const std::string& samples = row.Device->History;
  for (int i = first; i <= last; ++i) {
    painter.setPen(plot_.DigitColour(row, i + 1));
    const int x = plot_.LeftMargin + THistoryPlot::kSampleWidth * i;
    painter.drawStaticText(x, top, samples[static_cast<std::size_t>(i)] == '0' ? zero : one);
  }
}

// ---------------------------------------------------------------------------------------------
// TNameColumn

TNameColumn::TNameColumn(const THistoryPlot& plot, QWidget* parent) : QWidget(parent), plot_(plot) {
  setFont(NameFont());
  FillBackground(*this);
}

int TNameColumn::NeededWidth() const {
  if (plot_.Rows.empty()) return 0;
  int widest = 0;
  for (const THistoryRow& row : plot_.Rows)
    widest = std::max(widest, fontMetrics().horizontalAdvance(row.Name));
  return widest + 20;
}

void TNameColumn::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setPen(kNavy);
  const QRect exposed = event->rect();
  const auto [firstRow, lastRow] =
      RowsIn(plot_, exposed.top() - THistoryPlot::kRowHeight, exposed.bottom());
  for (int r = firstRow; r <= lastRow; ++r) {
    const QRect cell(10, RowTop(r), width(), THistoryPlot::kRowHeight);
    painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     plot_.Rows[static_cast<std::size_t>(r)].Name);
  }
}

}  // namespace velmora
