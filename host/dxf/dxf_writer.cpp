// The R2000 sections. Subclass markers come from the kind tables, owners from the model, and kept
// tags go back under the marker they were read after.
#include "host/db/db_unused.h"
#include "host/dxf/dxf.h"
#include "host/db/db_packed_scan.h"
#include "host/db/db_records.h"
#include "host/dxf/dxf_angles.h"
#include "host/dxf/dxf_kinds.h"
#include "host/dxf/dxf_object_tags.h"
#include "host/dxf/dxf_write_parts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <span>
#include <unordered_set>

namespace planx::dxf {

namespace {

using db::Handle;

void kept_of(Out& o, const db::Kept& kept, std::string_view subclass) {
    for (const auto& k : kept)
        if (k.subclass == subclass)
            for (const auto& t : k.tags) o.raw(t.code, t.value);
}

void xdata(Out& o, const db::Xdata& x) {
    for (const auto& s : x) {
        o.str(1001, s.app);
        for (const auto& g : s.groups) o.group(g);
    }
}

// A model group of a record of this kind as the file holds it (angles in degrees).
void file_group(Out& o, std::string_view type, const db::Group& g, bool two_d, const db::Kept& kept) {
    if (auto degrees = dxf_file_degrees(type, g)) {
        if (const char* text = dxf_angle_as_read(kept, g.code, std::get<double>(g.value))) o.raw(g.code, text);
        else o.real(g.code, *degrees);
    } else {
        o.group(g, two_d);
    }
}

bool finite_value(const db::Value& v) {
    if (const auto* r = std::get_if<double>(&v)) return std::isfinite(*r);
    if (const auto* p = std::get_if<db::Point3>(&v))
        return std::isfinite((*p)[0]) && std::isfinite((*p)[1]) && std::isfinite((*p)[2]);
    return true;
}

void section(Out& o, std::string_view name) {
    o.raw(0, "SECTION");
    o.raw(2, name);
}

void header(const db::Drawing& d, Out& o) {
    section(o, "HEADER");
    o.raw(9, "$ACADVER");
    o.raw(1, "AC1015");
    o.raw(9, "$HANDSEED");
    o.handle(5, written_handseed(d));
    if (d.header_var("$DWGCODEPAGE") == nullptr) {
        o.raw(9, "$DWGCODEPAGE");
        o.raw(3, "ANSI_1252");
    }
    for (const auto& v : d.header()) {
        if (db::same_name(v.name, "$ACADVER") || db::same_name(v.name, "$HANDSEED")) continue;
        if (!std::all_of(v.groups.begin(), v.groups.end(), [](const db::Group& g) { return finite_value(g.value); })) {
            o.left_out.push_back("variable " + v.name + " holds a number that is not finite and is left out");
            continue;
        }
        o.str(9, v.name);
        bool two_d = is_2d_header_point(v.name);
        for (const auto& g : v.groups) o.group(g, two_d);
    }
    o.raw(0, "ENDSEC");
}

void raw_section(Out& o, std::string_view name, const db::RawTags& tags) {
    section(o, name);
    for (const auto& t : tags) o.raw(t.code, t.value);
    o.raw(0, "ENDSEC");
}

bool live(const db::Record* r) { return r != nullptr && !r->erased; }

// Kept tags of subclasses a record is no longer written with go after its last subclass.
void other_kept(Out& o, const db::Kept& kept, std::initializer_list<std::string_view> written) {
    for (const auto& k : kept) {
        if (k.subclass.empty() || k.subclass == kAnglesAsRead ||
            std::find(written.begin(), written.end(), k.subclass) != written.end())
            continue;
        for (const auto& t : k.tags) o.raw(t.code, t.value);
    }
}

void table_head(const db::Drawing& d, const db::Table& t, std::string_view name, int count, Out& o) {
    o.raw(0, "TABLE");
    o.raw(2, name);
    o.handle(5, t.handle);
    kept_of(o, t.kept, "");
    o.raw(330, "0");
    o.raw(100, "AcDbSymbolTable");
    o.integer(70, count);
    kept_of(o, t.kept, "AcDbSymbolTable");
    // Tags of other subclasses go where they read back as kept: not into the list of dimension
    // styles, which is written from the entries.
    other_kept(o, t.kept, {"AcDbSymbolTable", "AcDbDimStyleTable"});
    if (name == "DIMSTYLE") {
        o.raw(100, "AcDbDimStyleTable");
        o.integer(71, count);
        for (auto id : t.entries())
            if (const auto* e = d.table_entry(id); live(e)) o.handle(340, e->handle);
    }
    xdata(o, t.xdata);
}

void table_record(std::string_view type, Handle h, Handle owner, std::string_view name, const db::GroupList& groups,
                  const db::Kept& kept, const db::Xdata& x, Out& o) {
    o.raw(0, type);
    o.handle(type == "DIMSTYLE" ? 105 : 5, h);
    kept_of(o, kept, "");
    o.handle(330, owner);
    o.raw(100, "AcDbSymbolTableRecord");
    kept_of(o, kept, "AcDbSymbolTableRecord");
    std::string_view sub = table_subclass(type);
    o.raw(100, sub);
    o.str(2, name);
    for (const auto& g : groups) {
        if (type == "VPORT" && (g.code == 68 || g.code == 69)) continue;  // the program's, not the file's
        file_group(o, type, g, is_2d_table_point(type, g.code), kept);
    }
    kept_of(o, kept, sub);
    other_kept(o, kept, {"AcDbSymbolTableRecord", sub});
    xdata(o, x);
}

// Block definitions the file leaves out (anonymous ones nothing references).
using Skipped = std::unordered_set<db::ObjId>;

void tables(const db::Drawing& d, const Skipped& skipped, Out& o) {
    section(o, "TABLES");
    for (auto tname : db::kTableNames) {
        const db::Table* t = d.table(tname);
        if (t == nullptr) continue;
        std::vector<const db::TableEntry*> entries;
        for (auto id : t->entries())
            if (const auto* e = d.table_entry(id); live(e) && !skipped.contains(id)) entries.push_back(e);
        bool blocks = tname == "BLOCK";
        std::string_view type = blocks ? "BLOCK_RECORD" : tname;
        table_head(d, *t, type, static_cast<int>(entries.size()), o);
        for (const auto* e : entries) {
            if (blocks) {
                static const db::GroupList kNone;
                table_record(type, e->handle, t->handle, e->name, kNone, e->block->record_kept, e->block->record_xdata, o);
            } else {
                thread_local db::GroupList groups;
                thread_local db::Kept kept;
                thread_local db::Xdata x;
                table_record(type, e->handle, t->handle, e->name, e->groups_view(groups), e->kept_view(kept),
                             e->xdata_view(x), o);
            }
        }
        o.raw(0, "ENDTAB");
    }
    o.raw(0, "ENDSEC");
}

// The kinds the writer treats apart, told once per entity rather than by a compare per question.
enum class Kind : unsigned char { Other, Polyline, Insert, Mtext, Dimension, Viewport };

Kind kind_of(std::string_view t) {
    switch (t.size()) {
    case 5: return t == "MTEXT" ? Kind::Mtext : Kind::Other;
    case 6: return t == "INSERT" ? Kind::Insert : Kind::Other;
    case 8: return t == "POLYLINE" ? Kind::Polyline : t == "VIEWPORT" ? Kind::Viewport : Kind::Other;
    case 9: return t == "DIMENSION" ? Kind::Dimension : Kind::Other;
    default: return Kind::Other;
    }
}

// The owner an entity is written with: `owner`, or with `paper` set, the paper space's block
// record for an entity whose 67 says 1 (as record_int reads it), the model space's otherwise.
struct Owner {
    Handle owner = 0, paper = 0;
    bool by_space = false;
};

// Answers whether it was written as an LWPOLYLINE, its vertices with it. `insert_parts`: an
// INSERT with attributes that follow it.
bool entity(const db::Drawing& d, const db::Entity& e, const Owner& owner, bool insert_parts, Out& o);

// A complex entity with its sub-entities: a POLYLINE always, an INSERT only with attributes (an
// INSERT without them has neither 66 nor SEQEND in a file).
// Whether every number of a record can be written. One read and not changed since holds only
// what the reader took, which was finite: only records of the session are looked at.
bool finite_record(const db::Record& r) {
    if (!r.groups_as_read()) {
        thread_local db::GroupList scratch;
        for (const auto& g : r.groups_view(scratch))
            if (!finite_value(g.value)) return false;
    }
    if (r.has_xdata() && !r.xdata_as_read()) {
        thread_local db::Xdata scratch;
        for (const auto& section : r.xdata_view(scratch))
            for (const auto& g : section.groups)
                if (!finite_value(g.value)) return false;
    }
    return true;
}

void entity_tree(const db::Drawing& d, const db::Entity& e, const Owner& owner, Out& o) {
    // Its parts that are written, looked up once.
    thread_local std::vector<const db::Entity*> parts;
    parts.clear();
    for (auto id : e.subs)
        if (const auto* s = d.entity(id); live(s)) parts.push_back(s);
    // An entity with a number no file can hold (and its parts) is left out, so that the rest of
    // the drawing is saved.
    bool finite = e.foreign || finite_record(e);
    for (std::size_t i = 0; i < parts.size() && finite; ++i) finite = finite_record(*parts[i]);
    if (!finite) {
        o.left_out.push_back("entity " + db::handle_text(e.handle) + " (" + e.type +
                             ") holds a number that is not finite and is left out");
        return;
    }
    const bool insert = kind_of(e.type) == Kind::Insert;
    const bool insert_parts =
        insert && std::any_of(parts.begin(), parts.end(), [](const db::Entity* s) { return !is_kind(*s, "SEQEND"); });
    bool lightweight = entity(d, e, owner, insert_parts, o);
    if ((insert && !insert_parts) || lightweight) return;
    for (const db::Entity* s : parts) entity(d, *s, Owner{e.handle}, false, o);
}

void tags_of(Out& o, const RecordRefs& r, const db::RunRef& run) {
    for (std::size_t i = run.first; i < run.first + run.count; ++i) o.raw(r.tags[i].code, r.tags[i].value);
}

// An angle in degrees: as read while it holds the radians read (dxf_angles.h).
void angle(Out& o, const RecordRefs& r, int code, double radians) {
    for (const auto& run : r.kept) {
        if (run.name != kAnglesAsRead) continue;
        for (std::size_t i = run.first; i < run.first + run.count; ++i) {
            if (r.tags[i].code != code) continue;
            std::string_view text = r.tags[i].value;
            while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
            double v = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec == std::errc() && dxf_radians(v) == radians) return o.raw(code, r.tags[i].value);
        }
    }
    o.real(code, dxf_degrees(radians));
}

// Kept tags of a subclass the entity is not written with: after their own marker when it is one
// the kind does not know (another program's), else (an R12 kind's part, a layout of other flags)
// with the main subclass, where they read back.
void unknown_run(Out& o, const db::Entity& e, const RecordRefs& r, const db::RunRef& run) {
    if (run.name != e.type && !is_known_subclass(e.type, run.name)) o.raw(100, run.name);
    tags_of(o, r, run);
}

// An entity's extended data: read in place from its packed form as it is written, or from its
// lists as views.
void xdata(Out& o, const db::Record& e, RecordRefs& r) {
    if (!e.has_xdata()) return;
    if (db::Bytes p = e.packed_xdata(); !p.empty()) {
        db::GroupRef g;
        const std::byte* at = p.data();
        const std::byte* const end = at + p.size();
        for (std::size_t k = db::packed_scan::length(at, end); k > 0; --k) {
            const std::size_t name = db::packed_scan::length(at, end);
            if (static_cast<std::size_t>(end - at) < name) db::packed_scan::ends_early();
            o.str(1001, {reinterpret_cast<const char*>(at), name});
            at += name;
            const std::size_t n = db::packed_scan::length(at, end);
            if (static_cast<std::size_t>(end - at) < n) db::packed_scan::ends_early();
            const std::byte* const own_end = at + n;
            while (at < own_end) {
                at = db::packed_scan::read(at, own_end, g);
                o.group(g);
            }
        }
        return;
    }
    db::Xdata none;
    db::xdata_refs(e.xdata_view(none), r.xdata, r.xgroups);
    for (const auto& app : r.xdata) {
        o.str(1001, app.name);
        for (std::size_t i = app.first; i < app.first + app.count; ++i) o.group(r.xgroups[i]);
    }
}

// The kinds whose subclasses depend on their flags (entity_subclasses).
bool layout_by_flags(std::string_view t) {
    return t == "POLYLINE" || t == "VERTEX" || t == "INSERT" || t == "DIMENSION";
}

// What the writer asks of an entity's subclasses for each group, answered once per list of
// subclasses a kind is written with: the subclass that takes a code (its index, or -1 for none),
// whether a code holds an angle of the kind, and whether a subclass is the first of its name.
class Layout {
public:
    Layout(std::string_view type, const SubclassList& subs) : subs_(subs) {
        const int count = std::min<int>(subs.count, static_cast<int>(subs.items.size()));
        for (int k = 0; k < count; ++k) {
            if (subs.items[k].takes_rest()) {
                if (rest_at_ < 0) rest_at_ = k;
            } else {
                ++fixed_count_;
            }
            first_of_name_[k] = true;
            for (int j = 0; j < k; ++j) first_of_name_[k] = first_of_name_[k] && subs.items[j].name != subs.items[k].name;
        }
        fallback_ = rest_at_ >= 0 ? rest_at_ : subs.count - 1;
        // (the program's own names hold no line break; a kind's may, and is refused as raw() refuses it)
        for (int k = 0; k < count; ++k) marker_lines_[k] = "100\n" + std::string(subs.items[k].name) + "\n";
        if (type.find('\n') == std::string_view::npos) kind_line_ = "  0\n" + std::string(type) + "\n";
        for (int c = 0; c < kCodes; ++c) owner_[static_cast<std::size_t>(c)] = static_cast<signed char>(find_owner(c));
        for (int c : dxf_degree_codes(type))
            if (c >= 0 && c < kCodes) degree_[static_cast<std::size_t>(c)] = true;
    }

