/*
 * Turns macros, templates and single objects into byte strings and back, through one
 * TSerializeWriter or TSerializeReader per call. Each stream starts with a header, and the parts
 * after it must be read in the order they were written: descriptors then macro for a circuit,
 * outline then pins for a template, the object alone for a memory copy. Every reader looks up
 * classes in the one registry of StandardClasses. Results are handed over with TakeRoot once
 * Finish has returned, so a failed read throws and returns nothing.
 */
#include "persistence/cCircuitFile.h"

#include <optional>

#include "devices/cFlipFlop.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cMemory.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "model/CImage.h"

namespace velmora {

namespace {

// Reads what lies in front of the macro, after a header of a version this system reads.
struct TFront {
  TCircuitSummary Summary;
  // Kept apart from Summary.Topic, where a missing topic and an empty one look the same;
  // ReadCircuit overwrites the macro's topic only when this is set.
  std::optional<std::string> Topic;  // when the file names one
};

TFront ReadFront(TSerializeReader& reader) {
  TFront front;
  reader.ReadHeader();
  front.Summary.Version = reader.Version;
  // Checked before anything more is read, since the layout behind a later header is unknown.
  if (reader.Version > kCircuitFileVersion) throw ELaterVersion(reader.Version);
  if (reader.Version == 30) {
    // Read only to move past it; the strings that follow depend on the position.
    reader.ReadBool();
    front.Summary.DisplayName = reader.ReadStr();
    front.Summary.Datasheet = reader.ReadStr();
    front.Topic = std::to_string(reader.ReadInt());
  } else if (reader.Version == kCircuitFileVersion) {
    reader.ReadDescriptors();
    reader.FindStringDescriptor(kDescriptorDisplayName, front.Summary.DisplayName);
    reader.FindStringDescriptor(kDescriptorDatasheet, front.Summary.Datasheet);
    std::string topic;
    if (reader.FindStringDescriptor(kDescriptorTopic, topic)) front.Topic = topic;
  }
  front.Summary.Topic = front.Topic.value_or("");
  return front;
}

}  // namespace

// The user's message becomes what(); the number that was found stays in Version.
ELaterVersion::ELaterVersion(int version)
    : std::runtime_error(kLaterVersionMessage), Version(version) {}

const TClassRegistry& StandardClasses() {
  // Built on the first call and shared from then on; the language makes this initialisation happen
  // once even when threads race for it.
  static const TClassRegistry registry = [] {
    TClassRegistry classes;
    RegisterModelClasses(classes);
    RegisterCircuitClasses(classes);
    RegisterGateClasses(classes);
    RegisterFlipFlopClasses(classes);
    RegisterSourceClasses(classes);
    RegisterInteractiveClasses(classes);
    RegisterOutputClasses(classes);
    RegisterMemoryClasses(classes);
    return classes;
  }();
  return registry;
}

TCircuitFile ReadCircuit(std::string_view bytes, const std::function<void(int)>& onProgress) {
  TSerializeReader reader(bytes, kCircuitFileType, StandardClasses());
  reader.OnProgress = onProgress;
  TFront front = ReadFront(reader);
  TMacro* root = reader.ReadRoot<TMacro>();
  reader.Finish();
  // TakeRoot turns the bare root pointer into an owned one. Only Summary is moved out of front, so
  // its separate Topic is still usable below.
  TCircuitFile file{reader.TakeRoot(root), std::move(front.Summary)};
  // The macro's own record keeps no topic; the file carries it in front.
  if (front.Topic) file.Macro->HelpTopic = *front.Topic;
  return file;
}

TCircuitSummary ReadCircuitSummary(std::string_view bytes) {
  TSerializeReader reader(bytes, kCircuitFileType, StandardClasses());
  return ReadFront(reader).Summary;
}

// Stops after the header and compares nothing, so a version above the present one is returned here
// where ReadFront would throw.
int ReadCircuitVersion(std::string_view bytes) {
  TSerializeReader reader(bytes, kCircuitFileType, StandardClasses());
  reader.ReadHeader();
  return reader.Version;
}

std::string WriteCircuit(const TMacro& macro, const std::string& displayName) {
  std::string bytes;
  TSerializeWriter writer(bytes, kCircuitFileType, kCircuitFileVersion);
  writer.WriteHeader();
  writer.AddStringDescriptor(kDescriptorDisplayName, displayName);
  writer.AddStringDescriptor(kDescriptorDatasheet, macro.Datasheet);
  writer.AddStringDescriptor(kDescriptorTopic, macro.HelpTopic);
  // The descriptors must be added before this call and written ahead of the macro, because
  // ReadFront looks for them straight after the header.
  writer.WriteDescriptors();
  writer.WriteObject(&macro);
  return bytes;
}

std::string WriteTemplate(const TMacro& macro) {
  std::string bytes;
  TSerializeWriter writer(bytes, kTemplateFileType, kTemplateFileVersion);
  writer.WriteHeader();
  writer.WriteObject(macro.Items.get());
  TGraphicList pins;
  for (int i = 0; i < macro.PinCount(); ++i) {
    // Fresh pins are written instead of the macro's own, which may have a partner, a wire or
    // another kind; ReadTemplate refuses such pins.
    auto pin = std::make_unique<TMacroPin>();
    TPointF centre = macro.Pin(i)->GetCentre();
    pin->Move(centre.X, centre.Y);
    pin->UpdateVertices();
    pins.Add(std::move(pin));
  }
  writer.WriteObject(&pins);
  return bytes;
}

TTemplate ReadTemplate(std::string_view bytes) {
  TSerializeReader reader(bytes, kTemplateFileType, StandardClasses());
  reader.ReadHeader();
  auto* outline = static_cast<TSerializeList*>(reader.ReadRoot(ListSlot<TGraphicObject>));
  auto* pins = reader.ReadRoot<TGraphicList>();
  for (const TSerialize* item : *pins->Items) {
    const auto* pin = dynamic_cast<const TMacroPin*>(item);
    // The cast gives null for another class and for a null entry alike, so both are refused.
    if (pin == nullptr) {
      throw EReadError("a template's pin list holds something other than macro pins");
    }
    // The editor links them once they are in place; a template knows no partners or wires.
    if (pin->Partner != nullptr || pin->Wire != nullptr || pin->Kind != pkPassive) {
      throw EReadError("a template's pin is not a new, unlinked pin");
    }
  }
  reader.Finish();
  return {reader.TakeRoot(outline), reader.TakeRoot(pins)};
}

void ApplyTemplate(TMacro& macro, TTemplate&& outline) {
  macro.Items = std::move(outline.Outline);
  macro.Pins = std::move(outline.Pins);
  // The old lists have just been replaced, so no hit pointer may go on naming one of their
  // entries.
  macro.HitItem = nullptr;
  macro.HitPin = nullptr;
}

std::string WriteObjectStream(const TSerialize& object, TRunState runState) {
  std::string bytes;
  TSerializeWriter writer(bytes, kCircuitFileType, kCircuitFileVersion);
  // Must be set before the object is written, and ReadObjectStream needs the same choice to read
  // the bytes back.
  writer.KeepsRunState = runState == TRunState::Kept;
  writer.WriteHeader();
  // The object follows the header with no descriptors between, so these bytes are for
  // ReadObjectStream and not for ReadCircuit, despite the shared type and version.
  writer.WriteObject(&object);
  return bytes;
}

std::unique_ptr<TSerialize> ReadObjectStream(std::string_view bytes, const TSlot& expected,
                                             TRunState runState) {
  TSerializeReader reader(bytes, kCircuitFileType, StandardClasses());
  reader.KeepsRunState = runState == TRunState::Kept;
  reader.ReadHeader();
  TSerialize* root = reader.ReadRoot(expected);
  reader.Finish();
  return reader.TakeRoot(root);
}

void PlaceInsertedMacro(TMacro& macro, TPoint drop, const std::function<TPoint(TPoint)>& snap) {
  macro.Closed = true;
  macro.Embedded = true;
  macro.Current = false;
  // The outline alone is measured.
  const bool showPins = macro.ShowPins;
  macro.ShowPins = false;
  const FloatExtent extent = macro.GetExtent();
  // Brings the outline's top-left corner to the origin, so that the second move can use the
  // snapped corner directly as its offset.
  macro.Move(-extent.MinX, -extent.MinY);
  const float halfWidth = (extent.MaxX - extent.MinX) / 2;
  const float halfHeight = (extent.MaxY - extent.MinY) / 2;
  // The corner is snapped, not the centre. An outline from (10, 20) to (50, 40) dropped at (100,
  // 100) has halves 20 and 10, so snap receives (80, 90).
  const TPoint corner = snap({RoundToInt(static_cast<float>(drop.X) - halfWidth),
                              RoundToInt(static_cast<float>(drop.Y) - halfHeight)});
  macro.Move(static_cast<float>(corner.X), static_cast<float>(corner.Y));
  macro.UpdateVertices();
  macro.ShowPins = showPins;
}

}  // namespace velmora
