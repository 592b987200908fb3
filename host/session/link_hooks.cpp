/*
 * Builds the default set of session hooks and wraps the variable hooks in typed readers and
 * writers. session_hooks() hands out the set kept in the session, so an assigned member takes
 * effect at the next call. The readers and writers look their hook up through it each time, and
 * pass the value in a resbuf on their own stack. An empty getvar or setvar is tolerated: readers
 * then report failure or their fallback, writers do nothing.
 */
#include "host/session/link_hooks.h"

#include "host/dxf/dxf.h"
#include "host/session/host_session.h"
#include "host/session/link_lisp.h"
#include "host/session/link_rb.h"
#include "host/session/sv_units.h"
#include "host/session/sv_vars.h"
#include "host/session/tr_transcript.h"
#include "platform/fs/fs_codepage.h"
#include "platform/fs/fs_file.h"

#include <cstdlib>

namespace planx::host {

namespace {

// The host's own modules answer every hook; tests replace single ones.
SessionHooks make_defaults() {
    SessionHooks h;
    h.distof = [](const char* text, int unit, ads_real* v) {
        // The null tests come first in the chain, so sv_distof is reached only with a text to read
        // and a place to write; otherwise the answer is RTERROR.
        return text != nullptr && v != nullptr && sv_distof(text, unit, *v) ? RTNORM : RTERROR;
    };
    h.angtof = [](const char* text, int unit, ads_real* v) {
        return text != nullptr && v != nullptr && sv_angtof(text, unit, *v) ? RTNORM : RTERROR;
    };
    h.getvar = [](const char* name, resbuf* out) { return ads_getvar(name, out); };
    // The session keeps read-only variables (cmdnames, savename, savefile) current itself.
    h.setvar = [](const char* name, const resbuf* in) {
        SvValue v;
        if (name == nullptr || in == nullptr || !sv_value_from_resbuf(in, v)) return RTERROR;
        return sv_set_internal(name, v);
    };
    h.eval_lisp = eval_lisp_line;
    h.print_lisp = print_lisp_chain;
    h.host_command = [](const std::string& line) {
        // The link is fetched at every call, not when the hooks are built. With none set, the line
        // counts as an unknown command.
        const auto& run = session().links().run_host_command;
        return run && run(line);
    };
    h.open_drawing = [](const std::string& path, std::string& error) -> std::unique_ptr<db::Drawing> {
        // recover_drawings is read at the moment of opening, so it can be switched after the
        // defaults were made.
        dxf::DxfReadResult r = dxf::dxf_read(fs::linux_name(path), {.recover = session_hooks().recover_drawings});
        // The session's texts are in the drawing's code page; the file's name in the reason is UTF-8.
        if (!r.ok()) error = fs::ansi_code_page().from_utf8(r.error.text());
        // Warnings are shown only for a drawing that was read; after a failure the caller has just
        // the reason in error.
        if (r.ok())
            for (const auto& w : r.warnings) transcript().print("\nWarning: " + path + ", " + w.text());
        return std::move(r.drawing);
    };
    h.save_drawing = [](db::Drawing& drawing, const std::string& path, std::string& error) {
        // The extents the header keeps are brought up to date; a drawing saved unchanged keeps its own.
        if (drawing.modified()) sv_extents_to_header(drawing);
        std::vector<dxf::DxfError> warnings;
        // A value from dxf_write means failure: its text becomes the reason, and warnings gathered
        // up to then are not printed.
        if (auto e = dxf::dxf_write(drawing, fs::linux_name(path), &warnings)) {
            error = fs::ansi_code_page().from_utf8(e->text());
            return false;
        }
        for (const auto& w : warnings) transcript().print("\nWarning: " + path + ", " + w.text());
        return true;
    };
    h.file_exists = [](const std::string& path) { return fs::exists(path); };
    return h;
}

struct HookState {
    SessionHooks hooks = make_defaults();
};

}  // namespace

SessionHooks& session_hooks() { return session().part<HookState>().hooks; }

// Writes to out only when it returns true, so a caller may preset its own default there.
bool var_point(const char* name, ads_point out) {
    resbuf rb{};
    if (!session_hooks().getvar || session_hooks().getvar(name, &rb) != RTNORM) return false;
    if (rb.restype != RTPOINT && rb.restype != RT3DPOINT) {
        // A string answer belongs to the receiver, so it is freed even though it is of no use
        // here. The other readers do the same.
        if (rb.restype == RTSTR) std::free(rb.resval.rstring);
        return false;
    }
    for (int i = 0; i < 3; ++i) out[i] = rb.resval.rpoint[i];
    // A 2D point has no z of its own: (3, 4) comes out as (3, 4, 0).
    if (rb.restype == RTPOINT) out[2] = 0;
    return true;
}

// Integers are widened, so a short 4 reads as 4.0. Strings, points and a failed lookup give the
// fallback.
double var_real(const char* name, double fallback) {
    resbuf rb{};
    if (!session_hooks().getvar || session_hooks().getvar(name, &rb) != RTNORM) return fallback;
    switch (rb.restype) {
    case RTREAL:
    case RTANG: return rb.resval.rreal;
    case RTSHORT: return rb.resval.rint;
    case RTLONG: return rb.resval.rlong;
    case RTSTR: std::free(rb.resval.rstring); return fallback;
    default: return fallback;
    }
}

// Reals are not rounded or cut: a variable holding 2.5 gives the fallback.
int var_int(const char* name, int fallback) {
    resbuf rb{};
    if (!session_hooks().getvar || session_hooks().getvar(name, &rb) != RTNORM) return fallback;
    switch (rb.restype) {
    case RTSHORT: return rb.resval.rint;
    case RTLONG: return rb.resval.rlong;
    case RTSTR: std::free(rb.resval.rstring); return fallback;
    default: return fallback;
    }
}

// A failed lookup, a value of another type and an empty string all come back as "", so callers
// cannot tell them apart.
std::string var_string(const char* name) {
    resbuf rb{};
    if (!session_hooks().getvar || session_hooks().getvar(name, &rb) != RTNORM) return {};
    if (rb.restype != RTSTR) return {};
    std::string s = rb.resval.rstring ? rb.resval.rstring : "";
    std::free(rb.resval.rstring);
    return s;
}

void set_var_point(const char* name, const ads_point pt) {
    resbuf rb{};
    rb.restype = RT3DPOINT;
    for (int i = 0; i < 3; ++i) rb.resval.rpoint[i] = pt[i];
    if (session_hooks().setvar) session_hooks().setvar(name, &rb);
}

void set_var_string(const char* name, const std::string& value) {
    // The resbuf needs a writable char pointer, which the const value cannot give. The copy lives
    // only until this function returns.
    std::string copy = value;
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = copy.data();
    if (session_hooks().setvar) session_hooks().setvar(name, &rb);
}

// The value travels as RTSHORT, so it has to lie within -32768 to 32767.
void set_var_int(const char* name, int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    if (session_hooks().setvar) session_hooks().setvar(name, &rb);
}

}  // namespace planx::host
