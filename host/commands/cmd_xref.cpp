// XREF: a drawing file referenced rather than copied. Attach reads the file (the DXF behind a
// .DWG name) into a block flagged as an xref (70 bit 4) that keeps the path in group 1, with
// the file's layers, linetypes and blocks entering the tables as dependent symbols NAME|SYMBOL
// (flags 16 and 32), and inserts it; Detach takes the inserts, the block and its dependent
// symbols out again; ? lists the xrefs. Each is one undo step, and a refused attach leaves
// nothing behind.
#include "host/ads/ads_entity.h"
#include "host/commands/cmd_blocks.h"
#include "host/commands/cmd_edit.h"
#include "host/commands/cmd_interp.h"
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_tables.h"
#include "host/db/db_kinds.h"
#include "host/db/db_tables.h"
#include "host/dxf/dxf.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "host/session/sv_vars.h"

#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace planx::host::cmd {

namespace {

// Bits of group 70: the xref's own block is stored with 4 + 32 = 36, and its dependent symbols
// carry at least 16 + 32 = 48.
constexpr int kXref = 4, kDependent = 16, kResolved = 32;

// Only the last dot cuts, and never a leading one: "C:\plans\site.v2.dwg" gives SITE.V2, while
// ".dwg" stays whole. A path ending in a separator gives an empty name, which attach refuses.
std::string base_name(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\:");
    std::string b = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = b.rfind('.');
    if (dot != std::string::npos && dot > 0) b = b.substr(0, dot);
    return db::upper(b);
}

// Accepts null, so the result of an entity lookup can be passed straight in.
bool usable(const db::Entity* e) { return e && !e->erased && !e->dead() && !e->foreign; }

bool is_xref(const db::TableEntry& b) { return (db::group_int(b.groups(), 70) & kXref) != 0; }

// Needs both the flag and the prefix. The bar closes the name, so SITE does not claim SITE2|WALL.
bool dependent_of(const db::TableEntry& e, const std::string& xref) {
    std::string prefix = db::upper(xref) + "|";
    return (db::group_int(e.groups(), 70) & kDependent) && db::upper(e.name).rfind(prefix, 0) == 0;
}

// The file's symbols under the names they get in this drawing.
class Attach {
public:
    // Keeps references to the context and the source drawing, so both must outlive this object.
    // tables() has to run before lists(), which renames through the maps it fills.
    Attach(Ctx& c, const db::Drawing& src, std::string xref) : c_(c), src_(src), xref_(std::move(xref)) {}

    void tables() {
        // The standard linetypes map to themselves, and so the loop below skips them instead of
        // making SITE|CONTINUOUS.
        for (const char* std_lt : {"CONTINUOUS", "BYLAYER", "BYBLOCK"}) ltypes_[std_lt] = std_lt;
        // Linetypes go first because the layers' group 6 is translated through this map.
        for (const db::TableEntry* e : entries("LTYPE")) {
            std::string n = db::upper(e->name);
            if (ltypes_.count(n)) continue;
            ltypes_[n] = dependent(n);
            add("LTYPE", ltypes_[n], e->groups());
        }
        // Layer 0 is shared with this drawing and gets no dependent name.
        layers_["0"] = "0";
        for (const db::TableEntry* e : entries("LAYER")) {
            std::string n = db::upper(e->name);
            if (n == "0") continue;
            layers_[n] = dependent(n);
            db::GroupList g = e->groups();
            if (const db::Group* lt = db::find_group(g, 6); lt && lt->str()) db::set_group(g, {6, ltype(*lt->str())});
            add("LAYER", layers_[n], g);
        }
        // Text styles are not dependent symbols here: they come along as INSERT brings them.
        for (const db::TableEntry* e : entries("STYLE"))
            if (!find_entry("STYLE", e->name)) add_entry("STYLE", e->name, e->groups());
    }