    const SubclassList& subs() const { return subs_; }
    int owner_of(int code) const {
        return code >= 0 && code < kCodes ? owner_[static_cast<std::size_t>(code)] : find_owner(code);
    }
    bool degree(int code) const { return code >= 0 && code < kCodes && degree_[static_cast<std::size_t>(code)]; }
    bool first_of_name(int k) const { return first_of_name_[k]; }
    // The lines of a subclass's marker, and of the kind's name (empty when it cannot be written).
    std::string_view marker_line(int k) const { return marker_lines_[k]; }
    std::string_view kind_line() const { return kind_line_; }

private:
    static constexpr int kCodes = 1072;  // the codes a file can hold from 0 up

    // The first subclass with a list of its own that takes the code, else the one that takes the
    // rest (or the last).
    int find_owner(int code) const {
        if (fixed_count_ != 0)
            for (int k = 0; k < subs_.count; ++k)
                if (!subs_.items[k].takes_rest() && subs_.items[k].takes(code)) return k;
        return fallback_;
    }

    SubclassList subs_;
    int fixed_count_ = 0, rest_at_ = -1, fallback_ = -1;
    std::array<bool, 3> first_of_name_{};
    std::array<std::string, 3> marker_lines_;
    std::string kind_line_;
    std::array<signed char, kCodes> owner_{};
    std::array<bool, kCodes> degree_{};
};

bool same_subclasses(const SubclassList& a, const SubclassList& b) {
    if (a.count != b.count) return false;
    for (int k = 0; k < a.count; ++k)
        if (a.items[k].name != b.items[k].name || a.items[k].codes != b.items[k].codes) return false;
    return true;
}

// The layouts of the kinds written so far, found by the kind's name (a small table of its own:
// asked of every entity).
class Layouts {
public:
    // The layout of an entity of this kind whose groups are these.
    const Layout& of(const std::string& type, const db::GroupRef* groups, std::size_t n) {
        Kind* found = kind(type);
        if (found == nullptr) {
            // (past the kinds a drawing can hold: made for this entity alone)
            spare_ = std::make_unique<Layout>(type, entity_subclasses(type, flags_of(groups, n)));
            return *spare_;
        }
        Kind& k = *found;
        if (!k.by_flags) {
            if (k.layouts.empty()) k.layouts.push_back(std::make_unique<Layout>(type, entity_subclasses(type, SubclassFlags{})));
            return *k.layouts.front();
        }
        // (the subclasses are the flags' alone: those of the kind's last entity are kept)
        const SubclassFlags flags = flags_of(groups, n);
        if (k.last != nullptr && same_flags(flags, k.last_flags)) return *k.last;
        const SubclassList subs = entity_subclasses(type, flags);
        k.last_flags = flags;
        for (const auto& l : k.layouts)
            if (same_subclasses(l->subs(), subs)) return *(k.last = l.get());
        return *(k.last = k.layouts.emplace_back(std::make_unique<Layout>(type, subs)).get());
    }

private:
    struct Kind {
        std::string type;
        bool by_flags = false;
        std::vector<std::unique_ptr<Layout>> layouts;
        SubclassFlags last_flags;
        const Layout* last = nullptr;
    };

