/*
 * Reads, builds, copies and prints linked lists of result buffers. Type codes pass through
 * dxf_restype(), and its answer decides which member of the value union rb_dup() copies and
 * rb_to_text() prints; binary chunks are sorted out before that, since 1004 lies in a range it
 * maps to text. The chain functions take the address of the head pointer so that they can replace
 * the first element.
 */
#include "core/rbuf.h"

#include "core/mem.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Extended-data binary chunks carry a length and a block rather than a text.
bool is_binary(int code) { return code == 1004 || code == RTBINARY; }

std::string fmt_real(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Pads with blanks to eight columns: 0x1a2b comes out as four blanks and 1a2b. A larger value
// takes up to 16 digits.
std::string fmt_hex(int64_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%8llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

resbuf* ent_assoc(resbuf* list, int code) {
    for (; list; list = list->rbnext)
        if (list->restype == code) return list;
    return nullptr;
}

int ent_handle(const int64_t* ename, std::string& out) {
    ads_name en;
    if (!ename) {
        if (ads_entlast(en) != RTNORM) {
            report_u_error(msg_code::entlast_failed, nullptr, 0);
            return 0;
        }
    } else {
        ads_name_set(ename, en);
    }
    rb_ptr data{ads_entget(en)};
    if (!data) {
        report_u_error(msg_code::entget_failed, nullptr, 0);
        return 0;
    }
    resbuf* h = ent_assoc(data.get(), 5);
    if (!h || !h->resval.rstring) {
        report_u_error(msg_code::dbase_access, nullptr, 5);
        return 0;
    }
    // Copied into out before data releases the list that holds the string. On each failure above,
    // out keeps its old value.
    out = h->resval.rstring;
    return 1;
}

int ent_exists(const ads_name ename) { return rb_ptr(ads_entget(ename)) ? 1 : 0; }

int handle_exists(const char* handle, ads_name ename) {
    if (!handle || ads_handent(handle, ename) != RTNORM) return 0;
    // A name for the handle is not enough: the entity must also yield its data, so ename can be
    // filled although the result is 0.
    return ent_exists(ename);
}

void bool_or_default(int& flag, int def) {
    if (flag != 0 && flag != 1) flag = def;
}

// ads_entdel() brings back an entity that is already erased, so a chain must name each entity
// once. The chain itself stays with the caller.
void rb_erase(const resbuf* chain) {
    for (; chain; chain = chain->rbnext) ads_entdel(chain->resval.rlname);
}

int app_loaded(const char* name, std::string* path) {
    if (!name) return 0;
    rb_ptr apps{ads_loaded()};
    int found = 0;
    for (resbuf* rb = apps.get(); rb && !found; rb = rb->rbnext) {
        if (rb->restype != RTSTR || !rb->resval.rstring) continue;
        std::string file = rb->resval.rstring;
        std::size_t slash = file.find_last_of("\\/:");
        std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
        // The extension is cut from the base name, not the full path, so a dot in a directory name
        // does no harm: d:\x.y\tool.exp gives tool.exp, then tool.
        std::size_t dot = base.rfind('.');
        if (dot != std::string::npos) base.erase(dot);
        if (name_icmp(base, name) == 0) {
            found = 1;
            if (path) {
                *path = file;
                upcase(*path);
            }
        }
    }
    return found;
}

void rb_link(resbuf** head, resbuf* rb, int front) {
    if (!head || !rb) return;
    if (!*head) {
        *head = rb;
    } else if (front) {
        // This overwrites the link of rb, so rb must be a single element here; elements behind it
        // would be lost.
        rb->rbnext = *head;
        *head = rb;
    } else {
        resbuf* last = *head;
        while (last->rbnext) last = last->rbnext;
        last->rbnext = rb;
    }
}

// The elements are moved into the list, not copied. chain must not already be part of it, or the
// last link would close a loop.
void rb_append(resbuf** head, resbuf* chain) {
    if (!head || !chain) return;
    if (!*head) {
        *head = chain;
        return;
    }
    resbuf* last = *head;
    while (last->rbnext) last = last->rbnext;
    last->rbnext = chain;
}

void rb_drop_end(resbuf** head, int front) {
    if (!head || !*head) return;
    resbuf* first = *head;
    if (front || !first->rbnext) {
        *head = first->rbnext;
        // ads_relrb() releases a whole list from the element given, so the element is cut off
        // first to keep the rest alive.
        first->rbnext = nullptr;
        ads_relrb(first);
        return;
    }
    // There are at least two elements here, so prev->rbnext is not null. With A, B, C the loop
    // stops at B, C is released and B becomes the end.
    resbuf* prev = first;
    while (prev->rbnext->rbnext) prev = prev->rbnext;
    ads_relrb(prev->rbnext);
    prev->rbnext = nullptr;
}

void rb_unlink(resbuf** head, resbuf* rb, resbuf** next) {
    if (!head || !rb) return;
    // link is the address of the pointer that leads to the current element, first head itself and
    // then an rbnext, so removing the first element needs no case of its own.
    resbuf** link = head;
    while (*link && *link != rb) link = &(*link)->rbnext;
    // rb is not in this chain: nothing is released and next is not written.
    if (!*link) return;
    resbuf* succ = rb->rbnext;
    *link = succ;
    rb->rbnext = nullptr;
    ads_relrb(rb);
    if (next) *next = succ;
}

int rb_count(const resbuf* chain) {
    int n = 0;
    for (; chain; chain = chain->rbnext) ++n;
    return n;
}

int dxf_restype(int code) {
    // Negative codes and RT codes count as kinds already and pass unchanged.
    if (code < 0 || code >= 5000) return code;
    // Bounds are inclusive: 40 gives RTREAL, 62 gives RTSHORT, 330 gives RTENAME, and 290, in no
    // range, gives RTNONE.
    auto in = [code](int lo, int hi) { return code >= lo && code <= hi; };
    if (in(0, 9) || code == 100 || code == 102 || code == 105 || in(300, 309) || in(1000, 1009)) return RTSTR;
    if (in(10, 19) || in(210, 239) || in(1010, 1013)) return RT3DPOINT;
    if (in(38, 59) || in(140, 147) || in(1038, 1059)) return RTREAL;
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(1060, 1070)) return RTSHORT;
    if (in(90, 99) || code == 1071) return RTLONG;
    if (in(310, 369)) return RTENAME;
    return RTNONE;
}

int rb_copyable(int code) {
    // Extended data first, as most chains checked are: every code of 1000 to 1071 has a value
    // but 1014 to 1037.
    if (code >= 1000 && code <= 1071) return code < 1014 || code > 1037;
    if (code == -3 || is_binary(code)) return 1;
    // These cases have to match those of rb_dup(), where a kind without a case is reported and
    // gives null.
    switch (dxf_restype(code)) {
    case RTSHORT: case RTREAL: case RTLONG: case RTPOINT: case RT3DPOINT: case RTENAME: case RTPICKS: case -1:
    case RTSTR: return 1;
    default: return 0;
    }
}

resbuf* rb_dup(const resbuf* rb) {
    if (!rb) return nullptr;
    const int code = rb->restype;
    resbuf* c = nullptr;
    if (is_binary(code)) {
        // A binary chunk read as a text would follow its length as a pointer: copy the block.
        c = safe_newrb(code);
        c->resval.rbinary.clen = rb->resval.rbinary.clen;
        c->resval.rbinary.buf = nullptr;
        if (rb->resval.rbinary.buf && rb->resval.rbinary.clen > 0) {
            c->resval.rbinary.buf = static_cast<char*>(safe_malloc(static_cast<std::size_t>(rb->resval.rbinary.clen)));
            std::memcpy(c->resval.rbinary.buf, rb->resval.rbinary.buf, static_cast<std::size_t>(rb->resval.rbinary.clen));
        }
        return c;
    }
    // The kind picks the union member, while the copy keeps the original code: group 40 is copied
    // through rreal and stays 40.
    switch (dxf_restype(code)) {
    case RTSHORT:
        c = safe_newrb(code);
        c->resval.rint = rb->resval.rint;
        break;
    case RTREAL:
        c = safe_newrb(code);
        c->resval.rreal = rb->resval.rreal;
        break;
    case RTLONG:
        c = safe_newrb(code);
        c->resval.rlong = rb->resval.rlong;
        break;
    case RTPOINT:
    case RT3DPOINT:
        c = safe_newrb(code);
        ads_point_set(rb->resval.rpoint, c->resval.rpoint);
        break;
    case RTENAME:
    case RTPICKS:
    case -1:
        c = safe_newrb(code);
        ads_name_set(rb->resval.rlname, c->resval.rlname);
        break;
    case RTSTR:
        c = safe_newrb(code);
        c->resval.rstring = safe_strdup(rb->resval.rstring);
        break;
    case -3:
        c = safe_newrb(code);
        break;
    default:
        report_u_error(msg_code::bad_restype, nullptr, code);
        return nullptr;
    }
    return c;
}

resbuf* rb_dup_chain(const resbuf* chain) {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (; chain; chain = chain->rbnext) {
        resbuf* c = rb_dup(chain);
        // A left-out element does not break the chain: tail stays on the last copy, and the next
        // copy is linked there.
        if (!c) continue;
        if (tail) tail->rbnext = c;
        else head = c;
        tail = c;
    }
    return head;
}

// The code is printed as stored, not as its kind: group 40 with 2.5 gives (40 . 2.5). A null rb
// gives an empty string.
std::string rb_to_text(const resbuf* rb, int tab) {
    if (!rb) return {};
    const int code = rb->restype;
    const auto& v = rb->resval;
    std::string value;
    if (is_binary(code)) {
        value = "Unknown type";
    } else {
        switch (dxf_restype(code)) {
        case RTREAL: value = fmt_real(v.rreal); break;
        case RTPOINT: value = std::string("(") + fmt_real(v.rpoint[X]) + ", " + fmt_real(v.rpoint[Y]) + ")"; break;
        case RT3DPOINT:
            value = std::string("(") + fmt_real(v.rpoint[X]) + ", " + fmt_real(v.rpoint[Y]) + ", " +
                    fmt_real(v.rpoint[Z]) + ")";
            break;
        case RTSHORT: value = std::to_string(v.rint); break;
        case RTLONG: value = std::to_string(v.rlong); break;
        case RTSTR: value = std::string("\"") + (v.rstring ? v.rstring : "") + "\""; break;
        case RTENAME: case -1: value = std::string("<Entity name: ") + fmt_hex(v.rlname[0]) + ">"; break;
        case RTPICKS: value = std::string("<Selection set: ") + fmt_hex(v.rlname[0]) + ">"; break;
        case -2: value = std::string("<Entity name reference: ") + fmt_hex(v.rlname[0]) + ">"; break;
        case -3: value = "Xdata APPID"; break;
        case -4: value = "Conditional operator"; break;
        case -5: value = "Persistent reactor chain"; break;
        case RTLB: value = "LIST_BEGIN"; break;
        case RTLE: value = "LIST_END"; break;
        case RTNIL: value = "NIL"; break;
        case RTT: value = "T"; break;
        default: value = "Unknown type"; break;
        }
    }
    std::string out = tab ? "" : "(";
    out += std::to_string(code);
    out += tab ? "\t" : " . ";
    out += value;
    if (!tab) out += ")";
    return out;
}