    // Defines the blocks the entities insert, innermost first, and gives their lists renamed.
    std::vector<db::GroupList> lists(const std::vector<db::ObjId>& ids, int depth = 0) {
        if (depth > 32) c_.fail("The xref's blocks insert themselves.");
        for (db::ObjId id : ids) {
            const db::Entity* e = src_.entity(id);
            if (!usable(e) || (e->row().kind != db::Kind::Insert && e->row().kind != db::Kind::Dimension)) continue;
            std::string n = db::upper(db::group_str(e->groups(), 2));
            if (n.empty() || blocks_.count(n)) continue;
            const db::TableEntry* b = src_.find_entry("BLOCK", n);
            if (!b || !b->block) continue;
            // The empty entry also tells rename that no final name exists yet.
            blocks_[n] = "";  // on the way: a block that inserts itself ends here
            // Inner blocks must be finished first: these members are renamed to whatever names
            // define returned for the blocks they insert.
            auto members = lists(b->block->members(), depth + 1);
            // Other bits survive: flags 2 in the file become 2 + 48 = 50. A block that was itself
            // an xref in the file loses bit 4, so here it is an ordinary dependent block that the
            // list and Detach do not offer by itself.
            int flags = db::group_int(b->groups(), 70) & ~(kXref | kDependent | kResolved | 8);
            bool anonymous = n[0] == '*';
            // An anonymous block is passed on under its star name with no clash check; the name it
            // ends up with is the one define returns.
            std::string name = anonymous ? n : dependent(n);
            if (!anonymous && find_entry("BLOCK", name)) c_.fail("Block " + name + " already exists.");
            flags |= kDependent | kResolved;
            blocks_[n] = define(name, db::group_point(b->groups(), 10), flags, members, "");
        }
        // Taken after the loop, when the blocks these entities insert have their entries in
        // blocks_.
        std::vector<db::GroupList> out = entity_lists(src_, ids);
        for (db::GroupList& l : out) rename(l);
        return out;
    }

    // Only the xref's own block is given a path; dependent blocks pass an empty one and get no
    // group 1. The returned name is the one reported by define_block, which callers should use for
    // references.
    std::string define(const std::string& name, const db::Point3& base, int flags,
                       const std::vector<db::GroupList>& members, const std::string& path) {
        db::GroupList header{{0, std::string("BLOCK")}, {2, name}, {70, static_cast<std::int16_t>(flags)}, {10, base}};
        if (!path.empty()) header.push_back({1, path});
        std::string made;
        if (ads::define_block(header, members, made) != RTNORM)
            c_.fail("The xref " + xref_ + " could not be made (error " + std::to_string(get_errno()) + ").");
        return made;
    }

private:
    std::string dependent(const std::string& n) const { return xref_ + "|" + n; }
    // A linetype that the file does not define keeps its name.
    std::string ltype(const std::string& n) const {
        auto it = ltypes_.find(db::upper(n));
        return it == ltypes_.end() ? n : it->second;
    }

    // A table the file lacks gives an empty list.
    std::vector<const db::TableEntry*> entries(const char* table) const {
        std::vector<const db::TableEntry*> out;
        if (const db::Table* t = src_.table(table))
            for (db::ObjId id : t->entries())
                if (const db::TableEntry* e = src_.table_entry(id); e && !e->erased && !e->dead()) out.push_back(e);
        return out;
    }

    // An existing symbol of that name stops the attach rather than being merged or overwritten.
    void add(const char* table, const std::string& name, db::GroupList g) {
        if (find_entry(table, name)) c_.fail(std::string(table == std::string("LAYER") ? "Layer " : "Linetype ") + name +
                                             " already exists.");
        db::set_group(g, {70, static_cast<std::int16_t>((db::group_int(g, 70) & ~(kDependent | kResolved)) |
                                                        kDependent | kResolved)});
        add_entry(table, name, std::move(g));
    }

    // Names without a mapping stay as they are. Text style names need no change because styles are
    // brought in under their own names.
    void rename(db::GroupList& l) {
        std::string type = l.empty() || !l.front().str() ? "" : *l.front().str();
        for (db::Group& g : l) {
            if (!g.str()) continue;
            if (g.code == 8) {
                auto it = layers_.find(db::upper(*g.str()));
                if (it != layers_.end()) g = {8, it->second};
            } else if (g.code == 6) {
                g = {6, ltype(*g.str())};
            } else if (g.code == 2 && (type == "INSERT" || type == "DIMENSION")) {
                auto it = blocks_.find(db::upper(*g.str()));
                if (it != blocks_.end() && !it->second.empty()) g = {2, it->second};
            }
        }
    }