    static bool same_flags(const SubclassFlags& a, const SubclassFlags& b) {
        return a.has70 == b.has70 && a.has71 == b.has71 && a.f70 == b.f70 && a.f71 == b.f71;
    }

    // The flags as group_int reads them: the first group of the code, when it is an integer of
    // 16 or 32 bits.
    static SubclassFlags flags_of(const db::GroupRef* groups, std::size_t n) {
        SubclassFlags flags;
        bool seen70 = false, seen71 = false;
        for (std::size_t i = 0; i < n && !(seen70 && seen71); ++i) {
            const db::GroupRef& g = groups[i];
            if (g.code == 70 && !seen70) {
                seen70 = true;
                flags.has70 = g.kind == 4 || g.kind == 5;
                flags.f70 = static_cast<int>(g.integer);
            } else if (g.code == 71 && !seen71) {
                seen71 = true;
                flags.has71 = g.kind == 4 || g.kind == 5;
                flags.f71 = static_cast<int>(g.integer);
            }
        }
        return flags;
    }

    // (a kind's name is short: read in at most two loads of eight or four bytes, without a call)
    static std::size_t hash(std::string_view t) {
        const char* p = t.data();
        const std::size_t n = t.size();
        std::uint64_t head = 0, tail = 0;
        if (n >= 8) {
            std::memcpy(&head, p, 8);
            std::memcpy(&tail, p + n - 8, 8);
        } else if (n >= 4) {
            std::uint32_t a = 0, b = 0;
            std::memcpy(&a, p, 4);
            std::memcpy(&b, p + n - 4, 4);
            head = a | (static_cast<std::uint64_t>(b) << 32);
        } else {
            for (std::size_t i = 0; i < n; ++i) head |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
        }
        std::uint64_t h = (head ^ (tail * 0x9E3779B97F4A7C15ull) ^ n) * 0xFF51AFD7ED558CCDull;
        return static_cast<std::size_t>(h >> 32);
    }

