#pragma once

// cLabelEdit.h: TLabelEdit, a device's label written in place on the drawing surface.
// Layer: the editor logic, plain C++; the window shows the text field over the box it gives.

#include <functional>
#include <string>

#include "model/cUtils.h"

namespace velmora {

class TDigitalDrawing;
class TGraphicObject;
class TTextDevice;

// Whether the user writes the object's label: a text device's, but for Vcc, ground and the
// numeric display, whose labels are fixed or missing.
bool HasEditableLabel(const TGraphicObject* object);

class TLabelEdit {
 public:
  explicit TLabelEdit(TDigitalDrawing& surface) : surface_(surface) {}

  // The device of the shown level whose written label lies under the point.
  TTextDevice* LabelAt(TPoint p) const;
  // Starts writing the device's label; false when its label is not the user's to write or the
  // device is not on the shown level. Raises OnBegin.
  bool Begin(TTextDevice& device);
  bool Active() const { return device_ != nullptr; }
  TTextDevice* Device() const { return device_; }
  // Where the text is written, in surface coordinates: over the label, or where an empty label
  // will sit.
  TRect Box() const;
  // The text becomes the label, as one undo step, unless it is unchanged or the device has left
  // the shown level meanwhile; true when the label changed. The writing ends either way.
  bool Commit(const std::string& text);
  // The writing ends and the label stays as it was.
  void Cancel();

  // The device the user placed last, named at once by a writing started with nothing selected.
  void Placed(TGraphicObject* object);
  // What a writing started by a command is for: the one object selected, or with nothing
  // selected the device placed last; none when that has no label to write.
  TTextDevice* Target(TGraphicObject* selected, bool anySelected) const;
  // The object goes: neither written nor named any more.
  void Forget(const TGraphicObject* object);
  // Another circuit, or another state of it, is shown.
  void Reset();

  std::function<void()> OnBegin;
  // The writing ended, kept or dropped: the text field goes.
  std::function<void()> OnEnd;
  // After a label changed: the windows that show the device's name catch up.
  std::function<void(TTextDevice& device)> OnChanged;

 private:
  bool OnShownLevel(const TTextDevice& device) const;
  // Ends the writing: the device it was for, none when there was no writing.
  TTextDevice* End();

  TDigitalDrawing& surface_;
  TTextDevice* device_ = nullptr;
  TTextDevice* placed_ = nullptr;
};

}  // namespace velmora
