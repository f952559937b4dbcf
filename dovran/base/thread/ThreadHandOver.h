#pragma once

#include <type_traits>
#include <utility>

// Data that one thread hands another through Qt (a queued signal or call) passes Qt's own locks,
// which ThreadSanitizer does not see: Qt is not built with it. The sending side marks the hand-over
// once it has written all it hands over, the receiving side before it first reads it, both at the
// same address, so that ThreadSanitizer orders the two threads' accesses as Qt's queue does.
// Outside a ThreadSanitizer build the marks are empty.

#if defined(__SANITIZE_THREAD__)
#define KELDRA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KELDRA_THREAD_SANITIZER 1
#endif
#endif

#ifdef KELDRA_THREAD_SANITIZER
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#endif

namespace Orlune {

// The sender: everything this thread wrote so far is seen by the thread that takes over at point.
inline void markHandedOver(const void *point)
{
#ifdef KELDRA_THREAD_SANITIZER
    __tsan_release(const_cast<void *>(point));
#else
    (void)point;
#endif
}

// The receiver: what the sender wrote before it marked point is seen from here on.
inline void markTakenOver(const void *point)
{
#ifdef KELDRA_THREAD_SANITIZER
    __tsan_acquire(const_cast<void *>(point));
#else
    (void)point;
#endif
}

// A function for QMetaObject::invokeMethod across threads. Qt moves it into an object of its own
// that it calls and frees on whichever threads its connection says, so each new place marks itself
// handed over once filled, the call takes it over and hands it back when done, and its end takes it
// over again: the thread that frees it last has seen the call's work. Not for a blocking queued
// connection: Qt reads the caller's stack after the call, where no mark can follow it.
template <typename Function> class HandedOverCall
{
public:
    explicit HandedOverCall(Function function)
        : m_function(std::move(function))
    {
        markHandedOver(this);
    }
    HandedOverCall(const HandedOverCall &) = delete;
    HandedOverCall(HandedOverCall &&other)
        : m_function(std::move(other.m_function))
    {
        markHandedOver(this);
    }
    HandedOverCall &operator=(const HandedOverCall &) = delete;
    HandedOverCall &operator=(HandedOverCall &&) = delete;
    ~HandedOverCall() { markTakenOver(this); }

    void operator()()
    {
        markTakenOver(this);
        m_function();
        markHandedOver(this);
    }

private:
    Function m_function;
};

template <typename Function> HandedOverCall<std::decay_t<Function>> handedOverCall(Function &&function)
{
    return HandedOverCall<std::decay_t<Function>>(std::forward<Function>(function));
}

} // namespace Orlune
