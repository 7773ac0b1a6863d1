/*
 * Draws the Logic History from one shared plot, which the trace area and the name column hold by
 * reference, so it has to outlive both widgets. The plot turns rows and samples into pixels; the
 * paint handlers use it to pick what meets the exposed rectangle and to place it. Pointer moves go
 * the other way, from x to a sample, which becomes the cursor and asks for a repaint. Nothing here
 * watches the plot: whoever changes it has to have the widgets painted again.
 */
#include "tools/cHistoryTraces.h"

#include <QCoreApplication>
#include <QMouseEvent>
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
  const int first = std::max(0, (top - plot.TopMargin()) / plot.RowHeight());
  // Without rows this is -1 while first is at least 0, so the callers' loops do not run.
  const int last = std::min(static_cast<int>(plot.Rows.size()) - 1,
                            (bottom - plot.TopMargin()) / plot.RowHeight());
  return {first, last};
}

// The readable layout takes the widget's palette, light or dark; the compact one its own colour.
void FillBackground(QPainter& painter, const QWidget& widget, const THistoryPlot& plot,
                    const QRect& exposed) {
  painter.fillRect(exposed,
                   plot.Readable ? widget.palette().color(QPalette::Base) : kHistoryBackground);
}

bool IsDark(const QPalette& palette) {
  return palette.color(QPalette::Base).lightness() < 128;
}

// The cycles between two numbers of the ruler: as few as leave room for the numbers.
int RulerStep(const QFontMetrics& metrics, int lastCycle) {
  // The last cycle's number stands for the widest one. At 16 pixels a cycle, a number 20 pixels
  // wide needs 26 with its gap, so step 1 fails and step 2, with 32, is taken.
  const int room = metrics.horizontalAdvance(QString::number(lastCycle)) + 6;
  for (const int step : {1, 2, 5, 10, 20, 50, 100}) {
    if (2 * THistoryPlot::kSampleWidth * step >= room) return step;
  }
  return 200;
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

QColor TraceColour(TTraceKind kind, const QPalette& palette) {
  const QColor colour = TraceColour(kind);
  if (!IsDark(palette)) return colour;
  // Hue and saturation stay, so the kinds remain distinguishable; only the lightness is replaced.
  // Navy goes from lightness 64 to 180, about (105, 105, 255).
  const QColor hsl = colour.toHsl();
  return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), 180).toRgb();
}

std::optional<int> THistoryPlot::SampleAt(int x) const {
  // Tested before dividing, because division truncates toward zero and would put the pixels just
  // left of the traces in sample 0. There is no upper limit here: callers compare the result with
  // ShownSamples.
  if (x < SampleX(0)) return std::nullopt;
  return (x - SampleX(0)) / kSampleWidth;
}

QString THistoryPlot::ShownName(const THistoryRow& row) const {
  return Readable && !row.Labelled ? QString::fromStdString(row.DumpName) : row.Name;
}

int THistoryPlot::ShownSamples(const THistoryRow& row) const {
  // A cycle is two samples, so the default length of 32 allows 64. The painting code relies on
  // this bound to stay inside the record.
  return std::min(2 * CycleLength, static_cast<int>(row.Device->History.size()));
}

int THistoryPlot::TraceWidth() const {
  int samples = 0;
  for (const THistoryRow& row : Rows)
    samples = std::max(samples, ShownSamples(row));
  // The waveform's 16 is the 8-pixel lead-in that SampleX adds plus 8 after the last sample. With
  // 64 samples and no left margin this gives 528, and 520 for digits.
  return Waveform ? kSampleWidth * samples + LeftMargin + 16
                  : LeftMargin + kSampleWidth * samples + kSampleWidth;
}

QColor THistoryPlot::DigitColour(const THistoryRow& row, int k) const {
  if (row.Kind == TTraceKind::Clock) return kNavy;
  // With the highlight on, the even digits are those taken while a clock that starts low is high.
  const bool highlighted = (k % 2 == 0) == HighlightClockHigh;
  // With the highlight on, digit 2 keeps its colour and digit 1 turns silver; with it off they
  // swap. Without a clock among the rows nothing is dimmed.
  return highlighted || !HasClock ? TraceColour(row.Kind) : kSilver;
}

// ---------------------------------------------------------------------------------------------
// TTraceArea

TTraceArea::TTraceArea(const THistoryPlot& plot, QWidget* parent)
    : QWidget(parent), plot_(plot), digits_(DigitFont()) {
  // Qt does not erase the background for such a widget, so paintEvent must fill the whole exposed
  // rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, moves would arrive only while a button is held, and the cursor would not
  // follow the pointer.
  setMouseTracking(true);
}

