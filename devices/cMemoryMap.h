#pragma once

// cMemoryMap.h: memory map files, and EInvalidMemoryMap.
// Memory map files: the contents of a memory device as the magic number ABCD, a word count and
// the words in address order, each a 32-bit little-endian number.
//
// Loading throws EInvalidMemoryMap when the data does not begin with the magic number (the memory
// is untouched), and EFileError when a file operation fails, with the system's reason, or when
// the data ends before the words it announces (the words before stay stored). Saving throws
// EFileError.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "persistence/cFileIO.h"

namespace velmora {

class TMemoryDevice;

inline constexpr std::uint32_t MemoryMapMagic = 0xABCD;

class EInvalidMemoryMap final : public std::runtime_error {
 public:
  EInvalidMemoryMap() : std::runtime_error("This is not a valid Memory Map file.") {}
};

// All WordCount words of the memory.
std::string MemoryMapBytes(const TMemoryDevice& memory);
// Stores the map's words from address 0 on, as many as both the map and the memory hold; the
// low 16 bits of each.
void LoadMemoryMapBytes(TMemoryDevice& memory, std::string_view bytes);

// The same on files; saving replaces the file only once the new one is complete.
void SaveMemoryMap(const TMemoryDevice& memory, const std::filesystem::path& path);
// Reads no more of the file than the memory can take.
void LoadMemoryMap(TMemoryDevice& memory, const std::filesystem::path& path);

}  // namespace velmora
