#include "host/session/host_state.h"

namespace planx::host {

namespace {
std::unique_ptr<db::Drawing> g_drawing;
int g_errno = 0;
}  // namespace

db::Drawing& drawing() {
    if (!g_drawing) g_drawing = db::Drawing::new_drawing();
    return *g_drawing;
}

void set_drawing(std::unique_ptr<db::Drawing> d) { g_drawing = std::move(d); }

void set_errno(int code) { g_errno = code; }
int get_errno() { return g_errno; }

}  // namespace planx::host