    // Two names alike, compared without a call when short.
    static bool same_name(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        const std::size_t n = a.size();
        if (n >= 8 && n <= 16) {
            std::uint64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            std::memcpy(&x0, a.data(), 8);
            std::memcpy(&y0, b.data(), 8);
            std::memcpy(&x1, a.data() + n - 8, 8);
            std::memcpy(&y1, b.data() + n - 8, 8);
            return x0 == y0 && x1 == y1;
        }
        if (n >= 4 && n < 8) {
            std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            std::memcpy(&x0, a.data(), 4);
            std::memcpy(&y0, b.data(), 4);
            std::memcpy(&x1, a.data() + n - 4, 4);
            std::memcpy(&y1, b.data() + n - 4, 4);
            return x0 == y0 && x1 == y1;
        }
        return a == b;
    }

    // The kind's entry, made when it is new; null past kMaxKinds.
    Kind* kind(const std::string& type) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash(type) & mask;; i = (i + 1) & mask) {
            Kind* k = slots_[i].get();
            if (k == nullptr) break;
            if (same_name(k->type, type)) return k;
        }
        if (count_ == kMaxKinds) return nullptr;
        // A kind not seen yet: the table kept at most half full.
        if (2 * (count_ + 1) > slots_.size()) grow();
        auto made = std::make_unique<Kind>();
        made->type = type;
        made->by_flags = layout_by_flags(type);
        Kind* k = made.get();
        place(std::move(made));
        ++count_;
        return k;
    }
    void place(std::unique_ptr<Kind> k) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash(k->type) & mask;
        while (slots_[i]) i = (i + 1) & mask;
        slots_[i] = std::move(k);
    }
    void grow() {
        std::vector<std::unique_ptr<Kind>> old = std::move(slots_);
        slots_ = std::vector<std::unique_ptr<Kind>>(old.size() * 2);
        for (auto& k : old)
            if (k) place(std::move(k));
    }

    // The program's kinds are a few dozen; a kind is kept for every process that writes.
    static constexpr std::size_t kMaxKinds = 256;
    std::vector<std::unique_ptr<Kind>> slots_ = std::vector<std::unique_ptr<Kind>>(64);
    std::size_t count_ = 0;
    std::unique_ptr<Layout> spare_;
};

