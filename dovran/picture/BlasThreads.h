#pragma once

namespace Orlune {

// Keeps OpenBLAS on the calling thread for the rest of the process: its thread count becomes 1
// and the worker pool it started when it was loaded is ended, where the library has one (the
// pthread build). The sound-event engine runs on the import's worker threads, one picture each,
// where a BLAS pool would only compete with them; and the pool's threads spin for a while after
// they start, which costs the start-up. Call once, early in main, before any BLAS call and before
// other threads run.
void keepBlasOnOneThread();

} // namespace Orlune
