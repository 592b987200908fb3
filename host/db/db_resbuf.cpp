#include "host/db/db_resbuf.h"

#include "host/db/db_packed_scan.h"
#include "host/db/db_records.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string_view>
#include <vector>

namespace planx::db {

void ResbufDeleter::operator()(resbuf* rb) const { ads_relrb(rb); }

bool resbuf_valueless(int restype) {
    switch (restype) {
    case RTLB: case RTLE: case RTDOTE: case RTNIL: case RTT: case RTVOID: case RTNONE: case -3:
        return true;
    default:
        return false;
    }
}

namespace {

GroupKind kind_of(int restype) {
    switch (restype) {
    case RTREAL: case RTANG: case RTORINT: return GroupKind::Real;
    case RTPOINT: case RT3DPOINT: return GroupKind::Point;
    case RTSHORT: return GroupKind::Int16;
    case RTLONG: return GroupKind::Int32;
    case RTSTR: return GroupKind::String;
    case RTENAME: case RTPICKS: return GroupKind::EName;
    case RTBINARY: return GroupKind::Binary;
    case RTDXF0: return GroupKind::String;
    default: break;
    }
    if (resbuf_valueless(restype)) return GroupKind::None;
    // Owner and pointer codes are entity names in a result buffer, whatever a file holds there.
    if (restype >= 330 && restype <= 369) return GroupKind::EName;
    return group_kind(restype);
}

}  // namespace

unsigned char resbuf_detail::known_kinds[1 << 16] = {};

GroupKind resbuf_detail::first_kind(int restype) {
    GroupKind k = kind_of(restype);
    if (restype >= -32768 && restype <= 32767)
        known_kinds[static_cast<std::size_t>(restype + 32768)] = static_cast<unsigned char>(static_cast<int>(k) + 1);
    return k;
}

void make_name(const Drawing& d, ObjId id, ads_name out) {
    out[0] = static_cast<std::int64_t>(id);
    out[1] = id == 0 ? 0 : d.tag;
}

ObjId name_id(const Drawing& d, const ads_name name) {
    if (name == nullptr || name[1] != d.tag || name[0] <= 0) return 0;
    return static_cast<ObjId>(name[0]);
}

namespace {

// Nodes released by ads_relrb, handed out again by the next allocations: the program reads a list,
// releases it and reads the next, so most nodes come from here. Each node stays a malloc'd block of
// its own, so a caller that frees one itself with free() is still right. A kept node is poisoned for
// the address checker, so a use after release is still caught.
class NodePool {
public:
    NodePool() { kept_.reserve(4096); }

    resbuf* take() {
        if (kept_.empty()) return static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
        resbuf* rb = kept_.back();
        kept_.pop_back();
        ASAN_UNPOISON_MEMORY_REGION(rb, sizeof(resbuf));
        std::memset(static_cast<void*>(rb), 0, sizeof(resbuf));
        return rb;
    }

    void give(resbuf* rb) {
        if (kept_.size() >= kKeep) {
            std::free(rb);
            return;
        }
        ASAN_POISON_MEMORY_REGION(rb, sizeof(resbuf));
        kept_.push_back(rb);
    }

private:
    // A program holds the lists of a whole plan's walls before it releases them (some 50 nodes a
    // wall): the pool keeps enough for them to come back and be read again, rather than going to
    // the allocator for each (12 MB at most, which the program held anyway).
    static constexpr std::size_t kKeep = std::size_t{1} << 18;
    std::vector<resbuf*> kept_;
};

// The same for the small strings of released nodes, by the room of their blocks: most texts of a
// list are names and handles, read again and again. A block handed out stays malloc'd, so the
// caller may free it or keep it; only as many bytes as the text needs are open to the checker.
class TextPool {
public:
    char* take(std::size_t n) {
        std::size_t c = room_class(n);
        if (c >= kClasses) return static_cast<char*>(std::malloc(n));
        if (kept_[c].empty()) {
            // The whole room of the class, so that the block comes back to it.
            std::size_t room = (c + 1) * kStep;
            char* p = static_cast<char*>(std::malloc(room));
            if (p != nullptr) ASAN_POISON_MEMORY_REGION(p + n, room - n);
            return p;
        }
        char* p = kept_[c].back();
        kept_[c].pop_back();
        ASAN_UNPOISON_MEMORY_REGION(p, n);
        return p;
    }

