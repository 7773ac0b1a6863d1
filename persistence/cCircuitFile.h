#pragma once

// cCircuitFile.h: circuit, template and clipboard streams.
// Layer: the circuit files, above the devices (StandardClasses registers every class) and
// below the editor.
//
// Circuit, template and clipboard streams as plain functions: the drawing surface and the command
// line wrap them with cursors, status windows and messages. Reading throws EInvalidFileType,
// ELaterVersion or EReadError; file access throws EFileError with the operating system's reason.

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "circuit/cMacro.h"
#include "persistence/cFileIO.h"
#include "persistence/cSerialize.h"

namespace velmora {

inline constexpr int kCircuitFileType = 50397;
inline constexpr int kCircuitFileVersion = 34;
inline constexpr int kTemplateFileType = 60697;
inline constexpr int kTemplateFileVersion = 20;

// Descriptor ids of a circuit file.
inline constexpr int kDescriptorDisplayName = 100;
inline constexpr int kDescriptorDatasheet = 101;
inline constexpr int kDescriptorTopic = 102;

// What the user is told when a file cannot be read.
inline constexpr const char* kNotACircuitFileMessage = "This is not a valid Velmora file.";
inline constexpr const char* kNotATemplateFileMessage =
    "This is not a valid Velmora Template file.";
inline constexpr const char* kReadErrorMessage =
    "An error has occurred trying to read this Velmora file.";
inline constexpr const char* kLaterVersionMessage =
    "You need a later version of Velmora to read this file.";

// The read error message, then why the reader gave up (with the byte offset where it did).
inline std::string ReadErrorMessage(const std::string& reason) {
  return std::string(kReadErrorMessage) + " Reason: " + reason;
}

// A circuit file of a version this system does not know yet.
class ELaterVersion : public std::runtime_error {
 public:
  explicit ELaterVersion(int version);
  int Version;
};

// The classes every stream of the system can hold.
const TClassRegistry& StandardClasses();

struct TCircuitSummary {
  std::string DisplayName;
  std::string Datasheet;
  std::string Topic;
  int Version = 0;
};

struct TCircuitFile {
  std::unique_ptr<TMacro> Macro;
  TCircuitSummary Summary;
};

// Reads a circuit file of any version up to the present one. The macro keeps the datasheet topic
// that the file names in front of it.
TCircuitFile ReadCircuit(std::string_view bytes,
                         const std::function<void(int percent)>& onProgress = {});
// Only what lies in front of the macro: the display name, datasheet and topic.
TCircuitSummary ReadCircuitSummary(std::string_view bytes);
// Only the version that the header names, of any number.
int ReadCircuitVersion(std::string_view bytes);
// A circuit file of the present version holding the macro, its display name, its datasheet and
// its topic.
std::string WriteCircuit(const TMacro& macro, const std::string& displayName);

struct TTemplate {
  std::unique_ptr<TSerializeList> Outline;  // graphic objects
  std::unique_ptr<TGraphicList> Pins;       // TMacroPin objects, unlinked
};

// A macro's outline, and a new unlinked pin on the centre of each of its pins.
std::string WriteTemplate(const TMacro& macro);
TTemplate ReadTemplate(std::string_view bytes);
// Replaces the macro's outline and pins by the template's.
void ApplyTemplate(TMacro& macro, TTemplate&& outline);

// The clipboard's deep copy: the object and all it references streamed through memory and read
// back; references leading out of what was written are dropped. The undo history's copies keep
// the run state too; a copy read back must be read as it was written.
enum class TRunState { Left, Kept };
std::string WriteObjectStream(const TSerialize& object, TRunState runState = TRunState::Left);
std::unique_ptr<TSerialize> ReadObjectStream(std::string_view bytes, const TSlot& expected,
                                             TRunState runState = TRunState::Left);
template <class T>
std::unique_ptr<T> ReadObjectStreamOf(std::string_view bytes,
                                      TRunState runState = TRunState::Left) {
  return std::unique_ptr<T>(
      static_cast<T*>(ReadObjectStream(bytes, OwnedSlot<T>, runState).release()));
}
template <class T>
std::unique_ptr<T> DeepCopy(const T& object) {
  return ReadObjectStreamOf<T>(WriteObjectStream(object));
}

// Prepares a macro read from a file for placing inside another: closed, embedded, not shown, with
// the top-left corner of its outline on the snapped point half its size up and left of drop.
void PlaceInsertedMacro(TMacro& macro, TPoint drop, const std::function<TPoint(TPoint)>& snap);

}  // namespace velmora
