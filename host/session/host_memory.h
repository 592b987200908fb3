// How the host's process keeps the memory it frees.
#pragma once

namespace planx::host {

// Blocks of up to 32 MB (an entity list, a handle table grown by doubling) come from the heap,
// and the heap's top is given back to the system only past 128 MB free: what one command frees
// the next takes again warm, instead of mapping fresh pages that the system zeroes one by one (a
// virtual machine may also have handed them back to its host meanwhile). The drawing's own
// storage is mapped apart (db_chunk.h). Once per process; later calls change nothing.
void settle_process_memory();

}  // namespace planx::host
