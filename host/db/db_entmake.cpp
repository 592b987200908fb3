#include "host/db/db_entmake.h"

#include "host/db/db_construction.h"
#include "host/db/db_entcheck.h"
#include "host/db/db_entpack.h"
#include "host/db/db_errno.h"
#include "host/db/db_kinds.h"
#include "host/db/db_records.h"
#include "host/db/db_resbuf.h"
#include "host/db/db_tables.h"
#include "host/db/db_xdata.h"
#include "host/db/db_xdata_pack.h"
#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace planx::db {

namespace {

// Adds a finished entity with its sub-entities to the drawing or to the block entry `block`. The
// subs are named before they are added: they take the ids after their owner's. `layer_exists`:
// the main entity's layer was found just now, with nothing changed since.
ObjId commit(Drawing& d, PendingEntity p, ObjId block, bool layer_exists = false, const Bytes* xdata = nullptr) {
    // The layer looked up last: the parts of a mesh mostly share their owner's, which exists once
    // looked up (or made) and stays while the entity is added.
    std::string checked;
    bool any_checked = false;
    auto layer = [&](const Entity& e) {
        // A made entity's layer is its own group: looked at in place, copied only to make the layer.
        if (e.foreign) {
            std::string name = entity_layer(e);
            if (!entry_exists(d, "LAYER", name)) ensure_layer(d, name);
            return;
        }
        std::string_view name = e.find_text(8).value_or("0");
        if (any_checked && name == checked) return;
        if (!entry_exists(d, "LAYER", name)) ensure_layer(d, std::string(name));
        checked.assign(name);
        any_checked = true;
    };
    if (!layer_exists) layer(*p.main);
    for (const auto& s : p.subs) layer(*s);
    ObjId id = d.next_id();
    p.main->block = block;
    p.main->subs.reserve(p.subs.size());  // kept as long as the entity: no room to spare
    for (std::size_t i = 0; i < p.subs.size(); ++i) p.main->subs.push_back(id + 1 + i);
    if (xdata != nullptr)
        d.keep_packed(*p.main, *xdata);
    else
        d.keep_packed(*p.main);
    d.add(std::move(p.main));
    for (auto& s : p.subs) {
        s->owner = id;
        s->block = block;
        d.keep_packed(*s);
        d.add(std::move(s));
    }
    d.place(id);
    return id;
}

// A finished entity goes into the open block definition (added to the drawing at ENDBLK), or
// into the drawing now. `xdata`: the main entity's extended data packed, when not in its lists.
void finish(Drawing& d, Construction& st, PendingEntity p, bool layer_exists = false, const Bytes* xdata = nullptr) {
    if (st.block) {
        if (xdata != nullptr) unpack_xdata(*xdata, p.main->xdata());
        st.block->members.push_back(std::move(p));
        return;
    }
    UndoCall step(d);
    commit(d, std::move(p), 0, layer_exists, xdata);
}

// The most vertices or faces a polyface mesh holds: its counts and indexes are 16-bit.
constexpr int kPolyfaceLimit = 32767;

bool is_polyface(const PendingEntity& p) {
    // Read without decoding: a head made from the program's buffers holds its groups packed.
    Group g;
    if (!p.main->find(70, g)) return false;
    const auto* i = std::get_if<std::int16_t>(&g.value);
    const auto* l = std::get_if<std::int32_t>(&g.value);
    return ((i != nullptr ? *i : l != nullptr ? *l : 0) & 64) != 0;
}

// The first 70 to 74 of a part's groups as group_int reads them: its flags and a face record's corners.
std::array<int, 5> part_ints(const GroupList& groups) {
    std::array<int, 5> out{};
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = group_int(groups, 70 + static_cast<int>(k));
    return out;
}

// A vertex of a polyline counted in its mesh's parts by its flags (70) and corners (71 to 74).
void count_part(MeshParts& mesh, const std::array<int, 5>& ints) {
    const int f = ints[0];
    if ((f & 128) && (f & 64)) ++mesh.vertices;
    else if (f & 128) mesh.faces.push_back({ints[1], ints[2], ints[3], ints[4]});
}

// A polyface mesh at its SEQEND: at most kPolyfaceLimit vertices and faces, and every face
// naming vertices that exist (a fourth corner of 0 makes a triangle). 0 or the errno.
int check_polyface(const MeshParts& parts) {
    if (parts.vertices > kPolyfaceLimit || parts.faces.size() > static_cast<std::size_t>(kPolyfaceLimit))
        return err::kOutOfRange;
    for (const auto& corners : parts.faces)
        for (std::size_t k = 0; k < corners.size(); ++k) {
            int index = std::abs(corners[k]);
            if (index == 0 && k == 3) continue;
            if (index == 0 || index > parts.vertices) return err::kOutOfRange;
        }
    return 0;
}

// A polyface header made before its counts were known gets them from its vertices.
void fill_polyface_counts(PendingEntity& p, const MeshParts& parts) {
    // Read in place first: a head given its counts stays packed as it was made.
    const bool vertices = record_int(*p.main, 71) == 0, faces = record_int(*p.main, 72) == 0;
    if (!vertices && !faces) return;
    GroupList& g = p.main->groups();
    if (vertices) set_group(g, {71, std::int16_t(parts.vertices)});
    if (faces) set_group(g, {72, std::int16_t(parts.faces.size())});
}

// The host's own anonymous blocks keep their letter: "*D" dimensions, "*X" hatches, "*T" tables;
// every other anonymous definition ("*nrv", "*U") is numbered as "*U<n>".
std::string anonymous_prefix(const std::string& name) {
    std::string p = upper(name.substr(0, 2));
    return p == "*D" || p == "*X" || p == "*T" ? p : "*U";
}

Outcome make_block_header(Drawing& d, Construction& st, const GroupList& groups, const GroupList& xgroups, bool has_x) {
    if (st.block) return refused(err::kBadBlockDef);
    if (st.complex) return refused(err::kBadComplex);
    const Group* name = find_group(groups, 2);
    if (name == nullptr || name->str() == nullptr) return refused(err::kMissingBlockName);
    PendingBlock b;
    b.name = *name->str();
    int flags = group_int(groups, 70);
    b.anonymous = !b.name.empty() && b.name[0] == '*';
    if (b.anonymous && (flags & 1) == 0) return refused(err::kAnonymous);
    // A block that depends on an xref is named XREF|BLOCK.
    std::size_t bar = b.name.find('|');
    bool dependent = (flags & 16) && bar != std::string::npos && !b.anonymous;
    if (dependent ? !valid_symbol_name(b.name.substr(0, bar)) || !valid_symbol_name(b.name.substr(bar + 1))
                  : !valid_symbol_name(b.name, b.anonymous))
        return refused(err::kBadBlockName);
    b.layer = upper(group_str(groups, 8, "0"));
    if (!valid_symbol_name(b.layer)) return refused(err::kBadLayer);
    b.groups = {{70, std::int16_t(flags)}, {10, group_point(groups, 10)}};
    for (const auto& g : groups)
        if (g.code > 0 && g.code != 2 && g.code != 3 && g.code != 5 && g.code != 8 && g.code != 10 && g.code != 70 &&
            g.code < 100)
            b.groups.push_back(g);
    if (has_x)
        if (int e = check_xdata(d, xgroups, b.xdata)) return refused(e);
    st.block = std::move(b);
    return RTNORM;
}

Outcome make_block_end(Drawing& d, Construction& st) {
    if (!st.block) return refused(err::kBadBlockDef);
    if (st.complex) return refused(err::kIncompleteInBlock);
    PendingBlock b = std::move(*st.block);
    st.block.reset();
    UndoCall step(d);
    ensure_layer(d, b.layer);
    std::string name = b.name;
    if (b.anonymous) {
        std::string prefix = anonymous_prefix(b.name);
        name = next_anonymous_name(d, prefix);
        if (prefix == "*U") d.set_next_anonymous(std::stoi(name.substr(2)) + 1);
    } else {
        name = upper(name);
    }
    const TableEntry* found = b.anonymous ? nullptr : d.find_entry("BLOCK", name);
    ObjId entry_id = 0;
    if (found != nullptr) {
        // A redefinition: the entry stays (inserts keep naming it), its old members go.
        entry_id = found->id;
        if (found->block)
            for (ObjId m : std::vector<ObjId>(found->block->members())) d.unplace(m);
        TableEntry* entry = d.edit_entry(entry_id);
        if (!entry->block) entry->block.emplace();
        entry->groups() = b.groups;
        entry->xdata() = b.xdata;
        entry->block->layer = b.layer;
    } else {
        d.ensure_table("BLOCK");
        auto e = std::make_unique<TableEntry>();
        e->type = "BLOCK";
        e->name = name;
        e->groups() = b.groups;
        e->xdata() = b.xdata;
        e->block.emplace();
        e->block->layer = b.layer;
        e->block->block_handle = d.new_handle();
        // The entry stands for the block record: its handle is the record's.
        e->handle = d.new_handle();
        e->block->record_handle = e->handle;
        entry_id = d.add(std::move(e));
        d.place(entry_id);
    }
    for (auto& m : b.members) commit(d, std::move(m), entry_id);
    d.block_end(entry_id);
    st.last_block = name;
    return RTKWORD;
}

Outcome make_dimstyle(Drawing& d, const GroupList& groups, const GroupList& xgroups, bool has_x) {
    const Group* name = find_group(groups, 2);
    if (name == nullptr || name->str() == nullptr) return refused(err::kMissingField);
    if (!valid_symbol_name(*name->str())) return refused(err::kBadTableName);
    if (d.find_entry("DIMSTYLE", *name->str()) != nullptr) return refused(err::kBadTableName);
    auto e = std::make_unique<TableEntry>();
    e->type = "DIMSTYLE";
    e->name = upper(*name->str());
    e->groups() = {{70, std::int16_t(group_int(groups, 70))}};
    for (const auto& g : groups)
        if (g.code > 0 && g.code != 2 && g.code != 5 && g.code != 70 && g.code != 105 && g.code != 100 &&
            g.code != 102 && g.code != 330 && g.code != 360)
            e->groups().push_back(g);
    table_refs_to_handles(d, e->groups());
    if (has_x)
        if (int err = check_xdata(d, xgroups, e->xdata())) return refused(err);
    UndoCall step(d);
    d.ensure_table("DIMSTYLE");
    d.place(d.add(std::move(e)));
    return RTNORM;
}

// A made entity where it goes: a SEQEND completes its complex entity, a part joins it, a
// complex entity's head starts one, any other is finished. `ints`: a vertex's first 70 to 74;
// `xdata`: as finish takes it.
Outcome place_made(Drawing& d, Construction& st, Kind kind, Owned<Entity> e, bool complex, bool layer_exists,
                   const std::array<int, 5>& ints, const Bytes* xdata) {
    if (kind == Kind::Seqend) {
        // A polyface mesh's parts, counted as they came, for the check and for its header.
        const bool mesh = is_polyface(*st.complex);
        if (mesh)
            if (int code = check_polyface(st.complex->mesh)) return refused(code);
        PendingEntity p = std::move(*st.complex);
        st.complex.reset();
        p.subs.push_back(std::move(e));
        st.last_parts = p.subs.size();
        st.last_faces = p.mesh.faces.size();
        if (mesh) fill_polyface_counts(p, p.mesh);
        finish(d, st, std::move(p));
        return RTNORM;
    }
    if (kind == Kind::Vertex || kind == Kind::Attrib) {
        if (kind == Kind::Vertex) count_part(st.complex->mesh, ints);
        st.complex->subs.push_back(std::move(e));
        return RTNORM;
    }
    PendingEntity p{std::move(e), {}};
    if (complex) {
        // (within bounds: a block definition holds its members' lists until its end)
        constexpr std::size_t kMostReserved = 4096;
        p.subs.reserve(std::min(st.last_parts, kMostReserved));
        p.mesh.faces.reserve(std::min(st.last_faces, kMostReserved));
        st.complex = std::move(p);
    } else {
        finish(d, st, std::move(p), layer_exists, xdata);
    }
    return RTNORM;
}

Outcome make(Drawing& d, Construction& st, GroupList&& list, XdataTail tail = {}) {
    // Whatever the answer, the list's room goes to the next list read.
    struct GiveBack {
        GroupList& list;
        ~GiveBack() { give_back_room(std::move(list)); }
    } give_back{list};
    // The list is read where it is: its groups before -3, and the extended data after it.
    const auto mark = static_cast<std::size_t>(
        std::find_if(list.begin(), list.end(), [](const Group& g) { return g.code == -3; }) - list.begin());
    const bool has_xdata = mark != list.size() || tail.given;
    std::span<Group> given(list.data(), mark);
    std::span<Group> xgiven = has_xdata ? std::span<Group>(list).subspan(mark + 1) : std::span<Group>();
    auto g0 = std::find_if(given.begin(), given.end(), [](const Group& g) { return g.code == 0; });
    if (g0 == given.end() || g0->str() == nullptr) return refused(err::kMissingField);
    std::string type = *g0->str();
    upper_name(type);

    // The kinds are told apart by their table entry; the three records of no entry by name.
    const KindRow* row = kind_row(type);
    if (row == nullptr) {
        take_xdata_tail(d, list, tail);
        SplitList split = split_at_xdata(std::move(list));
        if (type == "BLOCK") return make_block_header(d, st, split.groups, split.xdata, split.has_xdata);
        if (type == "ENDBLK") return make_block_end(d, st);
        if (type == "DIMSTYLE") return make_dimstyle(d, split.groups, split.xdata, split.has_xdata);
        return refused(err::kBadEntityType);
    }
    const Kind kind = row->kind;
    if (kind == Kind::Viewport) return refused(err::kViewport);

    bool sub = kind == Kind::Vertex || kind == Kind::Attrib || kind == Kind::Seqend;
    if (sub) {
        if (!st.complex) return refused(err::kBadComplex);
        const std::string& owner = st.complex->main->type;
        if ((kind == Kind::Vertex && std::string_view(owner) != "POLYLINE") ||
            (kind == Kind::Attrib && std::string_view(owner) != "INSERT"))
            return refused(err::kBadComplex);
    } else if (st.complex) {
        return refused(err::kBadComplex);
    }

    upper_names(*row, given);
    // The layer of its own or the one it is given: looked up only for a list without one.
    std::string layer;
    if (std::none_of(given.begin(), given.end(), [](const Group& g) { return g.code == 8; })) {
        layer = kind == Kind::Seqend ? entity_layer(*st.complex->main) : current_layer(d);
        if (kind != Kind::Seqend) upper_name(layer);  // the owner's layer stays as it is
    }
    Owned<Entity> e = d.make<Entity>();
    e->type = std::move(type);
    GroupList& stored = e->groups();
    if (int code = normalize_groups(*row, given, layer, stored)) return refused(code);
    if (kind == Kind::Polyline) set_group(stored, {66, std::int16_t{1}});
    std::string defining = st.block && !st.block->anonymous ? st.block->name : std::string{};
    bool layer_exists = false;
    if (int code = check_entity(d, *row, stored, defining, layer_exists)) return refused(code);
    // Extended data of the program's buffers, with nothing wrong in them, are packed from there.
    Bytes xbytes;
    const Bytes* xdata = nullptr;  // the extended data packed, when they are not in the lists
    // The parts of a complex entity and a block's members hold their lists decoded until their
    // end: theirs are read as groups.
    if (tail.chain && tail.given && (sub || kind == Kind::Polyline || st.block)) {
        GroupList xgroups;
        append_resbuf_groups(d, tail.first, xgroups);
        if (int code = check_xdata(d, std::span<Group>(xgroups), e->xdata())) return refused(code);
    } else if (tail.chain && tail.given) {
        thread_local XdataPack pack;
        thread_local std::vector<std::byte> packed;  // read by finish below, as the pack
        if (pack.read(d, tail.first)) {
            xbytes = pack.packed(packed);
            xdata = &xbytes;
        } else {
            GroupList xgroups;
            append_resbuf_groups(d, tail.first, xgroups);
            if (int code = check_xdata(d, std::span<Group>(xgroups), e->xdata())) return refused(code);
        }
    } else if (has_xdata) {
        if (int code = check_xdata(d, xgiven, e->xdata())) return refused(code);
    }
    // Its names were put upper case and its groups in order above: a read lists them as they are.
    e->set_view_form(&fs::ansi_code_page());
    bool complex = kind == Kind::Polyline || (kind == Kind::Insert && group_int(std::as_const(*e).groups(), 66) == 1);
    // Only an entity that joins the drawing now is packed with them; the others hold them decoded.
    if (xdata != nullptr && (sub || complex)) {
        unpack_xdata(*xdata, e->xdata());
        xdata = nullptr;
    }

    const std::array<int, 5> ints = kind == Kind::Vertex ? part_ints(std::as_const(*e).groups()) : std::array<int, 5>{};
    return place_made(d, st, kind, std::move(e), complex, layer_exists, ints, xdata);
}

}  // namespace

