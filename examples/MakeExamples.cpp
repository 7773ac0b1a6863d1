// Writes the example circuits into the folder given (examples/ of the source tree).

#include <filesystem>
#include <iostream>

#include "examples/cExamples.h"
#include "persistence/cCircuitFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: velmora-make-examples FOLDER\n";
    return 1;
  }
  const std::filesystem::path folder = argv[1];
  // BuildExamples returns the whole set before the first write, so an exception while building
  // leaves no file written. A write that throws ends the loop with status 1, and the files already
  // listed on stdout stay.
  try {
    for (const velmora::TExample& example : velmora::BuildExamples()) {
      velmora::WriteFileAtomically(folder / example.FileName,
                                   velmora::WriteCircuit(*example.Root, example.DisplayName));
      std::cout << (folder / example.FileName).string() << '\n';
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