    Ctx& c_;
    const db::Drawing& src_;
    std::string xref_;
    // Each map leads from the upper-case name in the file to the name used in this drawing.
    std::map<std::string, std::string> layers_, ltypes_, blocks_;
};

// The xref's block and the dependent blocks it inserts, however deep (anonymous ones too).
std::set<db::ObjId> xref_blocks(const std::string& name) {
    std::set<db::ObjId> out;
    // Walks a work list instead of recursing. The set drops blocks already seen, so shared or
    // circular inserts end, and a name that is not found arrives as null and is skipped.
    std::vector<const db::TableEntry*> todo{find_entry("BLOCK", name)};
    while (!todo.empty()) {
        const db::TableEntry* b = todo.back();
        todo.pop_back();
        if (!b || !b->block || !out.insert(b->id).second) continue;
        for (db::ObjId m : b->block->members()) {
            const db::Entity* e = drawing().entity(m);
            if (!usable(e) || (e->row().kind != db::Kind::Insert && e->row().kind != db::Kind::Dimension)) continue;
            const db::TableEntry* inner = find_entry("BLOCK", db::group_str(e->groups(), 2));
            // Only flagged blocks are followed, so a block of the drawing itself is not swept up.
            if (inner && (db::group_int(inner->groups(), 70) & kDependent)) todo.push_back(inner);
        }
    }
    return out;
}

void attach(Ctx& c, const std::string& answer, const std::string& path) {
    std::string name = base_name(answer);
    if (name.empty() || !db::valid_symbol_name(name)) c.fail("Invalid xref name \"" + answer + "\".");
    if (const db::TableEntry* b = find_entry("BLOCK", name); b && !is_xref(*b))
        c.fail("Xref name " + name + " is already in use by a block.");
    // A name that is already an xref is not read again; the command goes on to place another
    // insert of the loaded block.
    if (!find_entry("BLOCK", name)) {
        dxf::DxfReadResult r = dxf::dxf_read(path);
        if (!r.ok()) c.fail("Cannot read the xref \"" + answer + "\": " + r.error.text());
        const db::Drawing& src = *r.drawing;
        Attach a(c, src, name);
        a.tables();
        std::vector<db::ObjId> model;
        for (db::ObjId id : src.entities()) {
            const db::Entity* e = src.entity(id);
            // Entities with group 67 set to 1 belong to paper space and are left out.
            if (usable(e) && db::group_int(e->groups(), 67) != 1) model.push_back(id);
        }
        // Has to precede the definition of the xref block, whose members refer to the blocks made
        // here.
        auto members = a.lists(model);
        db::Point3 base{0, 0, 0};
        if (const db::HeaderVar* v = src.header_var("$INSBASE")) base = db::group_point(v->groups, 10);
        // Group 1 keeps the path as it was typed, not the file that the search found.
        a.define(name, base, kXref | kResolved, members, answer);
        c.say("Attach Xref " + name + ": " + answer);
        c.say(name + " loaded.");
    }
}

}  // namespace

