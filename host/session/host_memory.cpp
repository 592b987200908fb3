#include "host/session/host_memory.h"

#include <malloc.h>

namespace planx::host {

void settle_process_memory() {
    static const bool settled = [] {
        // Fixed values also stop the allocator moving its own marks with each large block freed.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
        return true;
    }();
    (void)settled;
}

}  // namespace planx::host
