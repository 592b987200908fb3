/*
 * Sends each failed allocation down one path, mem_out_of_memory, which does not return, so the
 * code after a test uses its pointer unchecked. The reserve and the shutdown hook are file-wide
 * state and must be set beforehand to help there.
 */
#include "core/mem.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t reserve_size = 1024;
void* emergency_reserve = nullptr;
void (*program_shutdown)() = nullptr;

}  // namespace

void mem_reserve_alloc() {
    if (!emergency_reserve) emergency_reserve = std::malloc(reserve_size);
}

void mem_reserve_free() {
    std::free(emergency_reserve);
    emergency_reserve = nullptr;
}

bool mem_reserve_held() { return emergency_reserve != nullptr; }

void mem_set_shutdown(void (*shutdown)()) { program_shutdown = shutdown; }

void mem_out_of_memory() {
    mem_reserve_free();
    ads_alert("PLANX FATAL ERROR!\nOut of Memory. PLANX cannot continue.\nTerminating under protest!");
    if (program_shutdown) program_shutdown();
    ads_exit(-1);
    // ads_exit hands control back to the host for good; should it ever return, stop here.
    std::abort();
}

void* safe_malloc(std::size_t size) {
    // A request for 0 bytes asks for 1, since malloc(0) may return null and would be taken for
    // exhausted memory.
    void* p = std::malloc(size ? size : 1);
    if (!p) mem_out_of_memory();
    return p;
}

char* safe_strdup(const char* s) {
    if (!s) return nullptr;
    std::size_t n = std::strlen(s) + 1;
    auto* p = static_cast<char*>(safe_malloc(n));
    std::memcpy(p, s, n);
    return p;
}

resbuf* safe_newrb(int type) {
    resbuf* rb = ads_newrb(type);
    if (!rb) mem_out_of_memory();
    rb->rbnext = nullptr;
    return rb;
}
