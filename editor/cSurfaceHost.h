#pragma once

// cSurfaceHost.h: TSurfaceHost, the window behind a surface, and TBusyCursor.
// What a drawing surface needs from the window that hosts it. The editor logic is plain C++; the
// Qt widget implements this interface, and tests use a host that records every request.

#include <functional>
#include <string>

#include "model/cCanvas.h"
#include "model/cUtils.h"

namespace velmora {

// Cursors by number. The positive numbers are the system's own cursors; the others stand for the
// toolkit's standard ones.
enum TCursorNumber : int {
  crDefault = 0,
  crSizeNWSE = -1,  // diagonal sizing, north-west to south-east
  crSizeNESW = -2,  // diagonal sizing, north-east to south-west
  crHourGlass = -3,
  crDigitalArrow = 100,
  crDigitalHand = 101,
  crHand = 200,
  crProbeFloat = 201,
  crProbeOn = 202,
  crProbeOff = 203,
  crPartDrag = 204,
  crWireDefault = 300,
  crWireConnect = 301,
  crWireIsWiring = 302,
};

enum class TMouseButton { Left, Right, Middle };

struct TShiftState {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
};

enum class TMessageKind { Warning, Error, Information, Confirm };

// Buttons of a message box, combinable; the answer is one of them.
enum TMessageButtons : int {
  mbOK = 1,
  mbCancel = 2,
  mbYes = 4,
  mbNo = 8,
};

class TSurfaceHost {
 public:
  virtual ~TSurfaceHost() = default;

  // Repaint the rectangle (surface coordinates) later; erase says something there disappeared.
  virtual void Invalidate(const TRect& r, bool erase) = 0;
  virtual void InvalidateAll() = 0;
  virtual void SetCursor(int number) = 0;
  // The client size of the scrolling parent and its scroll position; the visible part of the
  // surface is that size at that position.
  virtual TSize ClientSize() const = 0;
  virtual TPoint ScrollPosition() const = 0;
  // Shows at once, outside painting, what draw draws in surface coordinates: the state of a step,
  // focus rectangles. The call runs draw once with a canvas for that; a host may show the result
  // by painting anew, from the model, the area that draw covers.
  virtual void DrawDirect(const std::function<void(TCanvas&)>& draw) = 0;
  // A modal message box; returns the button chosen.
  virtual int ShowMessage(TMessageKind kind, const std::string& text, int buttons) = 0;
  virtual void SetBusy(bool busy) = 0;
  // The file status window: shown with a text, fed with progress, hidden.
  virtual void ShowFileStatus(const std::string& text) = 0;
  virtual void FileProgress(int percent) = 0;
  virtual void HideFileStatus() = 0;
  // A picture of the copied part of a circuit for other programs: a canvas of the given size is
  // handed to paint, and its picture goes on the system clipboard.
  virtual void PutPictureOnClipboard(TSize size, const std::function<void(TCanvas&)>& paint) = 0;
};

// Shows the host's busy cursor for as long as it lives.
class TBusyCursor {
 public:
  explicit TBusyCursor(TSurfaceHost& host) : host_(host) { host_.SetBusy(true); }
  ~TBusyCursor() { host_.SetBusy(false); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  TSurfaceHost& host_;
};

}  // namespace velmora
