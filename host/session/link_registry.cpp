/*
 * Maps names to integer codes and codes to handlers, and keeps a stack of frames for the calls in
 * progress. call_function copies the arguments into a new frame, runs the handler and pops the
 * frame; in between, the handler reads its arguments and leaves its result through the ads_
 * functions, which act on the top frame. Names and handlers are separate tables joined only by the
 * code, so a name can exist without a handler and the reverse. All of this state sits in one
 * Registry held by the session.
 */
#include "host/session/link_registry.h"

#include "host/session/host_session.h"
#include "host/session/host_state.h"
#include "host/session/link_rb.h"

#include <algorithm>
#include <cctype>

namespace planx::host::link {

namespace {

// Has no destructor and is copied as plain pointers, so ownership moves by hand: pop_frame frees
// args and passes result on to its caller.
struct Frame {
    int code = 0;
    resbuf* args = nullptr;    // owned
    resbuf* result = nullptr;  // owned
    bool has_result = false;
    bool is_void = false;
    bool is_list = false;
};

struct Registry {
    std::map<std::string, int> names;  // upper-case name to code
    std::uint64_t names_version = 0;
    std::map<int, Handler> handlers;
    std::vector<Frame> frames;
    int last_code = -1;
    // -1 matches no code here, because ads_defun and ads_regfunc turn negative codes away before
    // they compare.
    int refuse_defun = -1;
    int refuse_regfunc = -1;