bool entity(const db::Drawing& d, const db::Entity& e, const Owner& owner, bool insert_parts, Out& o) {
    const Kind kind = kind_of(e.type);
    bool lightweight = kind == Kind::Polyline && written_lightweight(d, e);
    // A record read and not changed since is written from its packed form, read in place.
    thread_local RecordRefs r;
    r.fill_kept(e);
    if (e.foreign) {
        // (kept whole as read: no layout of the program's)
        o.raw(0, e.type);
        o.handle(5, e.handle);
        if (o.gone != nullptr)
            db::write_without(*o.gone, r.tags, e.type, [&](int code, std::string_view v) { o.raw(code, v); });
        else
            for (const auto& t : r.tags) o.raw(t.code, t.value);
        return false;
    }
    r.fill_groups(e);
    // (the thread's lists looked up once: nothing below changes their size)
    const db::GroupRef* const groups = r.groups.data();
    const std::size_t n = r.groups.size();
    thread_local Layouts layouts;
    const Layout& layout = layouts.of(e.type, groups, n);
    if (lightweight) o.raw(0, "LWPOLYLINE");
    else if (!layout.kind_line().empty()) o.lines(layout.kind_line());
    else o.raw(0, e.type);
    o.handle(5, e.handle);
    if (o.gone != nullptr) {
        for (const auto& run : r.kept)
            if (run.name.empty())
                db::write_without(*o.gone, std::span<const db::TagRef>(r.tags).subspan(run.first, run.count), "",
                                  [&](int code, std::string_view v) { o.raw(code, v); });
    } else {
        kept_of(o, r, "");
    }
    const SubclassList& subs = layout.subs();
    // 66 says whether sub-entities follow: written from what follows, not from the list.
    const bool complex = kind == Kind::Polyline || (kind == Kind::Insert && insert_parts);
    const bool own66 = kind == Kind::Polyline || kind == Kind::Insert;
    // Where each group goes, found in one pass: the common part, a subclass (its index), or
    // nowhere; and whether the subclasses' groups come in their order.
    constexpr signed char kCommon = -2, kNowhere = -1;
    thread_local std::vector<signed char> places;
    if (places.size() < n) places.resize(n);
    signed char* const place = places.data();
    // The program's common groups: all of them, except an MTEXT column width after the kind's
    // data began. A 66 is written from what follows.
    bool mtext = kind == Kind::Mtext, leading = true, paper = false, seen67 = false, in_order = true;
    int last = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int code = groups[i].code;
        const bool common = is_common_code(code);
        leading = leading && common;
        if (leading || (common && !(mtext && code == 48))) {
            place[i] = kCommon;
            // (a 67, always common, is written when it says paper space, as ref_int reads it: the
            // first of the code; the owner follows it)
            if (code == 67 && !seen67) {
                seen67 = true;
                paper = (groups[i].kind == 4 || groups[i].kind == 5) && groups[i].integer == 1;
            }
        } else if (own66 && code == 66) {
            place[i] = kNowhere;
        } else {
            const int k = layout.owner_of(code);
            place[i] = static_cast<signed char>(k);
            if (k >= 0) {
                in_order = in_order && k >= last;
                last = k;
            }
        }
    }
    o.handle(330, owner.by_space && paper ? owner.paper : owner.owner);
    o.lines("100\nAcDbEntity\n");
    for (std::size_t i = 0; i < n; ++i)
        if (place[i] == kCommon && (groups[i].code != 67 || paper)) o.group(groups[i]);
    kept_of(o, r, "AcDbEntity");
    if (lightweight) {
        write_lwpolyline_data(d, e, o);
        xdata(o, e, r);
        return true;
    }

    // An R12 dimension holds every definition point and angle, zero where its kind has none:
    // those no subclass of its kind takes are no part of an R2000 dimension.
    if (kind == Kind::Dimension)
        for (std::size_t i = 0; i < n; ++i) {
            const db::GroupRef& g = groups[i];
            bool definition = g.code == 13 || g.code == 14 || g.code == 15 || g.code == 16 || g.code == 40 || g.code == 50;
            if (!definition || place[i] < 0 || !subs.items[static_cast<std::size_t>(place[i])].takes_rest()) continue;
            bool zero = (g.kind == 2 && g.point[0] == 0) || (g.kind == 3 && g.point[0] == 0 && g.point[1] == 0 && g.point[2] == 0);
            if (zero) place[i] = kNowhere;
        }
    // The model holds 0 for the column and row counts of a single insert, which other programs
    // read as no copy at all: a single insert is written without them (their default is 1). One
    // kept as its file had it is written so.
    if (kind == Kind::Insert && !e.groups_as_read())
        for (std::size_t i = 0; i < n; ++i)
            if ((groups[i].code == 70 || groups[i].code == 71) && (groups[i].kind == 4 || groups[i].kind == 5) &&
                (groups[i].integer == 0 || groups[i].integer == 1))
                place[i] = kNowhere;
    // (groups in the order of their subclasses, as a file read has them, are written in one
    // pass; a group left out above cannot put them out of order)
    const bool viewport = kind == Kind::Viewport;
    auto write = [&](const db::GroupRef& g) {
        // (angles in degrees in the file)
        if (g.kind == 2 && layout.degree(g.code)) angle(o, r, g.code, g.point[0]);
        else o.group(g, viewport && is_2d_entity_point(e.type, g.code));
    };
    std::size_t next = 0;  // in order: the first group not yet passed
    for (int k = 0; k < subs.count; ++k) {
        const Subclass& s = subs.items[k];
        o.lines(layout.marker_line(k));
        if (k == 0 && complex) o.lines(" 66\n1\n");
        if (in_order) {
            for (; next < n && place[next] <= k; ++next)
                if (place[next] == k) write(groups[next]);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                if (place[i] == k) write(groups[i]);
        }
        if (r.kept.empty()) continue;
        if (layout.first_of_name(k)) kept_of(o, r, s.name);
        // Kept tags of subclasses this entity is not written with (an R12 kind's own part, or a
        // marker of another layout) go with its main subclass, where they read back.
        if (k == 0)
            for (const auto& run : r.kept) {
                if (run.name.empty() || run.name == "AcDbEntity" || run.name == kAnglesAsRead) continue;
                bool written = false;
                for (int j = 0; j < subs.count; ++j) written = written || subs.items[j].name == run.name;
                if (!written) unknown_run(o, e, r, run);
            }
    }
    if (subs.count == 0)
        for (const auto& run : r.kept)
            if (!run.name.empty() && run.name != "AcDbEntity" && run.name != kAnglesAsRead) unknown_run(o, e, r, run);
    xdata(o, e, r);
    return false;
}

}  // namespace

