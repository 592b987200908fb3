/*
 * Lets unit tests drive the real host session and read back what it did as plain values. One
 * static state holds the command recorder, the last call's result and whether a call frame is
 * open. set_args opens a frame and end_call closes it, copying the answer into a result; set_args,
 * last_result and reset all go through end_call first, so these helpers never have more than one
 * frame open.
 */
#include "support/test_host.h"

#include "host/db/db_drawing.h"
#include "host/db/db_records.h"
#include "host/db/db_resbuf.h"
#include "host/session/host_state.h"
#include "host/session/link_registry.h"
#include "host/session/link_rb.h"
#include "host/session/link_session.h"
#include "host/session/sv_vars.h"
#include "host/session/tr_transcript.h"
#include "support/host_calls_double.h"
#include "support/session.h"

#include <memory>
#include <optional>

namespace th {

namespace host = planx::host;
namespace db = planx::db;

namespace {

struct state {
    planx::test::HostCallsRecorder recorder;
    // The hook set in set_var_short reads this on each query, so setting cmdactive again changes
    // the answer at once.
    std::optional<int> cmdactive;
    result last;
    bool in_call = false;
};

state& st() {
    static state s;
    return s;
}

void end_call() {
    if (!st().in_call) return;
    st().in_call = false;
    host::link::CallResult r = host::link::pop_frame();
    // Owns the returned chain and releases it on leaving, so the branches below must copy what
    // they keep, strings included.
    const planx::db::ResbufPtr value(r.value);
    result out;
    // Tested before the null value, so that a call answering nothing is told apart from one
    // answering nil.
    if (r.is_void) {
        out.type = RTVOID;
    } else if (!r.value) {
        out.type = RTNIL;
    } else if (r.is_list) {
        out.type = RTLB;
        // Each element keeps its place: one that is not a string, or has no text, becomes "?", so
        // a list of "a" and 5 reads as "a", "?".
        for (const resbuf* rb = r.value; rb; rb = rb->rbnext)
            out.list.emplace_back(rb->restype == RTSTR && rb->resval.rstring ? rb->resval.rstring : "?");
    } else {
        out.type = r.value->restype;
        switch (out.type) {
        case RTSHORT: out.i = r.value->resval.rint; break;
        case RTLONG: out.i = r.value->resval.rlong; break;
        case RTREAL: out.r = r.value->resval.rreal; break;
        case RTSTR: out.s = r.value->resval.rstring ? r.value->resval.rstring : ""; break;
        default: break;
        }
    }
    st().last = out;
}

}  // namespace

void reset() {
    // Closes an open call while its frame is still there; it also stores a result, so last is
    // emptied only after it.
    end_call();
    st().last = {};
    st().cmdactive.reset();
    planx::test::reset_session();
    planx::test::register_program();
    st().recorder.requests.clear();
    // Must follow register_program, which puts the host's own calls in the table and would
    // displace the recorder.
    st().recorder.install();
    planx::test::clear_transcript();
}

// How the command line shows an alert box: each of its lines as a "** ALERT: " line.
std::string alert_lines(const std::string& text) {
    // The text "a\nb" gives "\n** ALERT: a\n** ALERT: b"; an empty text still gives one line.
    std::string lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        lines += "\n** ALERT: " + text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (nl == std::string::npos) return lines;
        start = nl + 1;
    }
}

std::string printed() {
    std::string t = planx::test::transcript_text();
    // The alerts are read on their own: each one's lines come out of the text, in order.
    std::size_t at = 0;
    for (const std::string& a : host::transcript().alerts()) {
        const std::string shown = alert_lines(a);
        std::size_t found = t.find(shown, at);
        if (found == std::string::npos) continue;
        t.erase(found, shown.size());
        // The search goes on from where the removed lines stood, so two alerts with the same text
        // each take out their own copy.
        at = found;
    }
    return t;
}

std::vector<std::string> alerts() { return host::transcript().alerts(); }

void set_var_short(const char* name, int value) {
    if (std::string_view(name) == "cmdactive") {
        st().cmdactive = value;
        host::sv_set_cmdactive_hook([] { return *st().cmdactive; });
        return;
    }
    resbuf rb{};
    rb.restype = RTSHORT;
    // Values beyond 16 bits wrap: 40000 is stored as -25536.
    rb.resval.rint = static_cast<short>(value);
    ads_setvar(name, &rb);
}

// Gives -1 for a variable that cannot be read or is not a short, the same as for one that holds
// -1.
int var_short(const char* name) {
    resbuf rb{};
    if (ads_getvar(name, &rb) != RTNORM || rb.restype != RTSHORT) return -1;
    return rb.resval.rint;
}

std::vector<std::string> commands() { return st().recorder.requests; }

void set_args(resbuf* args) {
    const planx::db::ResbufPtr owned(args);  // the frame keeps a copy
    end_call();
    host::link::push_frame(0, args);
    st().in_call = true;
}

// Asking again gives the same result, as end_call does nothing once the frame is closed.
result last_result() {
    end_call();
    return st().last;
}

void set_loaded(const std::vector<std::string>& apps) {
    for (const std::string& a : apps) host::load_stand_in(a, {});
}

void add_entity(const char* handle, ads_name name) {
    db::Drawing& d = host::drawing();
    auto e = std::make_unique<db::Entity>();
    e->type = "LINE";
    e->groups() = {{8, std::string("0")}, {10, db::Point3{0, 0, 0}}, {11, db::Point3{1, 0, 0}}};
    if (handle)
        if (auto h = db::parse_handle(handle)) e->handle = *h;
    // The drawing takes ownership here, so the type, groups and handle must be set before;
    // afterwards the entity is reached by its id.
    db::ObjId id = d.add(std::move(e));
    d.place(id);
    db::make_name(d, id, name);
}

void erase_entity(const ads_name name) { ads_entdel(name); }

void fail_allocations(bool fail) { db::fail_allocations_after(fail ? 0 : -1); }

int run_until_exit(void (*body)()) {
    host::RunResult r = host::run_application(
        [body](int, char**) {
            body();
            return 0;
        },
        {"planx"});
    // An end other than an exit also gives 0, so it looks the same as an exit with status 0.
    return r.how == host::RunEnd::Exit ? r.status : 0;
}

}  // namespace th
