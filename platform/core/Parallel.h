#pragma once
// Work split over a few threads, for passes over many independent items that one core does not
// finish fast enough (merging meshes). The calling thread takes part; the call returns when every
// item is done.
#include <cstddef>
#include <functional>

namespace platform {

// Calls body(i) for every i in [0, count), on up to `threads` threads (the caller included), each
// taking the next item as it finishes one, so items of unequal size share out evenly. The helping
// threads wait for work between passes. A pass started while another runs (from one of its items,
// or from another thread) runs on the calling thread alone.
void ParallelFor(size_t count, size_t threads, const std::function<void(size_t)>& body);

// The threads worth using for a memory-bound pass: the machine's cores, at most eight (more do not
// add bandwidth).
size_t BandwidthThreads();

}  // namespace platform
