#include "host/session/host_state.h"

#include "platform/fs/fs_codepage.h"

namespace planx::host {

namespace {
std::unique_ptr<db::Drawing> g_drawing;
int g_errno = 0;
}  // namespace

db::Drawing& drawing() {
    if (!g_drawing) g_drawing = db::Drawing::new_drawing();
    return *g_drawing;
}

void set_drawing(std::unique_ptr<db::Drawing> d) {
    g_drawing = std::move(d);
    // The program's text is in the current drawing's code page.
    const db::HeaderVar* cp = g_drawing ? g_drawing->header_var("$DWGCODEPAGE") : nullptr;
    fs::set_ansi_code_page(cp != nullptr ? db::group_str(cp->groups, 3, "ANSI_1252") : "ANSI_1252");
}

void set_errno(int code) { g_errno = code; }
int get_errno() { return g_errno; }

}  // namespace planx::host
