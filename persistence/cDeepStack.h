#pragma once

// cDeepStack.h: RunOnDeepStack, the stream's own stacks.
// Stacks of their own for the object stream. Objects are written in full where they are first
// referred to, so a net of chained joints nests the record of every joint and wire inside the one
// before it; writing and reading such a net recurse once per record, far deeper than a thread's
// usual stack allows.
//
// The recursion starts on the thread's own stack and goes on in a chain of stack segments: when
// the thread's stack runs low, and whenever a segment is used up to kDeepStackBudget, it goes on
// in a new segment. A failure deep down unwinds segment by segment.
// Segments stay well below the 64 MB that the address sanitizer cleans up after an exception in
// one go, so the sanitizer builds follow the same paths as every other build.

#include <cstddef>
#include <functional>

namespace velmora {

// The size of one segment, and how much of it a run may use before it moves to the next: the
// rest holds the frames of the deepest record (and of whatever it calls) beyond the last check.
inline constexpr std::size_t kDeepStackSegment = std::size_t{48} << 20;
inline constexpr std::size_t kDeepStackBudget = std::size_t{24} << 20;

// Runs work to its end on a new segment, on this thread, and rethrows here what it throws.
void RunOnDeepStack(const std::function<void()>& work);
// True while the stack in use still has room: a segment within its budget, or the thread's own
// stack with plenty left.
bool DeepStackHasRoom();

}  // namespace velmora
