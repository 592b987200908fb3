/*
 * Keeps one shading mark per session, stored with the drawing tag, TILEMODE, CVPORT and view it
 * was set under. Nothing here listens for view changes: sv_view_shading compares that snapshot
 * with the present state each time it is asked, and a difference in one part is enough for None.
 */
#include "host/session/sv_hidden.h"

#include "host/db/db_undo.h"
#include "host/db/db_viewport.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"
#include "host/session/sv_frames.h"
#include "host/session/sv_vars.h"

#include <memory>

namespace planx::host {

namespace {

struct Mark {
    ViewShading how = ViewShading::None;
    std::int64_t drawing = 0;
    int tilemode = 1, cvport = 0;
    db::ViewportView view;
};

Mark& mark() { return session().part<Mark>(); }

class MarkChange final : public db::Change {
public:
    explicit MarkChange(Mark before) : before_(std::move(before)) {}
    std::unique_ptr<db::Change> revert(db::Drawing&) override {
        auto back = std::make_unique<MarkChange>(mark());
        mark() = before_;
        return back;
    }

private:
    Mark before_;
};

}  // namespace

void sv_mark_view(ViewShading how) {
    Mark m;
    m.how = how;
    m.drawing = drawing().tag;
    m.tilemode = sv_get_int("tilemode");
    m.cvport = sv_get_int("cvport");
    m.view = sv_view_state();
    // Noted before the mark is replaced, since the change must hold the old one; its revert swaps
    // the two and returns the reverse change.
    drawing().journal().note(std::make_unique<MarkChange>(mark()));
    mark() = std::move(m);
}

ViewShading sv_view_shading() {
    const Mark& m = mark();
    if (m.how == ViewShading::None) return m.how;
    if (m.drawing != drawing().tag || m.tilemode != sv_get_int("tilemode") || m.cvport != sv_get_int("cvport") ||
        !(m.view == sv_view_state()))
        return ViewShading::None;
    return m.how;
}

}  // namespace planx::host
