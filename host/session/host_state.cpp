/*
 * Forwards the shared drawing and errno calls to the current session, which holds both; nothing is
 * kept here.
 */
#include "host/session/host_state.h"

#include "host/session/host_session.h"

namespace planx::host {

db::Drawing& drawing() { return session().drawing(); }

void set_drawing(std::unique_ptr<db::Drawing> d) { session().set_drawing(std::move(d)); }

void set_errno(int code) { session().set_error(code); }
int get_errno() { return session().error(); }

}  // namespace planx::host
