/*
 * Counts the heap by replacing the global operator new and delete with wrappers over malloc and
 * free. Two atomic totals are shared by all threads: live bytes rise and fall with each block's
 * usable size, while the allocation count only grows, so a caller compares two HeapNow readings.
 */
#include "bench/cCountedHeap.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> allocations{0};

void* Allocate(std::size_t size) {
  // malloc may answer a request for 0 bytes with null, which the next line would take for
  // exhaustion.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  liveBytes += static_cast<long long>(malloc_usable_size(p));
  ++allocations;
  return p;
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  // The size must be read before free, while the block still exists.
  liveBytes -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Release(p);
}

namespace velmora::bench {

THeapUse HeapNow() {
  return {liveBytes.load(), allocations.load()};
}

}  // namespace velmora::bench
