#pragma once

// cExamples.h: BuildExamples and TCircuitBuilder.
// The example circuits that ship with Velmora, built with the core's own operations so that they
// can be made again (velmora-make-examples writes them into examples/).

#include <memory>
#include <string>
#include <vector>

#include "circuit/cMacro.h"

namespace velmora {

struct TExample {
  std::string FileName;     // in examples/
  std::string DisplayName;  // shown by the Parts Centre
  std::unique_ptr<TMacro> Root;
};

std::vector<TExample> BuildExamples();

// A full adder packed as a macro, embedded and closed: pins A, B (top), Cin (left), S (bottom),
// Cout (right).
std::unique_ptr<TMacro> FullAdderMacro();
// The same full adder inside `depth` levels of macros of its outline (1: FullAdderMacro), each
// level passing the five pins through tags.
std::unique_ptr<TMacro> NestedFullAdderMacro(int depth);

// Places devices and draws wires the way a user would: wires run horizontally, then vertically,
// then horizontally again; one output reaching several inputs branches at solder joints.
class TCircuitBuilder {
 public:
  explicit TCircuitBuilder(TMacro& level) : level_(level) {}

  template <class T, class... Args>
  T* Add(TPoint at, Args&&... args) {
    auto device = std::make_unique<T>(std::forward<Args>(args)...);
    device->Move(static_cast<float>(at.X), static_cast<float>(at.Y));
    device->UpdateVertices();
    return static_cast<T*>(level_.AddObject(std::move(device)));
  }
  // A labelled text device (input, output, switch) placed like Add.
  template <class T, class... Args>
  T* AddLabelled(TPoint at, const std::string& label, Args&&... args) {
    T* device = Add<T>(at, std::forward<Args>(args)...);
    device->SetLabelText(label);
    return device;
  }
  // A wire between two free pins or joints, through the bends given, or else horizontally to
  // the middle, vertically, and horizontally again.
  TWire* Wire(TNetNode& from, TNetNode& to, const std::vector<TPoint>& bends = {});
  TSolder* Joint(TPoint at);
  // One pin to several: a joint level with each target but the last, on the column x, and from
  // the last joint down (or up) to the last target.
  void Fan(TPin& from, const std::vector<TPin*>& to, int x);
  // A free annotation.
  void Note(TPoint at, const std::string& text, int size = 10);

 private:
  TMacro& level_;
};

}  // namespace velmora