void RecordRefs::fill_groups(const db::Record& rec) {
    if (db::Bytes p = rec.packed_groups(); !p.empty()) return db::scan_group_refs(p, groups);
    db::GroupList none;  // (a packed record without groups reads into it: nothing)
    db::group_refs(rec.groups_view(none), groups);
}

void RecordRefs::fill_kept(const db::Record& rec) {
    if (!rec.has_kept()) {
        kept.clear();
        tags.clear();
        return;
    }
    if (db::Bytes p = rec.packed_kept(); !p.empty()) return db::packed_kept_refs(p, kept, tags);
    db::Kept none;
    db::kept_refs(rec.kept_view(none), kept, tags);
}

void RecordRefs::fill(const db::Record& rec) {
    fill_groups(rec);
    fill_kept(rec);
    if (!rec.has_xdata()) {
        xdata.clear();
        xgroups.clear();
        return;
    }
    if (db::Bytes p = rec.packed_xdata(); !p.empty()) return db::scan_xdata_refs(p, xdata, xgroups);
    db::Xdata none;
    db::xdata_refs(rec.xdata_view(none), xdata, xgroups);
}

void kept_of(Out& o, const RecordRefs& r, std::string_view subclass) {
    for (const auto& run : r.kept)
        if (run.name == subclass) tags_of(o, r, run);
}

