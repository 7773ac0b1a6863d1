#pragma once

// cLanePlan.h: TLanePlan, a circuit level flattened into bitwise operations that evaluate 64
// combinations of its inputs at once, one in each bit of a word; and ENotCombinational, why a
// level has no function of its inputs alone.
// Layer: the combinational analysis, on the circuit files; plain C++.
//
// The devices of the level and of every sub-macro below it, seen through their tags, become one
// array of operations in an order where each reads only words written before it. A net nobody
// drives holds 0, as after a reset; a net that a tag copies shares the word of the net it copies,
// so tags cost nothing. Operations whose results reach no output are left out.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

class TDevice;
class TMacro;

// The name of a device of a level, as the command line knows it.
using TDeviceNamer = std::function<std::string(const TMacro& level, const TDevice& device)>;

// A level whose outputs do not depend on its inputs alone: a device keeps state or changes by
// itself, or a net depends on itself. The message names the device, the sub-macros above it
// first ("Adder/TDFlipFlop#2 is a flip-flop, which keeps state").
class ENotCombinational : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a table reads of an output device: a net, inverted or not.
struct TLaneColumn {
  const TDevice* Device;
  int Pin;
  bool Inverted;  // a common-anode segment lights on a low pin
};

class TLanePlan {
 public:
  // Looks at every device of the level and the levels below: ENotCombinational for the first
  // that keeps state or changes by itself, in list order, and then for a feedback loop.
  // Bitwise() tells whether every device has a bitwise form (inputs are interactive inputs;
  // columns read the nets of output devices of the level).
  TLanePlan(const TMacro& level, std::span<TDevice* const> inputs,
            std::span<const TLaneColumn> columns, const TDeviceNamer& nameOf);

  // Every device has a bitwise form and every net one driver: Evaluate may be used.
  bool Bitwise() const { return bitwise_; }
  // The first device that has no bitwise form, for saying why the plan cannot be used; empty
  // when it can.
  const std::string& Blocker() const { return blocker_; }
  // The operations that run, for counting.
  std::size_t OperationCount() const { return ops_.size(); }

  // The columns' values for the 64 combinations from `first` (a multiple of 64) on: bit k of a
  // column's word is its value for combination first + k, whose input i is bit (InputCount - 1 -
  // i) of it.
  void Evaluate(std::uint64_t first, std::span<std::uint64_t> columns);

 private:
  enum TOpKind : std::uint8_t { okAnd, okOr, okXor };
  struct TOp {
    TOpKind Kind;
    std::uint8_t Count;
    std::uint32_t First;  // into inputs_
    std::uint32_t Out;
    std::uint64_t Invert;  // all ones or all zeros
  };
  struct TFlat;

  void Emit(TFlat& flat, const std::vector<std::uint32_t>& order, std::size_t inputCount,
            std::span<const TLaneColumn> columns);

  bool bitwise_ = false;
  std::string blocker_;
  std::size_t inputCount_ = 0;
  std::vector<TOp> ops_;
  std::vector<std::uint32_t> inputs_;  // the words each operation reads
  std::vector<std::uint32_t> columnWords_;
  std::vector<std::uint64_t> columnFlips_;
  std::vector<std::uint64_t> words_;  // 0: all zeros, 1: all ones, then the inputs, then the ops
};

}  // namespace velmora
