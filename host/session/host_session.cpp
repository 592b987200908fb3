#include "host/session/host_session.h"

#include "host/db/db_resbuf.h"

namespace planx::host {

Session::Session() : drawing_(db::Drawing::new_drawing()) {}

Session::~Session() { reset_parts(); }

std::size_t Session::next_slot() {
    static std::size_t count = 0;
    return count++;
}

void Session::set_drawing(std::unique_ptr<db::Drawing> d) {
    drawing_ = d ? std::move(d) : db::Drawing::new_drawing();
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
    db::fail_allocations_after(-1);
    error_ = 0;
    drawing_ = db::Drawing::new_drawing();
}

Session& session() {
    static Session s;
    return s;
}

}  // namespace planx::host