    void give(char* p) {
        if (p == nullptr) return;
        std::size_t room = malloc_usable_size(p);
        // A block is kept in the class of the texts it can hold all of.
        std::size_t c = room >= kStep ? room / kStep - 1 : kClasses;
        if (c >= kClasses || kept_[c].size() >= kKeep) {
            std::free(p);
            return;
        }
        ASAN_POISON_MEMORY_REGION(p, room);
        kept_[c].push_back(p);
    }

private:
    // As many short texts as the nodes above hold (a wall's list has some 20).
    static constexpr std::size_t kStep = 16, kClasses = 4, kKeep = std::size_t{1} << 16;
    // The class whose every block holds n bytes.
    static std::size_t room_class(std::size_t n) { return n <= kStep ? 0 : (n + kStep - 1) / kStep - 1; }
    std::vector<char*> kept_[kClasses];
};

// Never destroyed: a chain may be released while the process's statics go.
NodePool& node_pool() {
    static NodePool* pool = new NodePool;
    return *pool;
}

TextPool& text_pool() {
    static TextPool* pool = new TextPool;
    return *pool;
}

char* dup_text(std::string_view s) {
    char* p = text_pool().take(s.size() + 1);
    if (p == nullptr) return nullptr;
    std::memcpy(p, s.data(), s.size());
    p[s.size()] = '\0';
    return p;
}

}  // namespace

char* dup_cstr(const std::string& s) { return dup_text(s); }

resbuf* text_resbuf(int code, std::string_view text) {
    resbuf* rb = node_pool().take();
    if (rb == nullptr) return nullptr;
    rb->restype = static_cast<short>(code);
    rb->resval.rstring = dup_text(text);
    return rb;
}

resbuf* name_resbuf(const Drawing& d, int code, ObjId id) {
    resbuf* rb = node_pool().take();
    if (rb == nullptr) return nullptr;
    rb->restype = static_cast<short>(code);
    make_name(d, id, rb->resval.rlname);
    return rb;
}

namespace {

// A text group's value: a handle kept as text gives the name of the record it leads to (nil when
// none), any other text a copy.
inline void fill_text(const Drawing& d, int code, std::string_view s, resbuf* rb) {
    if (resbuf_kind(code) == GroupKind::EName) {
        auto h = parse_handle(s);
        make_name(d, h ? d.by_handle(*h) : 0, rb->resval.rlname);
    } else {
        rb->resval.rstring = dup_text(s);
    }
}

// A binary chunk's value. One longer than a short can say is cut: the host's chunks are at most
// 127 bytes.
inline void fill_binary(const void* data, std::size_t size, resbuf* rb) {
    size_t n = std::min<size_t>(size, 32767);
    rb->resval.rbinary.clen = static_cast<short>(n);
    rb->resval.rbinary.buf = static_cast<char*>(std::malloc(n == 0 ? 1 : n));
    if (rb->resval.rbinary.buf != nullptr && n > 0) std::memcpy(rb->resval.rbinary.buf, data, n);
}

// A fresh node's value from the group.
inline void fill(const Drawing& d, const Group& g, resbuf* rb) {
    rb->restype = static_cast<short>(g.code);
    const Value& v = g.value;
    switch (v.index()) {
    case 1: fill_text(d, g.code, *std::get_if<std::string>(&v), rb); break;
    case 2: rb->resval.rreal = *std::get_if<double>(&v); break;
    case 3: {
        const Point3& p = *std::get_if<Point3>(&v);
        for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = p[i];
        break;
    }
    case 4: rb->resval.rint = *std::get_if<std::int16_t>(&v); break;
    case 5: rb->resval.rlong = *std::get_if<std::int32_t>(&v); break;
    case 6:
        rb->resval.rlname[0] = *std::get_if<std::int64_t>(&v);
        rb->resval.rlname[1] = 0;
        break;
    case 7: make_name(d, std::get_if<EntRef>(&v)->id, rb->resval.rlname); break;
    case 8: {
        const Binary& b = *std::get_if<Binary>(&v);
        fill_binary(b.data(), b.size(), rb);
        break;
    }
    default: break;  // no value
    }
}

}  // namespace

resbuf* group_to_resbuf(const Drawing& d, const Group& g) {
    resbuf* rb = node_pool().take();
    if (rb != nullptr) fill(d, g, rb);
    return rb;
}

resbuf** append_packed_groups(const Drawing& d, Bytes packed, resbuf** link) {
    NodePool& nodes = node_pool();
    const std::byte* at = packed.data();
    const std::byte* const end = at + packed.size();
    // Each group read straight into its node, with one look at its kind (a plan's walls are read
    // again and again): what fill makes of the same group decoded.
    struct IntoNode {
        const Drawing& d;
        resbuf* rb;
        void none(int code) { rb->restype = static_cast<short>(code); }
        void bytes(int code, unsigned char kind, std::string_view b) {
            rb->restype = static_cast<short>(code);
            if (kind == 1)
                fill_text(d, code, b, rb);
            else
                fill_binary(b.data(), b.size(), rb);
        }
        void real(int code, double v) {
            rb->restype = static_cast<short>(code);
            rb->resval.rreal = v;
        }
        void point(int code, const std::array<double, 3>& p) {
            rb->restype = static_cast<short>(code);
            for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = p[static_cast<std::size_t>(i)];
        }
        void integer(int code, unsigned char kind, std::int64_t v) {
            rb->restype = static_cast<short>(code);
            if (kind == 4) {
                rb->resval.rint = static_cast<short>(v);
            } else if (kind == 5) {
                rb->resval.rlong = static_cast<std::int32_t>(v);
            } else {
                rb->resval.rlname[0] = v;
                rb->resval.rlname[1] = 0;
            }
        }
        void id(int code, ObjId v) {
            rb->restype = static_cast<short>(code);
            make_name(d, v, rb->resval.rlname);
        }
    };
    while (at < end) {
        resbuf* rb = nodes.take();
        *link = rb;
        if (rb == nullptr) return nullptr;
        at = packed_scan::decode(at, end, IntoNode{d, rb});
        link = &rb->rbnext;
    }
    return link;
}

resbuf** append_groups(const Drawing& d, const GroupList& groups, resbuf** link) {
    NodePool& nodes = node_pool();
    for (const auto& g : groups) {
        resbuf* rb = nodes.take();
        *link = rb;
        if (rb == nullptr) return nullptr;
        fill(d, g, rb);
        link = &rb->rbnext;
    }
    return link;
}

resbuf* groups_to_resbuf(const Drawing& d, const GroupList& list) {
    resbuf* head = nullptr;
    append_groups(d, list, &head);
    return head;
}

resbuf* append_chain(resbuf* head, resbuf* tail) {
    if (head == nullptr) return tail;
    resbuf* p = head;
    while (p->rbnext != nullptr) p = p->rbnext;
    p->rbnext = tail;
    return head;
}

namespace {

// The room of the last list given back, for the next list read from a chain: a program makes
// entity after entity, and each list read is done with before the next.
GroupList& spare_list() {
    static GroupList* spare = new GroupList;  // never destroyed, as the pools above
    return *spare;
}

}  // namespace

void give_back_room(GroupList&& list) {
    // A list of more groups than entities mostly have is let go: its room would only be held.
    constexpr std::size_t kKeepUpTo = 64;
    GroupList& spare = spare_list();
    if (list.capacity() <= spare.capacity() || list.capacity() > kKeepUpTo) return;
    list.clear();
    spare = std::move(list);
}

namespace {

// Whether every buffer of the chain has a type with a known value, or none.
bool types_known(const resbuf* rb) {
    for (; rb != nullptr; rb = rb->rbnext)
        if (resbuf_kind(rb->restype) == GroupKind::None && !resbuf_valueless(rb->restype)) return false;
    return true;
}

// The buffers from rb up to `end` appended as groups, each value made in its group's place: no
// value is made and then moved there. False at a buffer of a type without a known value.
bool append_nodes(const Drawing& d, const resbuf* rb, const resbuf* end, GroupList& out) {
    for (; rb != end; rb = rb->rbnext) {
        GroupKind kind = resbuf_kind(rb->restype);  // none for the valueless codes as well
        if (kind == GroupKind::None && !resbuf_valueless(rb->restype)) return false;
        const int code = rb->restype == RTDXF0 ? 0 : rb->restype;
        switch (kind) {
        case GroupKind::String:
            out.emplace_back(code, std::in_place_index<1>,
                             rb->resval.rstring != nullptr ? std::string_view(rb->resval.rstring) : std::string_view());
            break;
        case GroupKind::Real: out.emplace_back(code, std::in_place_index<2>, rb->resval.rreal); break;
        case GroupKind::Point:
            out.emplace_back(code, std::in_place_index<3>,
                             Point3{rb->resval.rpoint[0], rb->resval.rpoint[1],
                                    rb->restype == RTPOINT ? 0.0 : rb->resval.rpoint[2]});
            break;
        case GroupKind::Int16: out.emplace_back(code, std::in_place_index<4>, rb->resval.rint); break;
        case GroupKind::Int32: out.emplace_back(code, std::in_place_index<5>, rb->resval.rlong); break;
        case GroupKind::Int64: out.emplace_back(code, std::in_place_index<6>, rb->resval.rlname[0]); break;
        case GroupKind::EName: out.emplace_back(code, std::in_place_index<7>, EntRef{name_id(d, rb->resval.rlname)}); break;
        case GroupKind::Binary: {
            Binary& b = std::get<Binary>(out.emplace_back(code, std::in_place_index<8>).value);
            if (rb->resval.rbinary.buf != nullptr && rb->resval.rbinary.clen > 0)
                b.assign(rb->resval.rbinary.buf, rb->resval.rbinary.buf + rb->resval.rbinary.clen);
            break;
        }
        case GroupKind::None: out.emplace_back(code, std::in_place_index<0>); break;  // a code without a value
        }
    }
    return true;
}

}  // namespace

std::optional<GroupList> resbuf_to_groups(const Drawing& d, const resbuf* rb) {
    std::size_t n = 0;
    for (const resbuf* p = rb; p != nullptr; p = p->rbnext) ++n;
    std::optional<GroupList> made(std::in_place, std::move(spare_list()));
    made->reserve(n);
    if (append_nodes(d, rb, nullptr, *made)) return made;
    give_back_room(std::move(*made));
    return std::nullopt;
}

std::optional<ChainParts> resbuf_to_parts(const Drawing& d, const resbuf* rb) {
    std::size_t n = 0;
    const resbuf* mark = rb;
    for (; mark != nullptr && mark->restype != -3; mark = mark->rbnext) ++n;
    // The buffers after the -3 are only looked at: a list with one of an unknown type is refused
    // before anything is made of it, as a whole list read is.
    if (mark != nullptr && !types_known(mark->rbnext)) return std::nullopt;
    std::optional<ChainParts> made(std::in_place);
    made->groups = std::move(spare_list());
    made->groups.reserve(n);
    if (!append_nodes(d, rb, mark, made->groups)) {
        give_back_room(std::move(made->groups));
        return std::nullopt;
    }
    made->has_xdata = mark != nullptr;
    made->xdata = mark != nullptr ? mark->rbnext : nullptr;
    return made;
}

void append_resbuf_groups(const Drawing& d, const resbuf* rb, GroupList& out) {
    std::size_t n = out.size();
    for (const resbuf* p = rb; p != nullptr; p = p->rbnext) ++n;
    out.reserve(n);
    append_nodes(d, rb, nullptr, out);  // their types are known
}

namespace {
// The process's one test hook below the session: the session's reset puts it back to -1.
int g_allocs_left = -1;
}  // namespace

void fail_allocations_after(int count) { g_allocs_left = count; }

bool allocation_allowed() {
    if (g_allocs_left < 0) return true;
    if (g_allocs_left == 0) return false;
    --g_allocs_left;
    return true;
}

}  // namespace planx::db

