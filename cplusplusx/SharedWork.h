#pragma once

#include <cstddef>
#include <functional>

namespace cplusplusx {

class BackgroundWorkGroup;

// Runs work(0) ... work(count - 1), each once, on the calling thread and on up to `helpers` jobs of
// the pool, and returns when every item has finished. The items are taken one at a time, the
// calling thread taking them too, so the work is finished even while the pool is busy, stopped
// or absent, and a caller that is itself a job of the pool cannot deadlock: it waits only for
// items that a running job took. No thread is started per call. The first exception an item
// throws is rethrown here once every item has ended; the items taken after it are skipped.
void runShared(std::size_t count, const std::function<void(std::size_t)> &work, BackgroundWorkGroup *pool,
               std::size_t helpers);

// runShared on BackgroundWorkGroup::instance with as many helpers as it has workers.
void runShared(std::size_t count, const std::function<void(std::size_t)> &work);

} // namespace cplusplusx
