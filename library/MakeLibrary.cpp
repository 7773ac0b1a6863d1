// Writes the library of standard chips into the folder given (resources/ of the source tree):
// the macro files under "Parts Centre" and their datasheet pages under "datasheets".

#include <filesystem>
#include <iostream>

#include "library/cLibrary.h"
#include "persistence/cFileIO.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: velmora-make-library RESOURCES\n";
    return 1;
  }
  const std::filesystem::path folder = argv[1];
  try {
    for (const velmora::TLibraryFile& file : velmora::BuildLibrary()) {
      const std::filesystem::path path = folder / file.Path;
      std::filesystem::create_directories(path.parent_path());
      velmora::WriteFileAtomically(path, file.Bytes);
      std::cout << path.string() << '\n';
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
