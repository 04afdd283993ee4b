// How the C library's allocator is to serve the window's runs.
#pragma once

namespace corvina {

// A run with many results grows its tables (the records, the result rows, the
// list's sections) by doubling them. Left to itself, the allocator gives each
// such block above a threshold pages of its own and hands the old block's pages
// back to the system: every page handed back interrupts the other cores to
// clear their address caches, and every new page faults on its first use.
// Blocks of up to 32 MiB are kept in the heap instead, where a freed block
// serves the next request, and up to 32 MiB of free heap is kept for the next
// run. Call it first thing in main, before other threads start.
void KeepLargeBlocksInHeap();

}  // namespace corvina
