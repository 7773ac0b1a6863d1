#pragma once

// RecordingHost.h: TRecordingHost.
// A surface host for tests: it records every request and answers message boxes as told.

#include <deque>
#include <string>
#include <vector>

#include "editor/cSurfaceHost.h"
#include "support/RecordingCanvas.h"

namespace velmora::test {

struct TMessageShown {
  TMessageKind Kind;
  std::string Text;
  int Buttons;
};

class TRecordingHost : public TSurfaceHost {
 public:
  struct TInvalidation {
    TRect Rect;
    bool Erase;
  };

  std::vector<TInvalidation> Invalidations;
  int InvalidateAllCount = 0;
  int Cursor = crDefault;
  TSize Client{800, 600};
  TPoint Scroll{0, 0};
  TRecordingCanvas Direct;  // what was drawn on the surface outside painting
  std::vector<TMessageShown> Messages;
  std::deque<int> Answers;  // given to message boxes in turn; mbOK when none is left
  bool Busy = false;
  std::vector<std::string> StatusTexts;
  std::vector<int> Progress;
  bool StatusShown = false;
  std::vector<TSize> ClipboardPictures;

  void Invalidate(const TRect& r, bool erase) override { Invalidations.push_back({r, erase}); }
  void InvalidateAll() override { ++InvalidateAllCount; }
  void SetCursor(int number) override { Cursor = number; }
  TSize ClientSize() const override { return Client; }
  TPoint ScrollPosition() const override { return Scroll; }
  void DrawDirect(const std::function<void(TCanvas&)>& draw) override { draw(Direct); }
  int ShowMessage(TMessageKind kind, const std::string& text, int buttons) override {
    Messages.push_back({kind, text, buttons});
    if (Answers.empty()) return mbOK;
    int answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  void SetBusy(bool busy) override { Busy = busy; }
  void ShowFileStatus(const std::string& text) override {
    StatusTexts.push_back(text);
    StatusShown = true;
  }
  void FileProgress(int percent) override { Progress.push_back(percent); }
  void HideFileStatus() override { StatusShown = false; }
  void PutPictureOnClipboard(TSize size, const std::function<void(TCanvas&)>& paint) override {
    TRecordingCanvas canvas;
    paint(canvas);
    ClipboardPictures.push_back(size);
  }

  // True when some invalidated rectangle covers r.
  bool WasInvalidated(const TRect& r) const {
    for (const TInvalidation& i : Invalidations) {
      if (RectInside(r, i.Rect)) return true;
    }
    return false;
  }
};

}  // namespace velmora::test
