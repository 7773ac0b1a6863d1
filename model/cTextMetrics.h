#pragma once

// cTextMetrics.h: TTextMetrics, the text-extent provider.
// Text extents for laying out annotations and balloons. The core asks one process-wide provider;
// its default is a fixed table, so that layout does not depend on the fonts a machine has. The
// application installs a provider backed by real fonts before it creates any object.

#include <memory>
#include <string_view>

#include "model/cCanvas.h"

namespace velmora {

class TTextMetrics {
 public:
  virtual ~TTextMetrics() = default;
  virtual TSize TextExtent(const TFont& font, std::string_view text) const = 0;
};

// Average advance widths of a proportional sans-serif face, scaled by the font's height.
class TDefaultTextMetrics final : public TTextMetrics {
 public:
  TSize TextExtent(const TFont& font, std::string_view text) const override;
};

const TTextMetrics& TextMetrics();
// Installs a provider for the whole process; an empty pointer restores the default.
void SetTextMetrics(std::unique_ptr<TTextMetrics> provider);

}  // namespace velmora