Task cmd_xref(Ctx& c) {
    Reply r = co_await c.ask("?/Detach/<Attach>: ", kEmpty, "? Detach Attach");
    if (r.is("?")) {
        Reply n = co_await c.ask("Xref(s) to list <*>: ", kText | kEmpty);
        // Enter lists all xrefs.
        std::string pat = n.kind == Reply::Text ? input::trim(n.text) : "*";
        c.say("Xref Name               Path");
        int count = 0;
        for (const db::TableEntry* b : live_entries("BLOCK"))
            if (is_xref(*b) && name_matches(b->name, pat)) {
                c.say(db::upper(b->name) + "  " + db::group_str(b->groups(), 1));
                ++count;
            }
        c.say("Total Xref(s): " + std::to_string(count));
        co_return;
    }
    if (r.is("Detach")) {
        Reply n = co_await c.ask("Xref(s) to Detach: ", kText);
        std::string pat = input::trim(n.text);
        // Names are copied out first, because the work below removes the entries they come from.
        std::vector<std::string> names;
        for (const db::TableEntry* b : live_entries("BLOCK"))
            if (is_xref(*b) && name_matches(b->name, pat)) names.push_back(b->name);
        if (names.empty()) c.fail("No matching Xref names found.");
        db::Drawing& d = drawing();
        for (const std::string& name : names) {
            // The ids are gathered before erasing, so the entity list is not changed while it is
            // being walked.
            std::vector<db::ObjId> inserts;
            for (db::ObjId id : d.entities())
                if (const db::Entity* e = d.entity(id);
                    usable(e) && e->row().kind == db::Kind::Insert && db::same_name(db::group_str(e->groups(), 2), name))
                    inserts.push_back(id);
            erase_all(inserts);
            // Collected while the definitions still stand, since the walk starts from the xref's
            // block. The set is needed beside the prefix test: anonymous blocks have no SITE|
            // prefix, and neither does the xref's own block.
            std::set<db::ObjId> blocks = xref_blocks(name);
            for (const char* table : {"BLOCK", "LAYER", "LTYPE"})
                for (const db::TableEntry* e : live_entries(table))
                    if (dependent_of(*e, name) || blocks.count(e->id)) {
                        // The current layer is moved to 0 before its entry goes, or CLAYER would
                        // name a layer that no longer exists.
                        if (table == std::string("LAYER") && db::same_name(e->name, sv_get_str("clayer")))
                            sv_set_str("clayer", "0");
                        remove_entry(*e);
                    }
            c.say("Detach Xref " + db::upper(name) + ": done.");
        }
        co_return;
    }
    Reply f = co_await c.ask("Xref to Attach: ", kText);
    std::string answer = input::trim(f.text);
    if (answer.empty()) c.fail("No xref file given.");
    std::string file = answer;
    // The extension is added when the last path part has no dot. In "../site" the last dot is at
    // 1, before the part's start at 3, so it becomes "../site.dwg". Without a separator, npos + 1
    // wraps to 0 and any dot counts.
    if (file.find('.') == std::string::npos || file.rfind('.') < file.find_last_of("/\\") + 1) file += ".dwg";
    std::string path = cmd_find_file(file);
    if (path.empty()) c.fail("\"" + answer + "\": Can't find file in search path.");
    attach(c, answer, path);
    // Derived just as attach does it, so the INSERT names the block that was defined.
    std::string name = base_name(answer);

    Reply at = co_await c.ask("Insertion point: ", kPoint);
    Reply xs = co_await c.ask("X scale factor <1> / Corner / XYZ: ", kEmpty | kNumber);
    double sx = xs.kind == Reply::Number ? xs.number : 1;
    Reply ys = co_await c.ask("Y scale factor (default=X): ", kEmpty | kNumber);
    // Enter takes over the X factor, not 1.
    double sy = ys.kind == Reply::Number ? ys.number : sx;
    Reply ro = co_await c.ask("Rotation angle <0>: ", kEmpty | kAngle);
    double rot = ro.kind == Reply::Number ? ro.number : 0;
    if (sx == 0 || sy == 0) c.fail("Scale factors may not be zero.");
    db::GroupList g{{0, std::string("INSERT")}};
    for (auto& p : current_props(false, true)) g.push_back(p);
    g.push_back({2, name});
    // The point and the rotation are given in the UCS but stored in the entity's system, hence the
    // conversions.
    g.push_back({10, ucs_to_ecs(at.pt)});
    if (sx != 1) g.push_back({41, sx});
    if (sy != 1) g.push_back({42, sy});
    // Z follows X: factors 2 and 3 give 41 = 2, 42 = 3 and 43 = 2. Factors of 1 are left out, as
    // that is what a missing group means.
    if (sx != 1) g.push_back({43, sx});
    if (rot != 0) g.push_back({50, ucs_angle_to_ecs(rot)});
    make(c, g);
    set_lastpoint(at.pt);
}

}  // namespace planx::host::cmd
