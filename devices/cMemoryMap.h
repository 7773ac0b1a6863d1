#pragma once

// Memory map files: the contents of a memory device as the magic number ABCD, a word count and
// the words in address order, each a 32-bit little-endian number.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

class TMemoryDevice;

inline constexpr std::uint32_t MemoryMapMagic = 0xABCD;

// Base of every failure to read or write a memory map.
class EMemoryMapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The data does not begin with the magic number; the memory is untouched.
class EInvalidMemoryMap final : public EMemoryMapError {
 public:
  EInvalidMemoryMap() : EMemoryMapError("This is not a valid Memory Map file.") {}
};

// A file operation failed (the message gives the system's reason) or the data ended early. The
// words read before it stay stored.
class EMemoryMapFileError final : public EMemoryMapError {
 public:
  using EMemoryMapError::EMemoryMapError;
};

// All WordCount words of the memory.
std::string MemoryMapBytes(const TMemoryDevice& memory);
// Stores the map's words from address 0 on, as many as both the map and the memory hold; the
// low 16 bits of each.
void LoadMemoryMapBytes(TMemoryDevice& memory, std::string_view bytes);

// The same on files. Saving writes a temporary file beside the target and renames it over the
// target, so that a failed save leaves the previous file as it was.
void SaveMemoryMap(const TMemoryDevice& memory, const std::filesystem::path& path);
void LoadMemoryMap(TMemoryDevice& memory, const std::filesystem::path& path);

}  // namespace velmora
