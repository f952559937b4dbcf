#pragma once

namespace cplusplusx {

// Thrown by a job to end itself early; the worker that runs it goes on with the next job.
class ThreadException
{
};

} // namespace cplusplusx
