#include "host/session/host_session.h"
#include "host/session/in_parse.h"
#include "host/session/in_prompt.h"
#include "host/session/link_hooks.h"
#include "host/session/link_rb.h"
#include "host/session/link_registry.h"
#include "host/session/link_state.h"
#include "host/session/tr_transcript.h"

#include <cctype>
#include <map>

namespace planx::host {

namespace {

struct StandIn {
    std::string path;
    std::map<std::string, StandInFunction> functions;  // upper-case names
};

struct StandIns {
    std::vector<StandIn> apps;
};

std::vector<StandIn>& stand_ins() { return session().part<StandIns>().apps; }

std::string upper(std::string s) {
    // toupper is undefined for negative values, which a plain char above 127 can be, hence the
    // cast to unsigned char.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The host's colour chooser, answered from the input: a colour number (1-255, and 0 BYBLOCK or
// 256 BYLAYER when allowed), a colour name, RETURN for the colour it was opened with, or a cancel.
int colour_dialog(const resbuf* args, resbuf** result) {
    int colour = 7;
    bool allow_by = false;
    // The opening colour is optional. Without a leading number, 7 stays and the first argument is
    // taken as the flag that allows BYBLOCK and BYLAYER.
    if (args && (args->restype == RTSHORT || args->restype == RTLONG)) {
        colour = args->restype == RTSHORT ? args->resval.rint : args->resval.rlong;
        args = args->rbnext;
    }
    if (args) allow_by = args->restype != RTNIL;
    static const std::map<std::string, int> names = {{"RED", 1},  {"YELLOW", 2}, {"GREEN", 3},
                                                     {"CYAN", 4}, {"BLUE", 5},   {"MAGENTA", 6},
                                                     {"WHITE", 7}, {"BYBLOCK", 0}, {"BYLAYER", 256}};
    transcript().trace("dialog acad_colordlg");
    for (;;) {
        input::Line l = input::read_answer("\nSelect color <" + std::to_string(colour) + ">: ");
        if (l.kind != input::Line::Text) return RTNORM;  // cancelled: no result
        std::string t = upper(input::trim(l.text));
        // RETURN keeps the opening colour but still passes the checks below: opened with 256 and
        // no flag, it is refused and the question is asked again.
        long v = colour;
        if (!t.empty()) {
            auto it = names.find(t);
            // Text that is neither a name nor a number becomes -1, so the range check turns it
            // down along with entries such as 300.
            if (it != names.end()) v = it->second;
            else if (!input::parse_int(t, &v)) v = -1;
        }
        bool by = v == 0 || v == 256;
        if (v < 0 || v > 256 || (by && !allow_by)) {
            transcript().print("\nInvalid color.");
            continue;
        }
        resbuf* rb = link::rb_new(RTSHORT);
        if (!rb) return RTERROR;
        rb->resval.rint = static_cast<short>(v);
        *result = rb;
        return RTNORM;
    }
}

}  // namespace

// Within one application a repeated name keeps the last function given; across applications the
// one loaded first answers.
void load_stand_in(const std::string& app_path, std::vector<std::pair<std::string, StandInFunction>> functions) {
    StandIn app;
    app.path = app_path;
    for (auto& [name, fn] : functions) app.functions[upper(name)] = std::move(fn);
    stand_ins().push_back(std::move(app));
}

}  // namespace planx::host

using namespace planx::host;

extern "C" {

int ads_invoke(const struct resbuf* args, struct resbuf** result) {
    // The result is set to null before anything can fail, so the early error returns leave the
    // caller no stale pointer. A null result with RTNORM means there is no value, as after a
    // cancelled colour choice.
    if (!result) return RTERROR;
    *result = nullptr;
    if (!args || args->restype != RTSTR || !args->resval.rstring) return RTERROR;
    std::string name = upper(args->resval.rstring);
    const resbuf* rest = args->rbnext;

    // The program's own functions: a nested dispatch.
    if (link::state().app_present) {
        if (auto code = link::find_function(name)) {
            link::CallResult r = link::call_function(*code, rest);
            if (r.status != RTNORM) {
                // The caller gets no chain on failure, so whatever the call left behind is
                // released here.
                link::rb_free(r.value);
                return RTERROR;
            }
            // A single nil is handed over as a null chain. A chain that merely starts with nil has
            // a next link and is kept whole.
            if (r.value && r.value->restype == RTNIL && !r.value->rbnext) {
                link::rb_free(r.value);
                r.value = nullptr;
            }
            *result = r.value;
            return RTNORM;
        }
    }
    if (name == "ACAD_COLORDLG") return colour_dialog(rest, result);
    for (auto& app : stand_ins()) {
        auto it = app.functions.find(name);
        if (it != app.functions.end()) return it->second(rest, result);
    }
    // A host command called as a function ("C:BHATCH"): started as ads_command starts it, and
    // left waiting for its answers.
    if (name.rfind("C:", 0) == 0) {
        // The prefix is cut off, so "c:bhatch" starts BHATCH. If no starter is set or it declines,
        // the call ends in RTERROR.
        const auto& start = session().links().start_host_command;
        if (start && start(name.substr(2))) return RTNORM;
    }
    return RTERROR;
}

// The list is the caller's, released with ads_relrb like every list the host hands out.
struct resbuf* ads_loaded(void) {
    auto& s = link::state();
    resbuf* list = nullptr;
    // tail points at the link to fill next, first list itself and then each rbnext, so the first
    // entry needs no special case.
    resbuf** tail = &list;
    std::vector<std::string> paths;
    if (s.app_present && !s.program_path.empty()) paths.push_back(s.program_path);
    for (auto& app : stand_ins()) paths.push_back(app.path);
    for (auto& p : paths) {
        resbuf* rb = link::rb_string(p);
        // When an entry cannot be made, the list ends there and the caller gets those already
        // linked.
        if (!rb) break;
        *tail = rb;
        tail = &rb->rbnext;
    }
    return list;
}

}  // extern "C"