const db::GroupRef* find_ref(const db::GroupRef* groups, std::size_t n, int code) {
    for (std::size_t i = 0; i < n; ++i)
        if (groups[i].code == code) return &groups[i];
    return nullptr;
}

const db::GroupRef* find_ref(const std::vector<db::GroupRef>& groups, int code) {
    for (const auto& g : groups)
        if (g.code == code) return &g;
    return nullptr;
}

int ref_int(const std::vector<db::GroupRef>& groups, int code, int dflt) {
    const db::GroupRef* g = find_ref(groups, code);
    return g != nullptr && (g->kind == 4 || g->kind == 5) ? static_cast<int>(g->integer) : dflt;
}

namespace {

Handle layout_record(const db::Drawing& d, std::string_view name) {
    const db::TableEntry* e = d.find_entry("BLOCK", name);
    return e != nullptr ? e->handle : 0;
}

void blocks(const db::Drawing& d, const Skipped& skipped, Out& o) {
    section(o, "BLOCKS");
    for (auto id : d.table("BLOCK")->entries()) {
        const db::TableEntry* b = d.table_entry(id);
        if (!live(b) || !b->block || skipped.contains(id)) continue;
        const db::BlockParts& p = *b->block;
        thread_local db::GroupList block_groups;
        const db::GroupList& groups = b->groups_view(block_groups);
        o.raw(0, "BLOCK");
        o.handle(5, p.block_handle);
        kept_of(o, p.block_kept, "");
        o.handle(330, b->handle);
        o.raw(100, "AcDbEntity");
        kept_of(o, p.block_kept, "AcDbEntity");
        for (const auto& g : groups)
            if (is_common_code(g.code) && g.code != 8) o.group(g);
        o.str(8, p.layer);
        o.raw(100, "AcDbBlockBegin");
        o.str(2, b->name);
        o.integer(70, db::group_int(groups, 70));
        o.point(10, db::group_point(groups, 10));
        o.str(3, b->name);
        if (const db::Group* x = db::find_group(groups, 1)) o.group(*x);
        for (const auto& g : groups)
            if (g.code != 70 && g.code != 10 && g.code != 1 && g.code != 2 && g.code != 3 && !is_common_code(g.code))
                o.group(g);
        kept_of(o, p.block_kept, "AcDbBlockBegin");
        other_kept(o, p.block_kept, {"AcDbEntity", "AcDbBlockBegin"});
        // An xref and the blocks that depend on it are the referenced file's: their contents are
        // read from it, not kept here.
        if (!(db::group_int(groups, 70) & (4 | 16)))
            for (auto mid : p.members())
                if (const auto* m = d.entity(mid); live(m)) entity_tree(d, *m, Owner{b->handle}, o);
        o.raw(0, "ENDBLK");
        o.handle(5, p.endblk_handle);
        kept_of(o, p.endblk_kept, "");
        o.handle(330, b->handle);
        o.raw(100, "AcDbEntity");
        kept_of(o, p.endblk_kept, "AcDbEntity");
        o.str(8, p.layer);
        o.raw(100, "AcDbBlockEnd");
        kept_of(o, p.endblk_kept, "AcDbBlockEnd");
        other_kept(o, p.endblk_kept, {"AcDbEntity", "AcDbBlockEnd"});
    }
    o.raw(0, "ENDSEC");
}

void entities(const db::Drawing& d, Out& o) {
    section(o, "ENTITIES");
    Handle model = layout_record(d, "*Model_Space"), paper = layout_record(d, "*Paper_Space");
    for (auto id : d.entities()) {
        const db::Entity* e = d.entity(id);
        if (!live(e) || e->owner != 0) continue;
        entity_tree(d, *e, Owner{model, paper, true}, o);
    }
    o.raw(0, "ENDSEC");
}

// What the file leaves out: entities erased or taken out, block definitions not written with
// their members, and every object owned (through any chain) by one of them.
db::HandleSet not_written(const db::Drawing& d, const Skipped& skipped, std::pmr::memory_resource* room) {
    db::HandleSet gone(room);
    for (db::ObjId id = 1; id < d.next_id(); ++id) {
        const db::Record* r = d.record(id);
        if (r == nullptr || r->handle == 0) continue;
        if (r->kind == db::RecordKind::Entity) {
            if (r->erased || r->dead()) gone.insert(r->handle);
        } else if (skipped.contains(id) || r->erased || r->dead()) {
            const auto* b = static_cast<const db::TableEntry*>(r);
            if (!b->block) continue;
            gone.insert(b->handle);
            for (db::ObjId m : b->block->members())
                if (const db::Entity* me = d.entity(m)) {
                    gone.insert(me->handle);
                    for (db::ObjId s : me->subs)
                        if (const db::Entity* se = d.entity(s)) gone.insert(se->handle);
                }
        }
    }
    if (gone.empty()) return gone;
    for (db::Handle h : db::objects_owned(d.objects, gone)) gone.insert(h);
    // A group none of whose members is written goes too (readers drop an empty group).
    for (const auto& o : d.objects.list) {
        if (o.type != "GROUP" || o.kept()) continue;
        std::vector<db::Handle> members = db::group_members(o);
        if (!members.empty() && std::all_of(members.begin(), members.end(), [&](db::Handle h) { return gone.contains(h); }))
            gone.insert(o.handle);
    }
    return gone;
}

}  // namespace

