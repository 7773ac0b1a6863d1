#pragma once

// cSerializeStack.h: TDeepStack, the stacks the object stream recurses on.
// Layer: the bottom, with cFileIO; it includes nothing of the system above.
//
// Objects are written in full where they are first referred to, so a net of chained joints nests
// the record of every joint and wire inside the one before it; writing and reading such a net
// recurse once per record, through each record's own Write or Read, far deeper than a thread's
// usual stack allows.
//
// The recursion starts on the calling thread's stack and uses at most kCallerBudget of it from
// the outermost call of the stream. Beyond that it goes on in a worker thread with a stack of its
// own while the caller waits; a worker that uses up its budget starts the next in turn. Only one
// of them runs at any time, so the stream's state needs no lock, and a failure deep down is
// rethrown worker by worker up to the caller. What must happen on the caller's thread (a progress
// report that repaints a window) is handed back to it.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>

namespace velmora {

class TDeepStack {
 public:
  // How much of the calling thread's stack a stream may use: a small part of the smallest
  // stack it is called on (a main thread's 8 MB), so that the usual shallow streams need no
  // worker at all.
  static constexpr std::size_t kCallerBudget = std::size_t{1} << 20;
  // The stack of a worker, and how much of it a run may use before it starts the next: the rest
  // holds the frames of the deepest record (and of whatever it calls) beyond the last check.
  static constexpr std::size_t kWorkerStack = std::size_t{64} << 20;
  static constexpr std::size_t kWorkerBudget = std::size_t{32} << 20;

  TDeepStack();
  TDeepStack(const TDeepStack&) = delete;
  TDeepStack& operator=(const TDeepStack&) = delete;

  // Measures the caller's stack from here: called by the outermost call of a stream.
  void Start();
  // True while the stack in use has room for another record.
  bool HasRoom() const;
  // Runs work to its end on a new worker, waiting for it here, and rethrows what it throws.
  void Run(const std::function<void()>& work);
  // True on a worker, false on the thread that started the stream.
  bool OnWorker() const { return workers_ > 0; }
  // On a worker: makes call on the thread that started the stream, waiting for it there, and
  // rethrows here what it throws. Each call costs two thread switches.
  void CallOnCallerThread(const std::function<void()>& call);

 private:
  struct TWorker;

  void RunWorker(TWorker& worker);
  // On the caller's thread: makes the call a worker handed over, with the lock held on entry.
  void Answer(std::unique_lock<std::mutex>& lock);

  // The stack in use: where its measure starts, and how far it may go.
  std::uintptr_t base_;
  std::size_t budget_ = kCallerBudget;
  int workers_ = 0;  // started and not finished; the innermost is the one running

  // A call handed back to the caller's thread, and what it threw.
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::function<void()>* call_ = nullptr;
  std::exception_ptr callFailure_;
};

}  // namespace velmora
