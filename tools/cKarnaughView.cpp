#include "tools/cKarnaughView.h"

#include <QPainter>
#include <utility>
#include <vector>

namespace velmora {

namespace {

constexpr int kCell = 40;
constexpr int kMargin = 70;  // room for the labels left of and above each map
constexpr int kGap = 30;     // between maps

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

QString Joined(const std::vector<std::string>& names) {
  QString text;
  for (const std::string& name : names)
    text += Text(name);
  return text;
}

// The runs of neighbouring true places, each as its first and last.
std::vector<std::pair<std::size_t, std::size_t>> Runs(const std::vector<bool>& used) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  for (std::size_t i = 0; i < used.size(); ++i) {
    if (!used[i]) continue;
    if (!runs.empty() && runs.back().second + 1 == i) {
      runs.back().second = i;
    } else {
      runs.emplace_back(i, i);
    }
  }
  return runs;
}

}  // namespace

TKarnaughView::TKarnaughView(QWidget* parent) : QWidget(parent) {
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

void TKarnaughView::SetMap(std::optional<TKarnaughMap> map) {
  map_ = std::move(map);
  updateGeometry();
  update();
}

QColor TKarnaughView::GroupColour(std::size_t colour) {
  static const QColor kColours[] = {QColor(220, 40, 40),  QColor(40, 120, 220), QColor(30, 160, 60),
                                    QColor(200, 120, 0),  QColor(150, 50, 190), QColor(0, 150, 150),
                                    QColor(200, 60, 140), QColor(110, 110, 40)};
  return kColours[colour % std::size(kColours)];
}

QPoint TKarnaughView::MapOrigin(std::size_t map) const {
  // Two maps side by side, four in a square.
  const int width = kMargin + static_cast<int>(map_->Columns) * kCell + kGap;
  const int height = kMargin + static_cast<int>(map_->Rows) * kCell + kGap;
  const int across = static_cast<int>(map % 2), down = static_cast<int>(map / 2);
  return {across * width + kMargin, down * height + kMargin};
}

QRect TKarnaughView::CellRect(const TMapCell& cell) const {
  const QPoint origin = MapOrigin(cell.Map);
  return {origin.x() + static_cast<int>(cell.Column) * kCell,
          origin.y() + static_cast<int>(cell.Row) * kCell, kCell, kCell};
}

QSize TKarnaughView::sizeHint() const {
  if (!map_) return {200, 200};
  const QRect last = CellRect({map_->MapCount() - 1, map_->Rows - 1, map_->Columns - 1});
  const QRect first = CellRect({0, map_->Rows - 1, map_->Columns - 1});
  return {std::max(last.right(), first.right()) + kGap, last.bottom() + kGap};
}

void TKarnaughView::paintEvent(QPaintEvent*) {
  if (!map_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const TKarnaughMap& map = *map_;
  for (std::size_t m = 0; m < map.MapCount(); ++m) {
    const QPoint origin = MapOrigin(m);
    painter.setPen(palette().color(QPalette::Text));
    if (!map.MapInputs.empty()) {
      painter.drawText(origin + QPoint(-kMargin + 4, -kMargin + 14),
                       Joined(map.MapInputs) + " = " + Text(map.MapLabels[m]));
    }
    // The corner: the row inputs below the diagonal, the column inputs above it.
    painter.drawLine(origin + QPoint(-30, -30), origin);
    painter.drawText(origin + QPoint(-kMargin + 4, -6), Joined(map.RowInputs));
    painter.drawText(origin + QPoint(-16, -30), Joined(map.ColumnInputs));
    for (std::size_t c = 0; c < map.Columns; ++c) {
      const QRect cell = CellRect({m, 0, c});
      painter.drawText(QRect(cell.left(), cell.top() - 20, kCell, 18), Qt::AlignCenter,
                       Text(map.ColumnLabels[c]));
    }
    for (std::size_t r = 0; r < map.Rows; ++r) {
      const QRect cell = CellRect({m, r, 0});
      painter.drawText(QRect(cell.left() - 34, cell.top(), 30, kCell),
                       Qt::AlignRight | Qt::AlignVCenter, Text(map.RowLabels[r]));
      for (std::size_t c = 0; c < map.Columns; ++c) {
        const TMapCell at{m, r, c};
        const QRect box = CellRect(at);
        painter.drawRect(box);
        const TTableValue value = map.ValueAt(at);
        painter.drawText(box, Qt::AlignCenter,
                         value == TTableValue::One    ? QStringLiteral("1")
                         : value == TTableValue::Zero ? QStringLiteral("0")
                                                      : QStringLiteral("x"));
      }
    }
  }
  // A group's cells in a map are some rows by some columns; each run of neighbouring rows by
  // each run of neighbouring columns is one rounded box (a group wrapping round an edge is two or
  // four), inset by the group's place in the list so that overlapping groups stay apart.
  for (const TMapGroup& group : map.Groups) {
    QColor fill = GroupColour(group.Colour);
    fill.setAlpha(60);
    const int inset = 3 + static_cast<int>(group.Term % 4) * 3;
    painter.setPen(QPen(GroupColour(group.Colour), 2));
    painter.setBrush(fill);
    for (std::size_t m = 0; m < map.MapCount(); ++m) {
      std::vector<bool> rows(map.Rows, false), columns(map.Columns, false);
      for (const TMapCell& cell : group.Cells) {
        if (cell.Map != m) continue;
        rows[cell.Row] = true;
        columns[cell.Column] = true;
      }
      for (const auto& [top, bottom] : Runs(rows)) {
        for (const auto& [left, right] : Runs(columns)) {
          const QRect box = CellRect({m, top, left}).united(CellRect({m, bottom, right}));
          painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), 8, 8);
        }
      }
    }
  }
}

}  // namespace velmora
