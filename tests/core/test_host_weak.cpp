// Weak stand-ins for the host calls the core makes, recording what they were called with.
// The host's own definitions take their place wherever they are linked.
#include "test_host.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fnmatch.h>
#include <map>

// Imitates the host calls on top of a single host_state, so code that uses ads_* can run in a
// plain test program. A test starts with th::reset(), prepares arguments, variables or entities
// through the th functions, runs its code, and reads back what the calls recorded. Result lists
// are made of heap-allocated nodes and strings, which release() frees again. The definitions are
// weak, so the linker prefers an ordinary definition of the same name, and extern "C" keeps the
// names unmangled so that they meet.
#define WEAK extern "C" __attribute__((weak))

namespace {

// Erased entities stay in the vector with a flag. Ids are derived from its size, so removing one
// would let the next entity reuse an id.
struct fake_entity {
    int64_t id;
    std::string handle;
    bool has_handle;
    bool erased = false;
};

struct host_state {
    std::string printed;
    std::vector<std::string> alerts;
    std::map<std::string, int> vars;
    std::vector<std::string> commands;
    resbuf* args = nullptr;
    th::result result;
    std::vector<std::string> loaded;
    std::vector<fake_entity> entities;
    bool fail_alloc = false;
};

// The state is built on first use, so it is ready even for a call made during static
// initialisation.
host_state& st() {
    static host_state s;
    return s;
}

// Tells which result types own a heap string. ads_buildlist allocates and release() frees by this
// same test, so the two stay in step; 1004 is left out because it holds binary data.
bool is_string_type(int t) {
    return t == RTSTR || (t >= 0 && t <= 9) || t == 100 || t == 102 || t == 105 || (t >= 300 && t <= 309) ||
           (t >= 1000 && t <= 1009 && t != 1004);
}

void release(resbuf* rb) {
    while (rb) {
        // The link is read before the node is freed. Strings and binary buffers must come from
        // malloc or strdup, since they are passed to free.
        resbuf* next = rb->rbnext;
        if (is_string_type(rb->restype)) std::free(rb->resval.rstring);
        if (rb->restype == 1004 || rb->restype == RTBINARY) std::free(rb->resval.rbinary.buf);
        std::free(rb);
        rb = next;
    }
}

resbuf* str_rb(int type, const char* s) {
    auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
    rb->restype = static_cast<short>(type);
    rb->resval.rstring = strdup(s);
    return rb;
}

fake_entity* find_entity(const int64_t* name) {
    // Only the first half of a name is compared. The pointer returned goes into the vector and
    // lasts until an entity is added or the state is reset.
    for (auto& e : st().entities)
        if (e.id == name[0] && !e.erased) return &e;
    return nullptr;
}

}  // namespace

namespace th {

void reset() {
    release(st().args);
    st() .args = nullptr;
    st().printed.clear();
    st().alerts.clear();
    // Only these two variables exist after a reset; ads_getvar gives RTERROR for others until they
    // are set. Entity ids start again too, so names from before the reset must not be reused.
    st().vars = {{"errno", 0}, {"cmdactive", 0}};
    st().commands.clear();
    st().result = {};
    st().loaded.clear();
    st().entities.clear();
    st().fail_alloc = false;
}
std::string printed() { return st().printed; }
std::vector<std::string> alerts() { return st().alerts; }
void set_var_short(const char* name, int value) { st().vars[name] = value; }
// Asking for a name not yet set returns 0 and creates it.
int var_short(const char* name) { return st().vars[name]; }
std::vector<std::string> commands() { return st().commands; }
void set_args(resbuf* args) {
    // The state owns the argument list: the former one is freed here, and the new one by the next
    // set_args or reset.
    release(st().args);
    st().args = args;
}
result last_result() { return st().result; }
void set_loaded(const std::vector<std::string>& apps) { st().loaded = apps; }
void add_entity(const char* handle, ads_name name) {
    // Ids count up from 0x1000, so the first entity is 4096 and the second 4097, and none has a
    // zero name.
    int64_t id = static_cast<int64_t>(st().entities.size()) + 0x1000;
    st().entities.push_back({id, handle ? handle : "", handle != nullptr});
    name[0] = id;
    name[1] = 0;
}
void erase_entity(const ads_name name) {
    if (auto* e = find_entity(name)) e->erased = true;
}
void fail_allocations(bool fail) { st().fail_alloc = fail; }

}  // namespace th

WEAK int ads_printf(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    char buf[2048];
    // One call adds at most 2047 characters to the transcript, while the return value is the full
    // formatted length.
    int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    st().printed += buf;
    return n;
}

WEAK int ads_alert(const char* str) {
    st().alerts.emplace_back(str ? str : "");
    return RTNORM;
}

WEAK int ads_getvar(const char* sym, resbuf* result) {
    auto it = st().vars.find(sym);
    if (it == st().vars.end()) return RTERROR;
    result->restype = RTSHORT;
    result->resval.rint = static_cast<short>(it->second);
    return RTNORM;
}

WEAK int ads_setvar(const char* sym, const resbuf* val) {
    if (!val || val->restype != RTSHORT) return RTERROR;
    st().vars[sym] = val->resval.rint;
    return RTNORM;
}

