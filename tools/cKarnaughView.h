#pragma once

// cKarnaughView.h: TKarnaughView, the widget that draws a Karnaugh map and its groups.
// Layer: the tool windows; the map itself is made by the combinational analysis.

#include <QColor>
#include <QWidget>
#include <optional>

#include "analysis/cKarnaugh.h"

namespace velmora {

class TKarnaughView : public QWidget {
 public:
  explicit TKarnaughView(QWidget* parent = nullptr);

  // None shows nothing.
  void SetMap(std::optional<TKarnaughMap> map);
  const std::optional<TKarnaughMap>& Map() const { return map_; }
  // The colour a group of that colour index is drawn in.
  static QColor GroupColour(std::size_t colour);
  // Where a cell is drawn, in widget coordinates.
  QRect CellRect(const TMapCell& cell) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<TKarnaughMap> map_;
  QPoint MapOrigin(std::size_t map) const;
};

}  // namespace velmora