void TTraceArea::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect exposed = event->rect();
  FillBackground(painter, *this, plot_, exposed);
  const auto [firstRow, lastRow] =
      RowsIn(plot_, exposed.top() - plot_.RowHeight(), exposed.bottom());
  // The samples whose cells meet the exposed columns, one more each side for the joining lines.
  const int left = exposed.left() - plot_.LeftMargin - THistoryPlot::kSampleWidth;
  // With exposed left 100 and no left margin, 92 / 8 - 1 gives 10, one before the waveform sample
  // under that pixel.
  const int first = std::max(0, left / THistoryPlot::kSampleWidth - 1);
  const int last = (exposed.right() - plot_.LeftMargin) / THistoryPlot::kSampleWidth + 1;
  // The ruler gets the unclamped range, so it continues past the end of short records.
  if (plot_.Readable) PaintRuler(painter, first, last);
  for (int r = firstRow; r <= lastRow; ++r) {
    const THistoryRow& row = plot_.Rows[static_cast<std::size_t>(r)];
    const int shownLast = std::min(last, plot_.ShownSamples(row) - 1);
    // Also skips an empty record, whose shownLast is -1.
    if (first > shownLast) continue;
    if (plot_.Waveform) {
      PaintWaveform(painter, row, plot_.RowTop(r), first, shownLast);
    } else {
      PaintDigits(painter, row, plot_.RowTop(r), first, shownLast);
    }
  }
  // Drawn last, so that the line and its labels lie over the traces.
  if (plot_.Readable && cursor_) PaintCursor(painter);
}

