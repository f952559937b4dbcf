#pragma once

#include <memory>
#include <utility>

namespace cplusplusx {

// Wraps a job for a queue that may drop it unrun (a stopping BackgroundWorkGroup destroys the jobs
// it drops): when the last copy of the wrapper goes without the job having run, onDropped runs, on
// the thread that lets it go. Whoever waits for the job's end is thus told in either case.
template <class Job, class Dropped>
auto withDropNotice(Job job, Dropped onDropped)
{
    class State
    {
    public:
        State(Job j, Dropped d) : job(std::move(j)), dropped(std::move(d)) {}
        ~State()
        {
            if (!ran)
                dropped();
        }
        State(const State &) = delete;
        State &operator=(const State &) = delete;
        Job job;
        Dropped dropped;
        bool ran = false;
    };
    auto state = std::make_shared<State>(std::move(job), std::move(onDropped));
    return [state] {
        state->ran = true;
        state->job();
    };
}

} // namespace cplusplusx