using namespace planx::db;

extern "C" {

struct resbuf* ads_newrb(int type) {
    if (!allocation_allowed()) return nullptr;
    resbuf* rb = node_pool().take();
    if (rb == nullptr) return nullptr;
    rb->restype = static_cast<short>(type);
    // A string or binary buffer starts without storage: the caller allocates it with malloc.
    return rb;
}

int ads_relrb(struct resbuf* rb) {
    NodePool& nodes = node_pool();
    TextPool& texts = text_pool();
    while (rb != nullptr) {
        resbuf* next = rb->rbnext;
        GroupKind k = resbuf_kind(rb->restype);  // none for the codes without a value
        if (k == GroupKind::String) texts.give(rb->resval.rstring);
        if (k == GroupKind::Binary) std::free(rb->resval.rbinary.buf);
        nodes.give(rb);
        rb = next;
    }
    return RTNORM;
}

struct resbuf* ads_buildlist(int rtype, ...) {
    va_list ap;
    va_start(ap, rtype);
    resbuf* head = nullptr;
    resbuf** link = &head;
    bool ok = true;
    for (int type = rtype; type != 0; type = va_arg(ap, int)) {
        resbuf* rb = ads_newrb(type == RTDXF0 ? 0 : type);
        if (rb == nullptr) {
            ok = false;
            break;
        }
        *link = rb;
        link = &rb->rbnext;
        if (resbuf_valueless(type)) continue;
        switch (resbuf_kind(type)) {
        case GroupKind::String: {
            const char* s = va_arg(ap, const char*);
            rb->resval.rstring = dup_cstr(s != nullptr ? s : "");
            break;
        }
        case GroupKind::Real: rb->resval.rreal = va_arg(ap, double); break;
        case GroupKind::Point: {
            const double* p = va_arg(ap, const double*);
            if (p == nullptr) {
                ok = false;
                break;
            }
            for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = p[i];
            if (type == RTPOINT) rb->resval.rpoint[2] = 0.0;
            break;
        }
        case GroupKind::Int16: rb->resval.rint = static_cast<short>(va_arg(ap, int)); break;
        case GroupKind::Int32: rb->resval.rlong = static_cast<std::int32_t>(va_arg(ap, int)); break;
        case GroupKind::Int64: rb->resval.rlname[0] = va_arg(ap, std::int64_t); break;
        case GroupKind::EName: {
            const std::int64_t* n = va_arg(ap, const std::int64_t*);
            if (n == nullptr) {
                ok = false;
                break;
            }
            rb->resval.rlname[0] = n[0];
            rb->resval.rlname[1] = n[1];
            break;
        }
        case GroupKind::Binary: {
            const ads_binary* b = va_arg(ap, const ads_binary*);
            if (b == nullptr || b->clen < 0 || (b->clen > 0 && b->buf == nullptr)) {
                ok = false;
                break;
            }
            rb->resval.rbinary.clen = b->clen;
            rb->resval.rbinary.buf = static_cast<char*>(std::malloc(b->clen == 0 ? 1 : b->clen));
            if (rb->resval.rbinary.buf != nullptr && b->clen > 0) std::memcpy(rb->resval.rbinary.buf, b->buf, b->clen);
            break;
        }
        case GroupKind::None: ok = false; break;
        }
        if (!ok) break;
    }
    va_end(ap);
    if (!ok) {
        ads_relrb(head);
        return nullptr;
    }
    return head;
}

}  // extern "C"