// The sections kept as read that followed `known` in the file read (those that came first go
// after the header, which readers want first).
void others_after(const db::Drawing& d, std::string_view known, Out& o) {
    for (const auto& s : d.other_sections)
        if (s.after == known || (known == "HEADER" && s.after.empty())) raw_section(o, s.name, s.tags);
}

void write_drawing(const db::Drawing& d, Out& o) {
    header(d, o);
    others_after(d, "HEADER", o);
    raw_section(o, "CLASSES", d.classes);
    others_after(d, "CLASSES", o);
    const Skipped skipped = db::db_unreferenced_anonymous_blocks(d);
    // The set's nodes come from blocks of its own, released together when the file is written.
    std::pmr::monotonic_buffer_resource room;
    const db::HandleSet gone = not_written(d, skipped, &room);
    o.gone = gone.empty() ? nullptr : &gone;
    tables(d, skipped, o);
    others_after(d, "TABLES", o);
    blocks(d, skipped, o);
    others_after(d, "BLOCKS", o);
    entities(d, o);
    others_after(d, "ENTITIES", o);
    section(o, "OBJECTS");
    write_objects(o, d.objects);
    o.raw(0, "ENDSEC");
    others_after(d, "OBJECTS", o);
    if (!d.thumbnail.empty()) raw_section(o, "THUMBNAILIMAGE", d.thumbnail);
    others_after(d, "THUMBNAILIMAGE", o);
    o.raw(0, "EOF");
    o.gone = nullptr;
}

}  // namespace planx::dxf