WEAK int ads_command(int rtype, ...) {
    va_list ap;
    va_start(ap, rtype);
    std::string line;
    // String pieces are joined without a separator. Reading stops at the end mark or at the first
    // type that is not RTSTR; a call without arguments is recorded as "".
    for (int t = rtype; t != 0 && t != RTNONE; t = va_arg(ap, int)) {
        if (t == RTSTR) line += va_arg(ap, const char*);
        else break;
    }
    va_end(ap);
    st().commands.push_back(line);
    return RTNORM;
}

WEAK resbuf* ads_newrb(int type) {
    // Only this call obeys fail_allocations; ads_buildlist and the other list makers still
    // succeed.
    if (st().fail_alloc) return nullptr;
    auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
    rb->restype = static_cast<short>(type);
    return rb;
}

WEAK int ads_relrb(resbuf* rb) {
    release(rb);
    return RTNORM;
}

WEAK resbuf* ads_buildlist(int rtype, ...) {
    va_list ap;
    va_start(ap, rtype);
    resbuf* head = nullptr;
    resbuf** tail = &head;
    // A 0 ends the arguments, so group code 0 is passed as RTDXF0 and stored as 0.
    for (int t = rtype; t != 0; t = va_arg(ap, int)) {
        auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
        rb->restype = static_cast<short>(t == RTDXF0 ? 0 : t);
        // Each type must fetch exactly the argument the caller passed, or the following ones are
        // misread. Types without a branch, such as list marks, take no argument.
        if (t == RTDXF0 || is_string_type(t)) rb->resval.rstring = strdup(va_arg(ap, const char*));
        else if (t == RTSHORT || (t >= 60 && t <= 79)) rb->resval.rint = static_cast<short>(va_arg(ap, int));
        else if (t == RTLONG || (t >= 90 && t <= 99)) rb->resval.rlong = va_arg(ap, int32_t);
        else if (t == RTREAL || (t >= 40 && t <= 59)) rb->resval.rreal = va_arg(ap, double);
        *tail = rb;
        tail = &rb->rbnext;
    }
    va_end(ap);
    return head;
}

// Hands out the stored list itself, which still belongs to the state, so the caller must not
// release it.
WEAK resbuf* ads_getargs(void) { return st().args; }

WEAK int ads_retvoid(void) {
    st().result = {};
    st().result.type = RTVOID;
    return RTNORM;
}
WEAK int ads_retnil(void) {
    st().result = {};
    st().result.type = RTNIL;
    return RTNORM;
}
WEAK int ads_retint(int ival) {
    st().result = {};
    // Integers are recorded as RTLONG, so a test has to compare with that type.
    st().result.type = RTLONG;
    st().result.i = ival;
    return RTNORM;
}
WEAK int ads_retreal(ads_real rval) {
    st().result = {};
    st().result.type = RTREAL;
    st().result.r = rval;
    return RTNORM;
}
WEAK int ads_retstr(const char* s) {
    st().result = {};
    st().result.type = RTSTR;
    st().result.s = s;
    return RTNORM;
}
WEAK int ads_retlist(const resbuf* rbuf) {
    st().result = {};
    st().result.type = RTLB;
    // Only strings keep their text; an element of another type appears as "?", which still shows
    // its position.
    for (; rbuf; rbuf = rbuf->rbnext) st().result.list.emplace_back(rbuf->restype == RTSTR ? rbuf->resval.rstring : "?");
    return RTNORM;
}

// Throwing leaves the calling code at once, as a real exit would, and lets the test catch the
// status.
WEAK void ads_exit(int status) { throw th::exit_called{status}; }

WEAK int ads_toupper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }
WEAK int ads_tolower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

WEAK int ads_wcmatch(const char* string, const char* pattern) {
    return fnmatch(pattern, string, 0) == 0 ? RTNORM : RTNONE;
}

WEAK int ads_entlast(ads_name result) {
    // Searched from the end, so the newest entity not yet erased is found. With none left, the
    // errno variable is set to 10 for the caller to read.
    for (auto it = st().entities.rbegin(); it != st().entities.rend(); ++it)
        if (!it->erased) {
            result[0] = it->id;
            result[1] = 0;
            return RTNORM;
        }
    st().vars["errno"] = 10;
    return RTERROR;
}

WEAK resbuf* ads_entget(const ads_name ent) {
    fake_entity* e = find_entity(ent);
    if (!e) return nullptr;
    auto* name = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
    // The list holds the name under -1, the type "LINE" under 0 and, where there is one, the
    // handle under 5. It is newly allocated, so the caller frees it with ads_relrb.
    name->restype = -1;
    name->resval.rlname[0] = e->id;
    name->rbnext = str_rb(0, "LINE");
    if (e->has_handle) name->rbnext->rbnext = str_rb(5, e->handle.c_str());
    return name;
}

WEAK int ads_handent(const char* handle, ads_name entres) {
    // Erased entities are still found by their handle, while ads_entget returns null for them.
    for (auto& e : st().entities)
        if (e.has_handle && e.handle == handle) {
            entres[0] = e.id;
            entres[1] = 0;
            return RTNORM;
        }
    return RTERROR;
}

WEAK int ads_entdel(const ads_name ent) {
    fake_entity* e = find_entity(ent);
    if (!e) return RTERROR;
    e->erased = true;
    return RTNORM;
}

WEAK resbuf* ads_loaded(void) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (const auto& a : st().loaded) {
        *tail = str_rb(RTSTR, a.c_str());
        tail = &(*tail)->rbnext;
    }
    return head;
}
