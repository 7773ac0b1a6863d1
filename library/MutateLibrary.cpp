// Makes every mutant of the library's chips and runs each through the vectors beside its part:
// a mutant the vectors pass is judged against the part itself, and one that behaves otherwise
// is reported as not caught (exit code 1).
//
//   velmora-mutate-library RESOURCES [--steps N] [CHIP...]   the chips given, or all of them
//   velmora-mutate-library --chips                           the chip numbers, one a line

#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cPartBench.h"
#include "cli/cVectorTest.h"
#include "library/cLibrary.h"
#include "library/cMutants.h"
#include "persistence/cFileIO.h"

namespace velmora {
namespace {

struct TTally {
  int Made = 0;
  int Caught = 0;
  int Equivalent = 0;
  int Missed = 0;
};

bool PassesVectors(std::unique_ptr<TMacro> part, const TVectorFile& vectors) {
  const std::unique_ptr<TMacro> bench = PartBench(std::move(part), vectors);
  // A halt stops the test as a failed check does: the vectors catch the mutant either way.
  const TRunCounts counts = RunVectors(*bench, vectors, {});
  return counts.Failures == 0 && !counts.Halted;
}

// Runs one chip's mutants; what survives is listed under the chip's line.
TTally MutateChip(const TChip& chip, const std::filesystem::path& resources, int steps) {
  const TVectorFile vectors =
      ReadVectors(ReadFileBytes(resources / "Parts Centre" / chip.Folder / (chip.Number + ".vec")));
  if (!PassesVectors(BuildPart(chip), vectors)) {
    throw std::runtime_error(chip.Number + " fails its own vectors");
  }
  const std::unique_ptr<TMacro> part = BuildPart(chip);
  const std::vector<TMutant> mutants = Mutants(*part);
  TTally tally;
  std::string survivors;
  for (std::size_t i = 0; i < mutants.size(); ++i) {
    ++tally.Made;
    std::unique_ptr<TMacro> mutant = BuildPart(chip);
    ApplyMutant(*mutant, mutants[i]);
    if (!PassesVectors(std::move(mutant), vectors)) {
      ++tally.Caught;
      continue;
    }
    const TJudgement judgement =
        JudgeMutant(chip, vectors, mutants[i], steps, static_cast<std::uint32_t>(i + 1));
    (judgement.Differs ? tally.Missed : tally.Equivalent)++;
    survivors += std::string(judgement.Differs ? "  NOT CAUGHT: " : "  equivalent: ") +
                 Describe(chip, *part, mutants[i]) + ": " + judgement.Reason + "\n";
  }
  std::cout << chip.Number << ": " << tally.Made << " mutants, " << tally.Caught
            << " caught by the vectors, " << tally.Equivalent << " judged equivalent, "
            << tally.Missed << " not caught\n"
            << survivors << std::flush;
  return tally;
}

int Run(const std::vector<std::string>& args) {
  const std::vector<TChip> chips = LibraryChips();
  if (args.size() == 1 && args[0] == "--chips") {
    for (const TChip& chip : chips)
      std::cout << chip.Number << '\n';
    return 0;
  }
  if (args.empty() || args[0].starts_with("--")) {
    std::cerr << "usage: velmora-mutate-library RESOURCES [--steps N] [CHIP...]\n"
                 "       velmora-mutate-library --chips\n";
    return 2;
  }
  int steps = 100000;
  std::vector<std::string> wanted;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--steps" && i + 1 < args.size()) {
      const std::string& text = args[++i];
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), steps);
      if (error != std::errc() || end != text.data() + text.size() || steps < 0) {
        std::cerr << "--steps takes a number of steps, not '" << text << "'\n";
        return 2;
      }
    } else {
      wanted.push_back(args[i]);
    }
  }
  TTally total;
  for (const std::string& number : wanted) {
    if (std::none_of(chips.begin(), chips.end(),
                     [&number](const TChip& chip) { return chip.Number == number; })) {
      std::cerr << "no chip " << number << " in the library\n";
      return 2;
    }
  }
  for (const TChip& chip : chips) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), chip.Number) == wanted.end()) {
      continue;
    }
    const TTally tally = MutateChip(chip, args[0], steps);
    total.Made += tally.Made;
    total.Caught += tally.Caught;
    total.Equivalent += tally.Equivalent;
    total.Missed += tally.Missed;
  }
  return total.Missed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  try {
    return velmora::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 2;
  }
}
