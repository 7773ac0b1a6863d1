#include "devices/cMemoryMap.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <system_error>

#include "devices/cMemory.h"

namespace velmora {

namespace {

constexpr std::size_t kNumberSize = 4;

// Gives the next 32-bit number of a map; false when the data has ended.
using TNextNumber = std::function<bool(std::uint32_t&)>;

void AppendNumber(std::string& bytes, std::uint32_t value) {
  for (std::size_t i = 0; i < kNumberSize; ++i)
    bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t NumberAt(const char* bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = kNumberSize; i-- > 0;)
    value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

// Stores each word as soon as it is read, so that a map that ends early keeps what came. The
// source names the data in messages.
void LoadWords(TMemoryDevice& memory, std::string_view source, const TNextNumber& next) {
  auto require = [&] {
    std::uint32_t value = 0;
    if (!next(value))
      throw EFileError(std::string(source) + ": the data ends before its last word");
    return value;
  };
  if (require() != MemoryMapMagic) throw EInvalidMemoryMap();
  const std::uint32_t count = std::min(require(), static_cast<std::uint32_t>(memory.WordCount()));
  for (std::uint32_t address = 0; address < count; ++address)
    memory.WriteWord(static_cast<int>(address), require());
}

[[noreturn]] void ThrowSystemError(const std::filesystem::path& path) {
  throw EFileError(path.string() + ": " + std::generic_category().message(errno));
}

struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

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
  LoadWords(memory, "memory map", [&bytes](std::uint32_t& value) {
    if (bytes.size() < kNumberSize) return false;
    value = NumberAt(bytes.data());
    bytes.remove_prefix(kNumberSize);
    return true;
  });
}

void SaveMemoryMap(const TMemoryDevice& memory, const std::filesystem::path& path) {
  WriteFileAtomically(path, MemoryMapBytes(memory));
}

void LoadMemoryMap(TMemoryDevice& memory, const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(path.c_str(), "rb"));
  if (file == nullptr) ThrowSystemError(path);
  LoadWords(memory, path.string(), [&](std::uint32_t& value) {
    char bytes[kNumberSize];
    if (std::fread(bytes, 1, kNumberSize, file.get()) == kNumberSize) {
      value = NumberAt(bytes);
      return true;
    }
    if (std::ferror(file.get()) != 0) ThrowSystemError(path);
    return false;
  });
}

}  // namespace velmora
