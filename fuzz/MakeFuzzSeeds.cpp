// Writes the seeds of the fuzz harnesses into the folder given (fuzz/seeds of the source tree).

#include <filesystem>
#include <iostream>

#include "fuzz/cFuzzSeeds.h"
#include "persistence/cFileIO.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: velmora-make-fuzz-seeds FOLDER\n";
    return 1;
  }
  try {
    for (const velmora::TFuzzSeed& seed : velmora::BuildFuzzSeeds()) {
      const std::filesystem::path folder = std::filesystem::path(argv[1]) / seed.Reader;
      std::filesystem::create_directories(folder);
      velmora::WriteFileAtomically(folder / seed.FileName, seed.Bytes);
      std::cout << (folder / seed.FileName).string() << '\n';
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
