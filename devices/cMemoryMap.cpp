/*
 * Turns the contents of a memory device into memory map bytes and back. The byte functions and the
 * file functions share one reader and one writer, so both forms have the same layout. Loading
 * checks the magic number before it stores anything, then writes word by word into the live
 * memory.
 */
#include "devices/cMemoryMap.h"

#include <algorithm>
#include <string>

#include "devices/cMemory.h"

namespace velmora {

namespace {

constexpr std::size_t kNumberSize = 4;

void AppendNumber(std::string& bytes, std::uint32_t value) {
  for (std::size_t i = 0; i < kNumberSize; ++i)
    bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Stores each word as soon as it is read, so that a map that ends early keeps what came. The
// source names the data in messages.
void LoadWords(TMemoryDevice& memory, std::string_view source, std::string_view bytes) {
  // Takes the next number off the front of the data. The bytes are combined from the last to the
  // first, so CD AB 00 00 gives 0xABCD, and the unsigned cast stops a byte above 7F from spreading
  // its sign bit.
  auto require = [&] {
    if (bytes.size() < kNumberSize) {
      throw EFileError(std::string(source) + ": the data ends before its last word");
    }
    std::uint32_t value = 0;
    for (std::size_t i = kNumberSize; i-- > 0;)
      value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    bytes.remove_prefix(kNumberSize);
    return value;
  };
  if (require() != MemoryMapMagic) throw EInvalidMemoryMap();
  // A longer map is cut at the memory's size, and a shorter one leaves the words above it as they
  // were.
  const std::uint32_t count = std::min(require(), static_cast<std::uint32_t>(memory.WordCount()));
  for (std::uint32_t address = 0; address < count; ++address)
    memory.WriteWord(static_cast<int>(address), require());
}

}  // namespace

std::string MemoryMapBytes(const TMemoryDevice& memory) {
  std::string bytes;
  bytes.reserve(kNumberSize * (2 + static_cast<std::size_t>(memory.WordCount())));
  AppendNumber(bytes, MemoryMapMagic);
  AppendNumber(bytes, static_cast<std::uint32_t>(memory.WordCount()));
  for (std::uint16_t word : memory.Contents())
    AppendNumber(bytes, word);
  return bytes;
}

void LoadMemoryMapBytes(TMemoryDevice& memory, std::string_view bytes) {
  LoadWords(memory, "memory map", bytes);
}

void SaveMemoryMap(const TMemoryDevice& memory, const std::filesystem::path& path) {
  WriteFileAtomically(path, MemoryMapBytes(memory));
}

void LoadMemoryMap(TMemoryDevice& memory, const std::filesystem::path& path) {
  LoadWords(memory, path.string(), ReadFileBytes(path));
}

}  // namespace velmora