void TTraceArea::PaintWaveform(QPainter& painter, const THistoryRow& row, int top, int first,
                               int last) {
  const std::string& samples = row.Device->History;
  // Compact: high at the row's top, low a sample's width below; readable: the row's height less a
  // margin above and below.
  const int high = plot_.Readable ? top + 4 : top;
  const int low = plot_.Readable ? top + plot_.RowHeight() - 6 : top + THistoryPlot::kSampleWidth;
  const auto level = [&](int i) {
    return samples[static_cast<std::size_t>(i)] == '0' ? low : high;
  };
  QPolygon line;
  // Starts at the previous sample's level, so that a change exactly at the first drawn sample
  // still gets its vertical edge.
  if (first > 0) line << QPoint(plot_.SampleX(first), level(first - 1));
  // Two points per sample at one height make each change of level a vertical stroke. With no left
  // margin, the record 01 gives (8, low), (16, low), (16, high), (24, high).
  for (int i = first; i <= last; ++i) {
    line << QPoint(plot_.SampleX(i), level(i))
         << QPoint(plot_.SampleX(i) + THistoryPlot::kSampleWidth, level(i));
  }
  if (plot_.Readable) {
    painter.setPen(
        QPen(TraceColour(row.Kind, palette()), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  } else {
    painter.setPen(TraceColour(row.Kind));
  }
  painter.drawPolyline(line);
}

void TTraceArea::PaintDigits(QPainter& painter, const THistoryRow& row, int top, int first,
                             int last) {
  static const QStaticText zero(QStringLiteral("0"));
  static const QStaticText one(QStringLiteral("1"));
  painter.setFont(digits_);
  const std::string& samples = row.Device->History;
  const int y = plot_.Readable ? top + (plot_.RowHeight() - plot_.TextHeight) / 2 : top;
  for (int i = first; i <= last; ++i) {
    QColor colour = plot_.DigitColour(row, i + 1);
    // Silver marks a dimmed digit and is kept; other colours are replaced by their version for the
    // palette.
    if (plot_.Readable && colour != kSilver) colour = TraceColour(row.Kind, palette());
    painter.setPen(colour);
    painter.drawStaticText(plot_.SampleX(i), y,
                           samples[static_cast<std::size_t>(i)] == '0' ? zero : one);
  }
}

// A tick at the start of every cycle (two samples), its number where there is room.
void TTraceArea::PaintRuler(QPainter& painter, int first, int last) {
  const int bottom = plot_.TopMargin() - 2;
  painter.setFont(font());
  const QFontMetrics metrics(font());
  const int lastCycle = last / 2 + 1;
  const int step = RulerStep(metrics, lastCycle);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, bottom, width(), bottom);
  // Begins one cycle before the one holding the first sample, as that cycle's number may reach
  // into the exposed part. For first = 10, in cycle 6, it begins at 5.
  for (int cycle = std::max(1, first / 2); cycle <= lastCycle; ++cycle) {
    const int x = plot_.SampleX(2 * (cycle - 1));
    // The first cycle is numbered too, unless its number would touch the next one's.
    const bool numbered = cycle == 1 ? step != 2 : cycle % step == 0;
    // Set on each pass, because drawing a number leaves the text colour in the painter.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(x, bottom - (numbered ? 6 : 3), x, bottom);
    if (!numbered) continue;
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(x + 2, bottom - 4, QString::number(cycle));
  }
}

// The line at the pointer's sample, and every row's value there beside it.
void TTraceArea::PaintCursor(QPainter& painter) {
  // The caller has checked that there is a cursor.
  const int sample = *cursor_;
  const int x = plot_.SampleX(sample) + THistoryPlot::kSampleWidth / 2;
  const QColor mark = palette().color(QPalette::Highlight);
  painter.setPen(QPen(mark, 1, Qt::DashLine));
  painter.drawLine(x, 0, x, plot_.Height());
  painter.setFont(font());
  const QFontMetrics metrics(font());
  const auto label = [&](int top, int height, const QString& text) {
    const QRect box(x + 3, top + (height - metrics.height()) / 2 - 1,
                    metrics.horizontalAdvance(text) + 6, metrics.height() + 2);
    painter.fillRect(box, mark);
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(box, Qt::AlignCenter, text);
  };
  label(0, plot_.TopMargin(),
        QCoreApplication::translate("velmora::TTraceArea", "cycle %1").arg(sample / 2 + 1));
  for (std::size_t r = 0; r < plot_.Rows.size(); ++r) {
    const std::string& samples = plot_.Rows[r].Device->History;
    // The cursor may stand beyond a shorter row's samples; such a row gets no label, and the index
    // below stays in range.
    if (sample >= plot_.ShownSamples(plot_.Rows[r])) continue;
    label(plot_.RowTop(static_cast<int>(r)), plot_.RowHeight(),
          QString(QChar::fromLatin1(samples[static_cast<std::size_t>(sample)])));
  }
}

void TTraceArea::mouseMoveEvent(QMouseEvent* event) {
  // In the compact layout each move clears the cursor, including one left from the readable
  // layout.
  MoveCursor(plot_.Readable ? plot_.SampleAt(event->position().toPoint().x()) : std::nullopt);
  QWidget::mouseMoveEvent(event);
}

void TTraceArea::leaveEvent(QEvent* event) {
  MoveCursor(std::nullopt);
  QWidget::leaveEvent(event);
}

void TTraceArea::MoveCursor(std::optional<int> sample) {
  // Moves within one sample's 8 pixels cause no repaint.
  if (sample == cursor_) return;
  cursor_ = sample;
  // The whole widget is repainted, since the old line and labels must go as well and they span all
  // the rows.
  update();
}

// ---------------------------------------------------------------------------------------------
// TNameColumn

TNameColumn::TNameColumn(const THistoryPlot& plot, QWidget* parent) : QWidget(parent), plot_(plot) {
  // Set on the widget, so that NeededWidth measures with the same font the painter starts with.
  setFont(NameFont());
  setAttribute(Qt::WA_OpaquePaintEvent);
}

int TNameColumn::NeededWidth() const {
  if (plot_.Rows.empty()) return 0;
  int widest = 0;
  for (const THistoryRow& row : plot_.Rows)
    widest = std::max(widest, fontMetrics().horizontalAdvance(plot_.ShownName(row)));
  // Covers the 10 pixels that paintEvent leaves before the name, and as much after it.
  return widest + 20;
}

void TNameColumn::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect exposed = event->rect();
  FillBackground(painter, *this, plot_, exposed);
  painter.setPen(plot_.Readable ? palette().color(QPalette::Text) : kNavy);
  const auto [firstRow, lastRow] =
      RowsIn(plot_, exposed.top() - plot_.RowHeight(), exposed.bottom());
  const int align = plot_.Readable ? Qt::AlignVCenter : Qt::AlignTop;
  for (int r = firstRow; r <= lastRow; ++r) {
    // Uses the same row geometry as the traces, which keeps each name level with its row.
    const QRect cell(10, plot_.RowTop(r), width(), plot_.RowHeight());
    painter.drawText(cell, Qt::AlignLeft | align | Qt::TextSingleLine,
                     plot_.ShownName(plot_.Rows[static_cast<std::size_t>(r)]));
  }
}

}  // namespace velmora