Outcome make_entity(Drawing& d, const GroupList& list) { return make(d, d.construction(), GroupList(list)); }
Outcome make_entity(Drawing& d, GroupList&& list) { return make(d, d.construction(), std::move(list)); }
Outcome make_entity(Drawing& d, ChainParts&& parts) {
    return make(d, d.construction(), std::move(parts.groups), XdataTail{true, parts.has_xdata, parts.xdata});
}

std::optional<Outcome> make_from_buffers(Drawing& d, const resbuf* rb, bool (*paper_space)()) {
    thread_local EntityPack pack;
    if (!pack.scan(rb)) return std::nullopt;
    const resbuf* type_node = pack.type_node();
    if (type_node == nullptr || type_node->resval.rstring == nullptr) return std::nullopt;
    // The kind named last, as given, and what it was found to be: a program makes list after
    // list of one kind (a mesh's vertices).
    struct KnownType {
        std::string given, type;
        const KindRow* row = nullptr;
        const void* code_page = nullptr;
    };
    thread_local KnownType known;
    const void* cp = &fs::ansi_code_page();
    if (known.code_page != cp || known.given != type_node->resval.rstring) {
        known.given.assign(type_node->resval.rstring);
        known.type = known.given;
        upper_name(known.type);
        known.row = kind_row(known.type);
        known.code_page = cp;
    }
    const KindRow* row = known.row;
    // A dimension gets its block from the host; a viewport is refused.
    if (row == nullptr || row->kind == Kind::Viewport || row->kind == Kind::Dimension) return std::nullopt;
    const Kind kind = row->kind;
    Construction& st = d.construction();
    const bool sub = kind == Kind::Vertex || kind == Kind::Attrib || kind == Kind::Seqend;
    if (sub) {
        if (!st.complex) return std::nullopt;
        const std::string_view owner = st.complex->main->type;
        if ((kind == Kind::Vertex && owner != "POLYLINE") || (kind == Kind::Attrib && owner != "INSERT"))
            return std::nullopt;
    } else if (st.complex) {
        return std::nullopt;
    }
    if (!pack.names_space() && !st.block && paper_space()) return std::nullopt;
    std::string layer;
    if (!pack.names_layer()) {
        layer = kind == Kind::Seqend ? entity_layer(*st.complex->main) : current_layer(d);
        if (kind != Kind::Seqend) upper_name(layer);  // the owner's layer stays as it is
    }
    std::string_view defining = st.block && !st.block->anonymous ? std::string_view(st.block->name) : std::string_view();
    bool layer_exists = false;
    if (!pack.pack(d, *row, layer, defining, layer_exists)) return std::nullopt;
    thread_local XdataPack xpack;
    thread_local std::vector<std::byte> xroom;
    Bytes xbytes;
    if (pack.xdata_given()) {
        if (!xpack.read(d, pack.xdata())) return std::nullopt;
        xbytes = xpack.packed(xroom);
    }
    // Packed once, where it is read: a part or a member joins the drawing with these bytes.
    Owned<Entity> e = d.make<Entity>();
    e->type = known.type;
    Drawing::set_row(*e, *row);
    d.keep_packed(*e, pack.packed(), xbytes);
    e->set_view_form(&fs::ansi_code_page());
    const bool complex = kind == Kind::Polyline || (kind == Kind::Insert && pack.follows() == 1);
    return place_made(d, st, kind, std::move(e), complex, layer_exists, pack.ints(), nullptr);
}

const std::string& db_last_block_name(const Drawing& d) { return d.construction().last_block; }
bool db_making_complex(const Drawing& d) { return d.construction().complex.has_value(); }
bool db_making_block(const Drawing& d) { return d.construction().block.has_value(); }

void db_abandon_construction(Drawing& d) {
    d.construction().complex.reset();
    d.construction().block.reset();
}

ConstructionAside::ConstructionAside(Drawing& d)
    : d_(d), saved_(std::make_unique<Construction>(std::move(d.construction()))) {
    d.construction() = Construction{};
}

ConstructionAside::~ConstructionAside() { d_.construction() = std::move(*saved_); }

void table_refs_to_handles(const Drawing& d, GroupList& groups) {
    for (Group& g : groups)
        if (const auto* ref = std::get_if<EntRef>(&g.value)) {
            const Record* r = live_record(d, ref->id);
            g.value = handle_text(r != nullptr ? r->handle : 0);
        }
}

}  // namespace planx::db