    Registry() = default;
    // A copy would free the same frame chains twice.
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;
    // Frames still open when the session's registry goes are released here.
    ~Registry() {
        for (Frame& f : frames) {
            rb_free(f.args);
            rb_free(f.result);
        }
    }
};

Registry& reg() { return session().part<Registry>(); }

std::string upper(const std::string& s) {
    std::string u = s;
    // The cast to unsigned char matters: toupper is undefined for negative char values other than
    // EOF.
    for (auto& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// The pointer goes into the frames vector, so a nested push_frame may invalidate it; fetch it
// again after anything that can dispatch.
Frame* current() { return reg().frames.empty() ? nullptr : &reg().frames.back(); }

// Takes ownership of value in every case, freeing it when no call is in progress. An earlier
// result of the same call is released first, so the last ads_ret call wins.
int set_result(resbuf* value, bool is_void = false, bool is_list = false) {
    Frame* f = current();
    if (!f) {
        rb_free(value);
        return RTERROR;
    }
    rb_free(f->result);
    f->result = value;
    f->has_result = true;
    f->is_void = is_void;
    f->is_list = is_list;
    return RTNORM;
}

}  // namespace

std::optional<int> find_function(const std::string& name) {
    auto it = reg().names.find(upper(name));
    if (it == reg().names.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> function_names() {
    std::vector<std::pair<int, std::string>> by_code;
    // Pairs sort by code first, and by name only where codes are equal.
    for (const auto& [n, c] : reg().names) by_code.emplace_back(c, n);
    std::sort(by_code.begin(), by_code.end());
    std::vector<std::string> out;
    for (auto& p : by_code) out.push_back(p.second);
    return out;
}

bool has_handler(int code) { return reg().handlers.count(code) != 0; }

std::uint64_t function_names_version() { return reg().names_version; }

void refuse_defun_at(int code) { reg().refuse_defun = code; }
void refuse_regfunc_at(int code) { reg().refuse_regfunc = code; }

// Leaves the frames alone, so a handler that is running now can still read its arguments and
// return a value.
void clear_functions() {
    reg().names.clear();
    ++reg().names_version;
    reg().handlers.clear();
}

int dispatch_depth() { return static_cast<int>(reg().frames.size()); }

std::optional<int> outermost_call() {
    if (reg().frames.empty()) return std::nullopt;
    return reg().frames.front().code;
}

std::string function_name(int code) {
    // A scan by value is enough, since ads_defun keeps at most one name for each code.
    for (const auto& [n, c] : reg().names)
        if (c == code) return n;
    return {};
}

void push_frame(int code, const resbuf* args) {
    Frame f;
    f.code = code;
    // Null comes back both for no arguments and for a failed copy; call_function tells them apart
    // by looking at args.
    f.args = rb_copy(args);
    reg().frames.push_back(f);
    reg().last_code = code;
}

CallResult pop_frame() {
    CallResult r;
    if (reg().frames.empty()) {
        r.status = RTERROR;
        return r;
    }
    Frame f = reg().frames.back();
    reg().frames.pop_back();
    rb_free(f.args);
    r.value = f.result;
    r.is_void = f.is_void;
    r.is_list = f.is_list;
    if (!f.has_result) r.value = nullptr;  // no ads_ret* call: nil
    // Goes back to the caller's code after a nested call. When the last frame goes, last_code
    // keeps the finished code, which ads_getfuncode then reports outside any handler.
    if (!reg().frames.empty()) reg().last_code = reg().frames.back().code;
    return r;
}

CallResult call_function(int code, const resbuf* args) {
    auto it = reg().handlers.find(code);
    if (it == reg().handlers.end()) {
        CallResult r;
        r.status = RTERROR;
        return r;
    }
    // Copied out of the map, because the handler may itself register or clear functions and
    // invalidate the iterator.
    Handler h = it->second;
    push_frame(code, args);
    if (args && !reg().frames.back().args) {
        // The arguments could not be copied: the call does not happen.
        pop_frame();
        CallResult r;
        r.status = RTERROR;
        return r;
    }
    // The frame goes whatever way the handler leaves (ads_exit unwinds through here).
    struct Guard {
        bool done = false;
        ~Guard() {
            if (!done) {
                // Reached only when the handler throws; nobody will receive the result then, so it
                // is freed here.
                CallResult r = pop_frame();
                rb_free(r.value);
            }
        }
    } guard;
    int rc = h();
    // Set before the normal pop; otherwise the guard would pop a second frame, that of the
    // enclosing call.
    guard.done = true;
    CallResult r = pop_frame();
    r.handler_result = rc;
    // The value is still handed over with the error status, so the receiver has to release it
    // either way.
    if (rc == RSERR) r.status = RTERROR;
    return r;
}

}  // namespace planx::host::link

using namespace planx::host::link;

extern "C" {

// Names are stored in upper case. After "c:a" and then "c:b" are defined with code 3, only "C:B"
// remains. Defining an existing name with another code moves the name to that code.
int ads_defun(const char* name, short funcno) {
    if (!name || !*name || funcno < 0) return RTERROR;
    if (funcno == reg().refuse_defun) return RTERROR;
    std::string key = upper(name);
    // One name per code: defining a code again renames it.
    for (auto it = reg().names.begin(); it != reg().names.end();) {
        if (it->second == funcno && it->first != key) it = reg().names.erase(it);
        else ++it;
    }
    reg().names[key] = funcno;
    ++reg().names_version;
    return RTNORM;
}

// Both name and code must match, so a name since moved to another code is not removed by its old
// one. The handler stays registered.
int ads_undef(const char* name, short funcno) {
    if (!name) return RTERROR;
    auto it = reg().names.find(upper(name));
    if (it == reg().names.end() || it->second != funcno) return RTERROR;
    reg().names.erase(it);
    ++reg().names_version;
    return RTNORM;
}

int ads_regfunc(int (*fhdl)(void), int fcode) {
    if (!fhdl || fcode < 0) return RTERROR;
    if (fcode == reg().refuse_regfunc) return RTERROR;
    reg().handlers[fcode] = fhdl;
    return RTNORM;
}

int ads_getfuncode(void) {
    if (current()) return current()->code;
    return reg().last_code >= 0 ? reg().last_code : RTERROR;
}

// The chain still belongs to the frame and is freed when the frame is popped, so a handler must
// neither release it nor keep it.
struct resbuf* ads_getargs(void) { return current() ? current()->args : nullptr; }

int ads_retvoid(void) { return set_result(nullptr, true); }

int ads_retnil(void) {
    if (!current()) return RTERROR;
    resbuf* rb = rb_new(RTNIL);
    return rb ? set_result(rb) : RTERROR;
}

int ads_rett(void) {
    if (!current()) return RTERROR;
    resbuf* rb = rb_new(RTT);
    return rb ? set_result(rb) : RTERROR;
}

int ads_retint(int ival) {
    if (!current()) return RTERROR;
    // 32767 goes out as RTSHORT and 32768 as RTLONG; a receiver has to accept both types.
    bool fits = ival >= -32768 && ival <= 32767;
    resbuf* rb = rb_new(fits ? RTSHORT : RTLONG);
    if (!rb) return RTERROR;
    if (fits) rb->resval.rint = static_cast<short>(ival);
    else rb->resval.rlong = ival;
    return set_result(rb);
}

int ads_retreal(ads_real rval) {
    if (!current()) return RTERROR;
    resbuf* rb = rb_new(RTREAL);
    if (!rb) return RTERROR;
    rb->resval.rreal = rval;
    return set_result(rb);
}

int ads_retpoint(const ads_point pt) {
    if (!current() || !pt) return RTERROR;
    resbuf* rb = rb_new(RT3DPOINT);
    if (!rb) return RTERROR;
    for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = pt[i];
    return set_result(rb);
}

int ads_retstr(const char* s) {
    if (!current()) return RTERROR;
    resbuf* rb = rb_string(s ? s : "");
    return rb ? set_result(rb) : RTERROR;
}

int ads_retname(const ads_name aname, int type) {
    if (!current() || !aname || (type != RTENAME && type != RTPICKS)) return RTERROR;
    resbuf* rb = rb_new(type);
    if (!rb) return RTERROR;
    rb->resval.rlname[0] = aname[0];
    rb->resval.rlname[1] = aname[1];
    return set_result(rb);
}

// The caller keeps rbuf, as only a copy is stored. A null list becomes a plain RTNIL without the
// list flag.
int ads_retlist(const struct resbuf* rbuf) {
    if (!current()) return RTERROR;
    if (!rbuf) {
        resbuf* nil = rb_new(RTNIL);
        return nil ? set_result(nil) : RTERROR;
    }
    resbuf* copy = rb_copy(rbuf);
    return copy ? set_result(copy, false, true) : RTERROR;
}

}  // extern "C"
