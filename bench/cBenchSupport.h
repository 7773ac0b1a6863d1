#pragma once

// cBenchSupport.h: TQuietHost and OpenRoot, shared by the benchmarks.

#include <memory>

#include "circuit/cMacro.h"
#include "editor/cSurfaceHost.h"

namespace velmora::bench {

// A window of a given size that shows nothing.
class TQuietHost final : public TSurfaceHost {
 public:
  explicit TQuietHost(TSize size = {800, 600}) : size_(size) {}
  void Invalidate(const TRect&, bool) override {}
  void InvalidateAll() override {}
  void SetCursor(int) override {}
  TSize ClientSize() const override { return size_; }
  TPoint ScrollPosition() const override { return {}; }
  void DrawDirect(const std::function<void(TCanvas&)>&) override {}
  int ShowMessage(TMessageKind, const std::string&, int) override { return mbOK; }
  void SetBusy(bool) override {}
  void ShowFileStatus(const std::string&) override {}
  void FileProgress(int) override {}
  void HideFileStatus() override {}
  void PutPictureOnClipboard(TSize, const std::function<void(TCanvas&)>&) override {}

 private:
  TSize size_;
};

// An empty root level, open and shown, as the editor starts one.
inline std::unique_ptr<TMacro> OpenRoot() {
  auto root = std::make_unique<TMacro>();
  root->Closed = false;
  root->Current = true;
  return root;
}

}  // namespace velmora::bench
