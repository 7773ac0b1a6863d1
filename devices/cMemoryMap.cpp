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

std::uint32_t Require(const TNextNumber& next) {
  std::uint32_t value = 0;
  if (!next(value)) throw EMemoryMapFileError("The memory map ends before its last word.");
  return value;
}

// Stores each word as soon as it is read, so that a map that ends early keeps what came.
void LoadWords(TMemoryDevice& memory, const TNextNumber& next) {
  if (Require(next) != MemoryMapMagic) throw EInvalidMemoryMap();
  const std::uint32_t count =
      std::min(Require(next), static_cast<std::uint32_t>(memory.WordCount()));
  for (std::uint32_t address = 0; address < count; ++address)
    memory.WriteWord(static_cast<int>(address), Require(next));
}

[[noreturn]] void ThrowFileError(const char* operation, const std::filesystem::path& path,
                                 int error) {
  throw EMemoryMapFileError(std::string("Cannot ") + operation + " file \"" + path.string() +
                            "\". " + std::generic_category().message(error));
}

struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFile = std::unique_ptr<std::FILE, TFileCloser>;

TFile OpenFile(const std::filesystem::path& path, const char* mode) {
  TFile file(std::fopen(path.c_str(), mode));
  if (file == nullptr) ThrowFileError("open", path, errno);
  return file;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  TFile file = OpenFile(path, "wb");
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
      std::fflush(file.get()) != 0) {
    ThrowFileError("write", path, errno);
  }
  if (std::fclose(file.release()) != 0) ThrowFileError("write", path, errno);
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
  LoadWords(memory, [&bytes](std::uint32_t& value) {
    if (bytes.size() < kNumberSize) return false;
    value = NumberAt(bytes.data());
    bytes.remove_prefix(kNumberSize);
    return true;
  });
}

void SaveMemoryMap(const TMemoryDevice& memory, const std::filesystem::path& path) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  try {
    WriteFile(temporary, MemoryMapBytes(memory));
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) ThrowFileError("create", path, error.value());
  } catch (const EMemoryMapFileError&) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw;
  }
}

void LoadMemoryMap(TMemoryDevice& memory, const std::filesystem::path& path) {
  TFile file = OpenFile(path, "rb");
  LoadWords(memory, [&](std::uint32_t& value) {
    char bytes[kNumberSize];
    if (std::fread(bytes, 1, kNumberSize, file.get()) == kNumberSize) {
      value = NumberAt(bytes);
      return true;
    }
    if (std::ferror(file.get()) != 0) ThrowFileError("read", path, errno);
    return false;
  });
}

}  // namespace velmora
