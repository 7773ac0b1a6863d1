#pragma once

// cConnect.h: TPin, TMacroPin, TWire and TSolder, the parts of nets.
// Pins, wires and solder joints. A net is the set of wires and joints reachable from one another
// with the pins at their ends; a value driven onto a pin travels along the whole net in one
// depth-first walk. References between pins, wires and joints are plain pointers that every
// operation here, and every destructor, keeps consistent in both directions.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "model/Csegment.h"

namespace velmora {

class TDevice;
class TWire;

// What a wire can end on: a pin or a solder joint.
class TNetNode : public TPolygon {
 public:
  // Joints are told apart from pins without a virtual call, on the propagation path.
  bool IsJoint() const { return isJoint_; }

  // A pin holds one wire; a joint holds up to three. Attaching to a full node changes nothing.
  virtual void AttachWire(TWire* wire) = 0;
  virtual void DetachWire(TWire* wire) = 0;
  virtual bool HoldsWire(const TWire* wire) const = 0;

  // Set only while a macro level checks the links of a file just read: the node is one of its.
  mutable bool InLevel = false;

 protected:
  explicit TNetNode(bool isJoint) : isJoint_(isJoint) {}

 private:
  const bool isJoint_;
};

// Pin kinds.
enum TPinKind : std::int32_t {
  pkPassive = 0,
  pkInput = 1,
  pkOutput = 2,
  pkTriState = 3,
};

class TPin : public TNetNode {
 public:
  static constexpr const char* StaticClassName = "TPin";

  TPin();
  ~TPin() override;

  TWire* Wire = nullptr;
  std::int32_t Kind = pkPassive;
  std::int32_t Value = 0;
  TDevice* Driver = nullptr;  // the device that drove the pin in this step
  std::int32_t Index = 0;     // position in its device's pin list, noted by the device's hit test
  // A tri-state output that its device enabled at its latest evaluation: a buffer's enable, a
  // memory reading, a tag whose inner net was driven.
  bool Enabled = false;

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;
  void WriteRunState(TSerializeWriter& writer) const override;
  void ReadRunState(TSerializeReader& reader) override;
  void DropLinks() override;
  void CheckLinks() const override;

  // Sets the value with its driver and, unless this is an input, pushes it along the net.
  // True when the value of any pin changed.
  bool SetValue(TDevice* driver, std::int32_t value);
  std::int32_t GetValue() const { return Value; }
  bool HasWire() const { return Wire != nullptr; }
  bool WireVisited() const;
  // Outputs drive their net in every step; tri-state outputs only while enabled.
  bool DrivesNet() const { return Kind == pkOutput || (Kind == pkTriState && Enabled); }
  // Moves a pin built about the origin so that it is centred on p.
  void PlaceAt(TPoint p);

  void AttachWire(TWire* wire) override;
  void DetachWire(TWire* wire) override;
  bool HoldsWire(const TWire* wire) const override { return Wire == wire; }
};

// A pin of a macro's outline, or the hidden pin of a tag; partners are linked both ways.
class TMacroPin final : public TPin {
 public:
  static constexpr const char* StaticClassName = "TMacroPin";

  ~TMacroPin() override;

  TMacroPin* Partner = nullptr;

  // Makes a and b partners, releasing whatever partners they had.
  static void Link(TMacroPin& a, TMacroPin& b);
  void Unlink();

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;
  void DropLinks() override;
  void CheckLinks() const override;
};

class TWire final : public TPolyline {
 public:
  static constexpr const char* StaticClassName = "TWire";

  TWire();
  ~TWire() override;

  std::int32_t Value = 0;
  std::int32_t Reserved = 0;  // always 0; kept in files
  TNetNode* EndA = nullptr;   // on the first point
  TNetNode* EndB = nullptr;   // on the last point
  bool Visited = false;
  // An enabled tri-state output drove the wire's net at the latest step; the screen shows it.
  bool TriStateDriven = false;
  mutable bool InLevel = false;  // as TNetNode::InLevel
  TRect MovedRect;               // results of the last FollowEnds
  bool EndsMoved = false;

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;
  void WriteRunState(TSerializeWriter& writer) const override;
  void ReadRunState(TSerializeReader& reader) override;
  void DropLinks() override;
  void CheckLinks() const override;
  // A screen with a colour scheme shows the wire in the colour of its state, at least as wide
  // as the scheme's wires; anything else gets the stored pen.
  void Paint(TCanvas& canvas) const override;

  bool Propagate(TDevice* driver, std::int32_t value);
  // The first pin of the kind on this wire's net; the caller clears the visited marks first.
  TPin* FindPinOfKind(std::int32_t kind);
  // The first pin on this wire's net other than own that drives it. It walks the whole net and
  // turns each of its marks over, so the net must be marked alike throughout, as a propagation
  // leaves it; it is again afterwards.
  TPin* FindOtherDriver(const TPin& own);

  void AttachEnd(TNetNode* node);
  void DetachEnd(TNetNode* node);
  int EndCount() const { return (EndA != nullptr) + (EndB != nullptr); }
  TColor GetColor() const { return Pen.Color; }
  void SetColor(TColor color) { Pen.Color = color; }

  // Cuts the wire at its last hit point into two new wires that take over its ends. This wire
  // is left without ends, for the caller to delete; the caller joins the halves with a joint.
  std::pair<std::unique_ptr<TWire>, std::unique_ptr<TWire>> Split();
  // Fills this new wire with w1 and w2 joined end to end where they meet at a joint, taking
  // over their far ends, which must be two different nodes. The caller deletes w1, w2 and the
  // joint.
  void Join(TWire& w1, TWire& w2);
  void Reverse();
  // Moves the end points onto the centres of the end objects; true when any moved.
  bool FollowEnds();

 private:
  // Hands this wire's place at node over to replacement.
  void Repoint(TNetNode* node, TWire* replacement);
};

// A joint's circle is one shared drawing about the origin, shown at the centre, for as long as
// the centre is whole; a fractional move, turning or scaling gives the joint its own points.
class TSolder final : public TNetNode {
 public:
  static constexpr const char* StaticClassName = "TSolder";

  TSolder();
  ~TSolder() override;

  TWire* WireA = nullptr;
  TWire* WireB = nullptr;
  TWire* WireC = nullptr;
  bool Visited = false;
  float CentreX = 0;
  float CentreY = 0;

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;
  void DropLinks() override;
  void CheckLinks() const override;

  void Clear() override;
  bool HitTest(int x, int y) override;
  void Paint(TCanvas& canvas) const override;
  void Rotate(float angle) override;
  void Scale(float sx, float sy) override;
  void Move(float dx, float dy) override;
  void UpdateVertices() override;
  TRect GetBounds() const override;
  FloatExtent GetExtent() const override;

  void AttachWire(TWire* wire) override;
  void DetachWire(TWire* wire) override;
  bool HoldsWire(const TWire* wire) const override;
  int WireCount() const;

  bool Propagate(TDevice* driver, std::int32_t value);
  TPin* FindPinOfKind(std::int32_t kind);
  // The first wire of the joint, whose state the joint shows on a screen with a scheme.
  const TWire* AnyWire() const;

  bool SharesCircle() const { return sharesCircle_; }

 private:
  void OwnCircle();
  std::optional<TColor> StateColour(const TCanvas& canvas) const;
  TPoint SharedCentre() const { return {static_cast<int>(CentreX), static_cast<int>(CentreY)}; }

  bool sharesCircle_ = true;
};

// Changes with every change of what is attached to what (pins, wires and joints), so that a
// cache built from nets can tell when it is stale.
std::uint64_t WiringVersion();

}  // namespace velmora
