/*
 * Lets a deep recursion go on along a chain of threads, each joined before its starter continues.
 * Start and RunWorker set the measure of the stack in use, HasRoom tests against it, and Run saves
 * and restores it around a worker. Finished workers and calls handed back share one mutex and one
 * condition variable, so every waiter tests its own condition again after waking.
 */
#include "persistence/cSerializeStack.h"

#include <pthread.h>

#include <system_error>
#include <utility>

namespace velmora {

namespace {

std::uintptr_t Here() {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// The one step the standard library cannot take: a thread with a stack of a chosen size. It
// returns 0 or the error that kept the thread from starting.
int StartThread(pthread_t& thread, void* (*entry)(void*), void* argument) {
  pthread_attr_t attributes;
  int error = pthread_attr_init(&attributes);
  if (error != 0) return error;
  error = pthread_attr_setstacksize(&attributes, TDeepStack::kWorkerStack);
  if (error == 0) error = pthread_create(&thread, &attributes, entry, argument);
  pthread_attr_destroy(&attributes);
  return error;
}

}  // namespace

struct TDeepStack::TWorker {
  TWorker(TDeepStack& stack, const std::function<void()>& work) : Stack(stack), Work(work) {}

  TDeepStack& Stack;
  const std::function<void()>& Work;
  std::exception_ptr Failure;
  bool Done = false;  // under the stack's mutex
  pthread_t Thread{};
};

TDeepStack::TDeepStack() : base_(Here()) {}

void TDeepStack::Start() {
  base_ = Here();
  budget_ = kCallerBudget;
}

bool TDeepStack::HasRoom() const {
  const std::uintptr_t here = Here();
  // The distance is taken either way round, so the test holds whichever way the stack grows.
  return (base_ > here ? base_ - here : here - base_) < budget_;
}

void TDeepStack::Run(const std::function<void()>& work) {
  const std::uintptr_t base = base_;
  const std::size_t budget = budget_;
  // Read before the count goes up: only the outermost Run waits on the stream's own thread, so
  // only it may answer calls.
  const bool onCallerThread = workers_ == 0;
  TWorker worker(*this, work);
  const auto entry = [](void* started) -> void* {
    auto& running = *static_cast<TWorker*>(started);
    running.Stack.RunWorker(running);
    return nullptr;
  };
  ++workers_;  // before the worker starts: it reads the count
  if (const int error = StartThread(worker.Thread, entry, &worker); error != 0) {
    --workers_;
    throw std::system_error(error, std::generic_category(), "no thread for a deep stream");
  }
  {
    std::unique_lock lock(mutex_);
    while (!worker.Done) {
      if (onCallerThread && call_ != nullptr) {
        Answer(lock);
      } else {
        changed_.wait(lock);
      }
    }
  }
  pthread_join(worker.Thread, nullptr);
  --workers_;
  // The worker overwrote both values; they must describe this stack again before the recursion
  // resumes or the failure is rethrown.
  base_ = base;
  budget_ = budget;
  if (worker.Failure) std::rethrow_exception(worker.Failure);
}

void TDeepStack::Answer(std::unique_lock<std::mutex>& lock) {
  const std::function<void()>& call = *call_;
  // The reference stays valid without the lock, because the worker that owns the call waits until
  // call_ is null.
  lock.unlock();
  std::exception_ptr failure;
  try {
    call();
  } catch (...) {
    failure = std::current_exception();
  }
  lock.lock();
  callFailure_ = failure;
  call_ = nullptr;
  changed_.notify_all();
}

void TDeepStack::RunWorker(TWorker& worker) {
  base_ = Here();
  budget_ = kWorkerBudget;
  try {
    worker.Work();
  } catch (...) {
    // An exception that left the thread's entry function would end the program, so it is carried
    // to Run.
    worker.Failure = std::current_exception();
  }
  const std::lock_guard lock(mutex_);
  worker.Done = true;
  changed_.notify_all();
}

void TDeepStack::CallOnCallerThread(const std::function<void()>& call) {
  std::unique_lock lock(mutex_);
  call_ = &call;
  changed_.notify_all();
  changed_.wait(lock, [this] { return call_ == nullptr; });
  // The exchange empties callFailure_, so the next call does not rethrow an old failure.
  if (callFailure_) std::rethrow_exception(std::exchange(callFailure_, nullptr));
}

}  // namespace velmora
