#include "persistence/cDeepStack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <exception>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ASAN 1
#endif
#endif
#ifdef VELMORA_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace velmora {

namespace {

// The memory of one segment, with an inaccessible page at its low end so that an overflow faults
// at once instead of writing into whatever lies below.
class TSegment {
 public:
  TSegment() {
    base_ =
        static_cast<char*>(mmap(nullptr, kDeepStackSegment, PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0));
    if (base_ == MAP_FAILED) throw std::bad_alloc();
    mprotect(base_, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), PROT_NONE);
  }
  ~TSegment() { munmap(base_, kDeepStackSegment); }
  TSegment(const TSegment&) = delete;
  TSegment& operator=(const TSegment&) = delete;

  char* Base() const { return base_; }
  char* Top() const { return base_ + kDeepStackSegment; }

 private:
  char* base_;
};

// One run on a segment. The same thread switches to it and back, so nothing here is shared
// between threads; a run that starts another on a new segment is its caller.
struct TDeepRun {
  const std::function<void()>* Work = nullptr;
  const TSegment* Segment = nullptr;
  TDeepRun* Caller = nullptr;
  std::exception_ptr Failure;
  ucontext_t CallerContext{};
  ucontext_t Context{};
  // The caller's stack, for the address sanitizer's bookkeeping of the switch back.
  const void* CallerBottom = nullptr;
  std::size_t CallerSize = 0;
};

thread_local TDeepRun* currentRun = nullptr;

// What a stream leaves free of the thread's own stack: the frames of the record it reads when it
// checks, and of whatever that record calls (a progress report that repaints a window, say).
constexpr std::size_t kThreadStackReserve = std::size_t{2} << 20;

// The bounds of the calling thread's stack, where the system tells them.
struct TThreadStack {
  TThreadStack() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* low = nullptr;
    std::size_t size = 0;
    Known = pthread_attr_getstack(&attributes, &low, &size) == 0;
    pthread_attr_destroy(&attributes);
    Low = static_cast<const char*>(low);
    High = Low + size;
  }
  bool Known = false;
  const char* Low = nullptr;
  const char* High = nullptr;
};

void RunCurrent() {
  TDeepRun& run = *currentRun;
#ifdef VELMORA_ASAN
  __sanitizer_finish_switch_fiber(nullptr, &run.CallerBottom, &run.CallerSize);
#endif
  try {
    (*run.Work)();
  } catch (...) {
    run.Failure = std::current_exception();
  }
#ifdef VELMORA_ASAN
  // This segment is left for good: nothing of it needs keeping.
  __sanitizer_start_switch_fiber(nullptr, run.CallerBottom, run.CallerSize);
#endif
}  // returns to run.CallerContext through uc_link

}  // namespace

bool DeepStackHasRoom() {
  const char* here = static_cast<const char*>(__builtin_frame_address(0));
  if (currentRun != nullptr) {
    return static_cast<std::size_t>(currentRun->Segment->Top() - here) < kDeepStackBudget;
  }
  // The thread's own stack serves as long as it has plenty left, so that the usual shallow
  // streams need no switch at all.
  static thread_local const TThreadStack stack;
  return stack.Known && here > stack.Low + kThreadStackReserve &&
         static_cast<std::size_t>(stack.High - here) < kDeepStackBudget;
}

void RunOnDeepStack(const std::function<void()>& work) {
  const TSegment segment;
  TDeepRun run;
  run.Work = &work;
  run.Segment = &segment;
  run.Caller = currentRun;
  getcontext(&run.Context);
  run.Context.uc_stack.ss_sp = segment.Base();
  run.Context.uc_stack.ss_size = kDeepStackSegment;
  run.Context.uc_link = &run.CallerContext;
  makecontext(&run.Context, RunCurrent, 0);

  currentRun = &run;
#ifdef VELMORA_ASAN
  void* fakeStack = nullptr;
  __sanitizer_start_switch_fiber(&fakeStack, segment.Base(), kDeepStackSegment);
#endif
  swapcontext(&run.CallerContext, &run.Context);
#ifdef VELMORA_ASAN
  __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
#endif
  currentRun = run.Caller;
  if (run.Failure) std::rethrow_exception(run.Failure);
}

}  // namespace velmora
