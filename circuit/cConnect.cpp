/*
 * Links pins, wires and joints into nets and carries values along them. A driven pin hands its
 * value to its wire, the wire to both of its ends, and a joint to its other wires, until pins end
 * each branch. Visited marks on wires and joints stop a walk from circling a loop; walks leave
 * them set, so they must be alike across the net before the next one. Attaching or detaching
 * updates one side only, and the caller does the other. Such changes also raise a version counter
 * that tells caches they are stale.
 */
#include "circuit/cConnect.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace velmora {

namespace {

constexpr TColor kPinBrush = clWhite;

std::atomic<std::uint64_t> wiringVersion{0};

// Every change of what ends on what goes through here.
void WiringChanged() {
  // Relaxed order makes the count itself atomic but publishes no other data, so it serves only for
  // comparing versions.
  wiringVersion.fetch_add(1, std::memory_order_relaxed);
}

// Wires of a joint in slot order.
template <class TJoint, class F>
void ForEachSlot(TJoint& joint, F f) {
  f(joint.WireA);
  f(joint.WireB);
  f(joint.WireC);
}

// Depth first over the net from a wire or a joint until match accepts a pin at a wire's end. A
// wire or joint whose mark equals `mark` counts as reached; reaching one sets its mark so.
template <class Match>
TPin* SearchNet(TWire& wire, bool mark, const Match& match);

template <class Match>
TPin* SearchNet(TSolder& joint, bool mark, const Match& match) {
  // The mark is set before going deeper, so that a loop of wires leading back to this joint finds
  // it reached and the recursion ends.
  joint.Visited = mark;
  TPin* found = nullptr;
  ForEachSlot(joint, [&](TWire* wire) {
    if (found == nullptr && wire != nullptr && wire->Visited != mark) {
      found = SearchNet(*wire, mark, match);
    }
  });
  return found;
}

template <class Match>
TPin* SearchNet(TWire& wire, bool mark, const Match& match) {
  wire.Visited = mark;
  for (TNetNode* end : {wire.EndA, wire.EndB}) {
    if (end == nullptr) continue;
    TPin* found = nullptr;
    // A pin is a leaf: it is offered to match, and the walk does not go through it into its
    // device.
    if (!end->IsJoint()) {
      auto* pin = static_cast<TPin*>(end);
      if (match(*pin)) found = pin;
    } else if (auto* joint = static_cast<TSolder*>(end); joint->Visited != mark) {
      found = SearchNet(*joint, mark, match);
    }
    if (found != nullptr) return found;
  }
  return nullptr;
}

auto OfKind(std::int32_t kind) {
  return [kind](TPin& pin) { return pin.Kind == kind; };
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TPin

TPin::TPin() : TNetNode(false) {
  AddPoints({{4, 4}, {4, -4}, {-4, -4}, {-4, 4}});
  UpdateVertices();
  Brush.Color = kPinBrush;
  Rotatable = false;
  Sizable = false;
}

TPin::~TPin() {
  // Clears the wire's pointer to this pin, which would otherwise dangle. The wire itself stays,
  // with one end free.
  if (Wire != nullptr) Wire->DetachEnd(this);
}

void TPin::Write(TSerializeWriter& writer) const {
  TPolygon::Write(writer);
  writer.WriteInt(Kind);
  writer.WriteObject(Wire);
}

void TPin::Read(TSerializeReader& reader) {
  TPolygon::Read(reader);
  Kind = reader.ReadInt();
  Wire = reader.ReadLink<TWire>();
  WiringChanged();
}

// Driver is left out of the run state; the next SetValue notes it again.
void TPin::WriteRunState(TSerializeWriter& writer) const {
  TNetNode::WriteRunState(writer);
  writer.WriteInt(Value);
  writer.WriteBool(Enabled);
}

void TPin::ReadRunState(TSerializeReader& reader) {
  TNetNode::ReadRunState(reader);
  Value = reader.ReadInt();
  Enabled = reader.ReadBool();
}

// Forgets the links without telling the other side, unlike DetachWire with DetachEnd. The
// destructor then finds no wire to reach, even if that wire has already gone.
void TPin::DropLinks() {
  WiringChanged();
  Wire = nullptr;
  Driver = nullptr;
}

void TPin::CheckLinks() const {
  if (Wire != nullptr && Wire->EndA != this && Wire->EndB != this) {
    throw EReadError("a pin's wire does not end on the pin");
  }
}

bool TPin::SetValue(TDevice* driver, std::int32_t value) {
  Driver = driver;
  bool changed = false;
  if (value != Value) {
    Value = value;
    changed = true;
  }
  // The value is pushed even when this pin already had it, since the rest of the net may differ.
  // The Visited test ends the recursion: the wire marks itself and then calls SetValue on both its
  // ends, this pin included, which finds the wire visited and returns.
  if (Wire != nullptr && !Wire->Visited && Kind != pkInput) {
    // The call stands before "|| changed" so that short-circuiting cannot skip the propagation
    // once something has changed.
    changed = Wire->Propagate(driver, value) || changed;
  }
  return changed;
}

bool TPin::WireVisited() const {
  return Wire != nullptr && Wire->Visited;
}

void TPin::PlaceAt(TPoint p) {
  Move(static_cast<float>(p.X), static_cast<float>(p.Y));
  UpdateVertices();
}

void TPin::AttachWire(TWire* wire) {
  WiringChanged();
  if (Wire == nullptr) Wire = wire;
}

void TPin::DetachWire(TWire* wire) {
  WiringChanged();
  if (Wire == wire) Wire = nullptr;
}

// ---------------------------------------------------------------------------------------------
// TMacroPin

TMacroPin::~TMacroPin() {
  Unlink();
}

void TMacroPin::Link(TMacroPin& a, TMacroPin& b) {
  // Both are released first, so that a former partner does not go on pointing at a or b.
  a.Unlink();
  b.Unlink();
  a.Partner = &b;
  b.Partner = &a;
}

void TMacroPin::Unlink() {
  // Neither side is driven through the link any more.
  if (Partner != nullptr && Partner->Partner == this) {
    Partner->Partner = nullptr;
    Partner->Enabled = false;
  }
  Partner = nullptr;
  Enabled = false;
}

void TMacroPin::Write(TSerializeWriter& writer) const {
  TPin::Write(writer);
  writer.WriteObject(Partner);
}

void TMacroPin::Read(TSerializeReader& reader) {
  TPin::Read(reader);
  Partner = reader.ReadLink<TMacroPin>();
}

void TMacroPin::DropLinks() {
  TPin::DropLinks();
  Partner = nullptr;
}

void TMacroPin::CheckLinks() const {
  TPin::CheckLinks();
  if (Partner != nullptr && (Partner == this || Partner->Partner != this)) {
    throw EReadError("a macro pin's partner does not name it back");
  }
}

// ---------------------------------------------------------------------------------------------
// TWire

TWire::TWire() {
  Rotatable = false;
  Sizable = false;
}

TWire::~TWire() {
  // Each end forgets the wire. The nodes do not call back into the wire, so the order of the two
  // does not matter.
  if (EndA != nullptr) EndA->DetachWire(this);
  if (EndB != nullptr) EndB->DetachWire(this);
}

void TWire::Write(TSerializeWriter& writer) const {
  TSegment::Write(writer);
  writer.WriteInt(Reserved);
  writer.WriteObject(EndA);
  writer.WriteObject(EndB);
}

void TWire::Read(TSerializeReader& reader) {
  TSegment::Read(reader);
  Reserved = reader.ReadInt();
  EndA = reader.ReadLinkOf<TNetNode, TPin, TSolder>();
  EndB = reader.ReadLinkOf<TNetNode, TPin, TSolder>();
  WiringChanged();
}

void TWire::WriteRunState(TSerializeWriter& writer) const {
  TPolyline::WriteRunState(writer);
  writer.WriteInt(Value);
}

void TWire::ReadRunState(TSerializeReader& reader) {
  TPolyline::ReadRunState(reader);
  Value = reader.ReadInt();
}

void TWire::DropLinks() {
  WiringChanged();
  EndA = nullptr;
  EndB = nullptr;
}

void TWire::CheckLinks() const {
  // DetachEnd clears only the first end that matches, so a node held at both ends would stay
  // behind as a dangling pointer once it was deleted.
  if (EndA != nullptr && EndA == EndB) throw EReadError("a wire ends twice on one object");
  for (const TNetNode* end : {EndA, EndB}) {
    if (end != nullptr && !end->HoldsWire(this)) {
      throw EReadError("a wire's end does not hold the wire");
    }
  }
}

void TWire::Paint(TCanvas& canvas) const {
  const TCanvasScheme* scheme = canvas.Screen.Scheme;
  if (scheme == nullptr) {
    TPolyline::Paint(canvas);
    return;
  }
  {
    TPenBrushKeeper keep(canvas);
    canvas.Pen = Pen;
    canvas.Pen.Color = scheme->StateColour(Value, TriStateDriven);
    // A stored width of 1 under a scheme width of 2 is drawn as 2, while a stored width of 3 stays
    // 3.
    canvas.Pen.Width = std::max(Pen.Width, scheme->WireWidth);
    DrawLine(canvas, false);
  }
  TSegment::Paint(canvas);
}

bool TWire::Propagate(TDevice* driver, std::int32_t value) {
  Value = value;
  // Marked before the ends are visited, because the pins and joints there look at this mark to
  // avoid coming straight back. The result tells of changed pins only; a new value on the wire
  // alone does not count.
  Visited = true;
  bool changed = false;
  for (TNetNode* end : {EndA, EndB}) {
    if (end == nullptr) continue;
    if (!end->IsJoint()) {
      changed = static_cast<TPin*>(end)->SetValue(driver, value) || changed;
    } else if (auto* joint = static_cast<TSolder*>(end); !joint->Visited) {
      changed = joint->Propagate(driver, value) || changed;
    }
  }
  return changed;
}

TPin* TWire::FindPinOfKind(std::int32_t kind) {
  return SearchNet(*this, true, OfKind(kind));
}

TPin* TWire::FindOtherDriver(const TPin& own) {
  TPin* found = nullptr;
  // The opposite of this wire's own mark means "not yet reached" all over an evenly marked net:
  // after a propagation the marks are true, so this walk writes false. That saves a pass to clear
  // them.
  SearchNet(*this, !Visited, [&](TPin& pin) {
    if (found == nullptr && pin.DrivesNet() && &pin != &own) found = &pin;
    return false;  // on to the end: every mark of the net must turn
  });
  return found;
}

void TWire::AttachEnd(TNetNode* node) {
  WiringChanged();
  if (node == nullptr) return;
  // Takes the first free end and leaves the node's own slot alone; the caller pairs this with
  // AttachWire on the node.
  if (EndA == nullptr) {
    EndA = node;
  } else if (EndB == nullptr) {
    EndB = node;
  }
}

void TWire::DetachEnd(TNetNode* node) {
  WiringChanged();
  if (node == nullptr) return;
  if (EndA == node) {
    EndA = nullptr;
  } else if (EndB == node) {
    EndB = nullptr;
  }
}

void TWire::Repoint(TNetNode* node, TWire* replacement) {
  if (node == nullptr) return;
  // The old wire must leave first: a pin has one slot and ignores a second wire, so attaching
  // first would leave it with none. The replacement's EndA or EndB is set by the caller.
  node->DetachWire(this);
  node->AttachWire(replacement);
}

std::pair<std::unique_ptr<TWire>, std::unique_ptr<TWire>> TWire::Split() {
  auto first = std::make_unique<TWire>();
  auto second = std::make_unique<TWire>();
  WiringChanged();
  // The cut sides, first's EndB and second's EndA, stay null for the joint to fill. Only colour is
  // copied, so both halves start with Value 0 until the next propagation.
  first->EndA = EndA;
  first->SetColor(GetColor());
  second->EndB = EndB;
  second->SetColor(GetColor());
  Repoint(EndA, first.get());
  Repoint(EndB, second.get());

  // HitSegment is the index of the vertex that begins the hit segment. With vertices 0 to 3 and
  // HitSegment 1, first gets 0, 1 and the hit point, and second gets the hit point, 2 and 3.
  for (int i = 0; i <= HitSegment && i < Vertices.Count(); ++i)
    first->AddPoint(GetVertex(i));
  first->AddPoint(HitPoint);
  second->AddPoint(HitPoint);
  for (int i = HitSegment + 1; i < Vertices.Count(); ++i)
    second->AddPoint(GetVertex(i));

  // The halves hold the ends now; this wire must not detach them when it is deleted.
  EndA = nullptr;
  EndB = nullptr;
  return {std::move(first), std::move(second)};
}

void TWire::Join(TWire& w1, TWire& w2) {
  // Turns the wires so that w1 ends and w2 begins at the joint J. From w1 = J-P and w2 = J-Q, w1
  // becomes P-J; from P-J and Q-J, w2 becomes J-Q; from J-P and Q-J, both turn. Equal far ends
  // would mislead these tests: P-J and J-P are already in order, yet the last test would turn
  // both.
  if (w1.EndA == w2.EndA) w1.Reverse();
  if (w1.EndB == w2.EndB) w2.Reverse();
  if (w1.EndA == w2.EndB) {
    w1.Reverse();
    w2.Reverse();
  }
  for (int i = 0; i < w1.Vertices.Count(); ++i)
    AddPoint(w1.GetVertex(i));
  // Starts at 1 because w2's first vertex is the meeting point, already added as w1's last.
  for (int i = 1; i < w2.Vertices.Count(); ++i)
    AddPoint(w2.GetVertex(i));

  WiringChanged();
  EndA = w1.EndA;
  EndB = w2.EndB;
  // w1 and w2 keep their end pointers, but deleting them leaves the far nodes alone: DetachWire
  // clears a slot only if it holds the very wire given, and the slot now holds this one.
  w1.Repoint(EndA, this);
  w2.Repoint(EndB, this);
  SetColor(w1.GetColor());
}

void TWire::Reverse() {
  // A copy is needed, since writing the points back to front in place would overwrite those still
  // to be read. Points and ends are swapped together to keep EndA on the first point. The same
  // nodes stay attached, so the wiring version is not raised.
  const std::vector<TPoint> vertices = Vertices.Points();
  const int n = static_cast<int>(vertices.size());
  for (int i = 0; i < n; ++i) {
    TFloatPoint& p = GetPoint(i);
    p.X = static_cast<float>(vertices[static_cast<std::size_t>(n - 1 - i)].X);
    p.Y = static_cast<float>(vertices[static_cast<std::size_t>(n - 1 - i)].Y);
  }
  UpdateVertices();
  std::swap(EndA, EndB);
}

bool TWire::FollowEnds() {
  EndsMoved = false;
  MovedRect = {};
  const int n = Vertices.Count();
  // With fewer than two points there is no neighbour to form a segment with.
  if (n < 2) return false;
  const int grow = 2 * Pen.UsedWidth();

  auto follow = [&](TNetNode* end, int vertex, int neighbour) {
    if (end == nullptr) return;
    const TPoint c = RoundPoint(end->GetCentre());
    TPoint old = GetVertex(vertex);
    if (old == c) return;
    TPoint next = GetVertex(neighbour);
    // Moving an end point changes only the segment to its neighbour, so the area to redraw is that
    // segment's old and new boxes, widened by twice the pen's width. For four points these are
    // segments 0-1 and 3-2.
    TRect before = RectFromPoints(old, next);
    TRect after = RectFromPoints(c, next);
    InflateRectBy(before, grow);
    InflateRectBy(after, grow);
    MovedRect = UnionRect(MovedRect, UnionRect(before, after));
    SetPoint(vertex, c);
    EndsMoved = true;
  };
  follow(EndA, 0, 1);
  follow(EndB, n - 1, n - 2);
  return EndsMoved;
}

// ---------------------------------------------------------------------------------------------
// TSolder

namespace {

void AddJointCircle(TPolygon& joint) {
  joint.AddArc(true, 0, 0, 0, 360, 2, 2);
  // The qualified call bypasses TSolder's override, which does nothing while a joint shares the
  // circle.
  joint.TPolygon::UpdateVertices();
}

// The circle that every joint at a whole centre shows, in the joint's own pen and brush.
const TPolygon& SharedJointCircle() {
  static const TPolygon* circle = [] {
    auto* shape = new TPolygon;  // kept for the life of the program, like the joints it serves
    AddJointCircle(*shape);
    return shape;
  }();
  return *circle;
}

}  // namespace

TSolder::TSolder() : TNetNode(true) {
  Brush.Color = clBlack;
  Rotatable = false;
  Sizable = false;
}

TSolder::~TSolder() {
  // DetachEnd changes the wire only, so the slots hold still during this walk.
  ForEachSlot(*this, [this](TWire* wire) {
    if (wire != nullptr) wire->DetachEnd(this);
  });
}

void TSolder::Write(TSerializeWriter& writer) const {
  // Neither the points nor any turning or scaling is written; a joint read back gets its circle
  // from the centre alone. Read takes the fields in this same order.
  writer.WriteSingle(CentreX);
  writer.WriteSingle(CentreY);
  ForEachSlot(*this, [&writer](const TWire* wire) { writer.WriteObject(wire); });
}

void TSolder::Read(TSerializeReader& reader) {
  CentreX = reader.ReadSingle();
  CentreY = reader.ReadSingle();
  ForEachSlot(*this, [&reader](TWire*& wire) { wire = reader.ReadLink<TWire>(); });
  WiringChanged();
  // A centre of (10, 20) goes on using the shared circle, while (10.5, 20) needs points of its
  // own.
  if (sharesCircle_ && !IsSharedDrawingOffset(CentreX, CentreY)) OwnCircle();
}

// Goes one way: nothing sets the joint back to sharing. It builds the circle at the present
// centre, so it must run before CentreX or CentreY changes.
void TSolder::OwnCircle() {
  if (!sharesCircle_) return;
  sharesCircle_ = false;
  AddJointCircle(*this);
  // TSolder's own Move would also add the offset to the centre, turning a CentreX of 10 into 20.
  TPolygon::Move(CentreX, CentreY);
  TPolygon::UpdateVertices();
}

void TSolder::Clear() {
  // Without its own points first, a cleared joint would still show and answer hits as the shared
  // circle.
  OwnCircle();
  TPolygon::Clear();
}

bool TSolder::HitTest(int x, int y) {
  if (!sharesCircle_) return TPolygon::HitTest(x, y);
  const TPoint centre = SharedCentre();
  // The point is brought into the circle's coordinates about the origin: with the centre at (100,
  // 50), a hit at (101, 50) is tested as (1, 0).
  return SharedJointCircle().Vertices.PtInPolygon(x - centre.X, y - centre.Y);
}

void TSolder::Paint(TCanvas& canvas) const {
  if (!sharesCircle_) {
    PaintShape(canvas, *this, StateColour(canvas));
    TSegment::Paint(canvas);
    return;
  }
  TCanvasShift shift(canvas, SharedCentre());
  PaintShape(canvas, SharedJointCircle(), StateColour(canvas));
}

const TWire* TSolder::AnyWire() const {
  return WireA != nullptr ? WireA : WireB != nullptr ? WireB : WireC;
}

std::optional<TColor> TSolder::StateColour(const TCanvas& canvas) const {
  const TCanvasScheme* scheme = canvas.Screen.Scheme;
  const TWire* wire = AnyWire();
  // A joint without wires has no state to show, so it gets no state colour even under a scheme.
  if (scheme == nullptr || wire == nullptr) return std::nullopt;
  return scheme->StateColour(wire->Value, wire->TriStateDriven);
}

void TSolder::Rotate(float angle) {
  OwnCircle();
  TPolygon::Rotate(angle);
}

void TSolder::Scale(float sx, float sy) {
  OwnCircle();
  TPolygon::Scale(sx, sy);
}

void TSolder::UpdateVertices() {
  // While the circle is shared the joint has no points from which to compute vertices.
  if (!sharesCircle_) TPolygon::UpdateVertices();
}

TRect TSolder::GetBounds() const {
  if (!sharesCircle_) return TPolygon::GetBounds();
  // SharedCentre cuts to int, which loses nothing here because a sharing joint's centre is whole.
  return BoundsOf(SharedJointCircle().Vertices).Shifted(SharedCentre());
}

FloatExtent TSolder::GetExtent() const {
  if (!sharesCircle_) return TPolygon::GetExtent();
  return SharedJointCircle().GetExtent().Shifted(CentreX, CentreY);
}

void TSolder::DropLinks() {
  WiringChanged();
  ForEachSlot(*this, [](TWire*& wire) { wire = nullptr; });
}

void TSolder::CheckLinks() const {
  // DetachWire empties just one slot, so a wire held twice would leave a dangling pointer behind
  // when deleted.
  if ((WireA != nullptr && (WireA == WireB || WireA == WireC)) ||
      (WireB != nullptr && WireB == WireC)) {
    throw EReadError("a joint holds one wire twice");
  }
  ForEachSlot(*this, [this](const TWire* wire) {
    if (wire != nullptr && wire->EndA != this && wire->EndB != this) {
      throw EReadError("a joint's wire does not end on the joint");
    }
  });
}

void TSolder::Move(float dx, float dy) {
  // The new centre decides, but the circle is built at the old one and then moved. From (10, 20)
  // by 0.5 across, OwnCircle draws at (10, 20), the polygon moves to (10.5, 20), and CentreX
  // follows last.
  if (sharesCircle_ && !IsSharedDrawingOffset(CentreX + dx, CentreY + dy)) OwnCircle();
  if (!sharesCircle_) TPolygon::Move(dx, dy);
  CentreX += dx;
  CentreY += dy;
}

void TSolder::AttachWire(TWire* wire) {
  WiringChanged();
  if (WireA == nullptr) {
    WireA = wire;
  } else if (WireB == nullptr) {
    WireB = wire;
  } else if (WireC == nullptr) {
    WireC = wire;
  }
}

void TSolder::DetachWire(TWire* wire) {
  WiringChanged();
  if (WireA == wire) {
    WireA = nullptr;
  } else if (WireB == wire) {
    WireB = nullptr;
  } else if (WireC == wire) {
    WireC = nullptr;
  }
}

bool TSolder::HoldsWire(const TWire* wire) const {
  // A null wire matches an empty slot, so the answer means something only for a real wire.
  return WireA == wire || WireB == wire || WireC == wire;
}

int TSolder::WireCount() const {
  return (WireA != nullptr) + (WireB != nullptr) + (WireC != nullptr);
}

bool TSolder::Propagate(TDevice* driver, std::int32_t value) {
  // The joint stores no value of its own. Its mark keeps a second wire that leads back here from
  // starting the walk again.
  Visited = true;
  bool changed = false;
  ForEachSlot(*this, [&](TWire* wire) {
    if (wire != nullptr && !wire->Visited) changed = wire->Propagate(driver, value) || changed;
  });
  return changed;
}

TPin* TSolder::FindPinOfKind(std::int32_t kind) {
  // Marks what it reaches with true and stops at the first match, so the net may be left partly
  // marked.
  return SearchNet(*this, true, OfKind(kind));
}

std::uint64_t WiringVersion() {
  return wiringVersion.load(std::memory_order_relaxed);
}

}  // namespace velmora
