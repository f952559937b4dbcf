#pragma once

#include <cstdint>

namespace cplusplusx {

// The handle of one job of the work group, always held by shared pointer. Its priority orders the
// queue (larger runs earlier) and it may veto its job just before the job would run.
class TaskHandle
{
public:
    enum State : std::int32_t {
        AboutToRun = 1, // answer false to skip the job
        Finished = 2    // told after the job ran or was skipped; the answer is ignored
    };

    virtual ~TaskHandle() = default;

    // A job posted without a handle ranks as this.
    static constexpr std::int32_t defaultPriority = 3;

    virtual std::int32_t priority() const { return defaultPriority; }
    // Free for the poster's own bookkeeping; the work group never asks.
    virtual std::uint64_t userValue() const { return 0; }
    virtual bool userFlag() const { return false; }
    virtual bool onStateChanged(std::int32_t state) { (void)state; return true; }
};

} // namespace cplusplusx
