#include "host/session/host_session.h"

#include "host/db/db_resbuf.h"
#include "host/session/in_source.h"
#include "platform/fs/fs_codepage.h"

namespace planx::host {

namespace {

// The program's text is in the current drawing's code page.
void follow_code_page(const db::Drawing& d) {
    const db::HeaderVar* cp = d.header_var("$DWGCODEPAGE");
    fs::set_ansi_code_page(cp != nullptr ? db::group_str(cp->groups, 3, "ANSI_1252") : "ANSI_1252");
}

// The drawing left to the system at the process's end (Session::leave_drawing_at_exit): stored
// for good (volatile: nothing reads it), so that it stays reachable.
const db::Drawing* volatile left_at_exit = nullptr;

}  // namespace

Session::Session() : drawing_(db::Drawing::new_drawing()) { follow_code_page(*drawing_); }

Session::~Session() {
    reset_parts();
    if (leave_drawing_) left_at_exit = drawing_.release();
}

std::size_t Session::next_slot() {
    static std::size_t count = 0;
    return count++;
}

void Session::set_drawing(std::unique_ptr<db::Drawing> d) {
    drawing_ = d ? std::move(d) : db::Drawing::new_drawing();
    follow_code_page(*drawing_);
}

void Session::reset_parts() {
    // A part may reach another while it goes: they leave one at a time, the newest slot first.
    while (!parts_.empty()) {
        std::unique_ptr<PartBase> p = std::move(parts_.back());
        parts_.pop_back();
        p.reset();
    }
}

void Session::reset() {
    reset_parts();
    leave_drawing_ = false;
    db::fail_allocations_after(-1);
    error_ = 0;
    input::take_interrupt();  // a Ctrl-C not yet answered belonged to the run that ended
    set_drawing(nullptr);
}

Session& session() {
    static Session s;
    return s;
}

}  // namespace planx::host
