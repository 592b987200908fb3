// Memory for records and result buffers. The allocators never return null: when memory runs out
// the program ends in order (reserve released, fatal alert, program state freed, ads_exit(-1)).
#pragma once

#include "ads.h"

#include <cstddef>

// A block of size bytes from the heap, released with free().
void* safe_malloc(std::size_t size);
// A heap copy of a text (released with free()); null stays null.
char* safe_strdup(const char* s);
// One result buffer of the given type with a null next link, released with ads_relrb.
resbuf* safe_newrb(int type);

// The 1024-byte emergency reserve, released first when memory runs out so that the fatal
// message and the shutdown can still run. Allocated only when none is held.
void mem_reserve_alloc();
void mem_reserve_free();
bool mem_reserve_held();

// The program's shutdown, run on the out-of-memory path after the fatal alert. Set by the code
// that owns the program state; null runs nothing.
void mem_set_shutdown(void (*shutdown)());

// The out-of-memory path itself. Also for callers that catch std::bad_alloc.
[[noreturn]] void mem_out_of_memory();
