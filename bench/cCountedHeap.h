#pragma once

// cCountedHeap.h: HeapNow, the heap that a benchmark program has taken through operator new.
// A program that links cCountedHeap.cpp has every allocation of operator new counted, so that
// the heap an object takes is measured exactly, allocator rounding included, and the
// allocations of a repeated step show, whatever else runs.

namespace velmora::bench {

struct THeapUse {
  long long Bytes;
  long long Allocations;
};

// The bytes live and the allocations made so far.
THeapUse HeapNow();

}  // namespace velmora::bench
