// INSERT and MINSERT: a block of the drawing or a drawing file (found along the search path;
// "name=file" redefines the block from the file). The block is defined as soon as its name is
// answered, so a cancel after it leaves the definition without an insert. Scale and rotation
// can be given before the insertion point; attributes are asked when attreq is 1.
#include "host/commands/cmd_blocks.h"
#include "host/commands/cmd_geom2d.h"
#include "host/commands/cmd_interp.h"
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_tables.h"
#include "host/db/db_entities.h"
#include "host/session/in_parse.h"
#include "host/session/sv_vars.h"

#include <cmath>
#include <numbers>

namespace planx::host::cmd {

namespace {

// Returned by reference, so run_insert both reads the default it offers and stores the new one
// through this call; INSERT and MINSERT share the value.
std::string& last_block() { return cmd_session().last_block; }

// Cuts after the last slash or colon, then before the last dot, so "C:/parts/bolt.dwg" gives
// "BOLT". A dot in first place is kept as part of the name, and a path ending in a slash gives an
// empty name, which resolve_block refuses.
std::string base_name(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\:");
    std::string b = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = b.rfind('.');
    if (dot != std::string::npos && dot > 0) b = b.substr(0, dot);
    return db::upper(b);
}

bool names_file(const std::string& text) {
    return text.find_first_of("/\\:") != std::string::npos || text.find('.') != std::string::npos;
}

// The second test keeps a dot in a folder name from passing as an extension: "v1.2/bolt" becomes
// "v1.2/bolt.dwg", while "bolt.dxf" stays as it is. With no slash, npos + 1 wraps to 0 and the
// test is false. An empty result means the file was not found.
std::string find_drawing(const std::string& file) {
    std::string f = file;
    if (f.find('.') == std::string::npos || f.rfind('.') < f.find_last_of("/\\") + 1) f += ".dwg";
    return cmd_find_file(f);
}

// The block the answer names, defined from its file when that is asked for or needed.
std::string resolve_block(Ctx& c, const std::string& answer) {
    std::string name, file;
    std::size_t eq = answer.find('=');
    if (eq != std::string::npos) {
        name = input::trim(answer.substr(0, eq));
        file = input::trim(answer.substr(eq + 1));
        // "bolt=" reads BOLT from a file of the same name. The "=" form is the one that reads the
        // file even when the block is already defined.
        if (file.empty()) file = name;
        name = base_name(name);
    } else if (names_file(answer)) {
        name = base_name(answer);
        file = answer;
        // A block already defined under the file's base name is used as it stands, and the file is
        // not read again.
        if (find_entry("BLOCK", name)) file.clear();
    } else {
        name = db::upper(answer);
        if (!find_entry("BLOCK", name)) file = answer;
    }
    // Checked before the file is read, so a refused name defines nothing.
    if (name.empty() || name[0] == '*') c.fail("Invalid block name \"" + answer + "\".");
    if (!file.empty()) {
        std::string path = find_drawing(file);
        if (path.empty()) c.fail("\"" + file + "\": Can't find file in search path.");
        define_block_from_file(c, name, path);
    }
    if (!find_entry("BLOCK", name)) c.fail("Block " + name + " not found.");
    return name;
}

// Filled by the prompts of run_insert. The angles are in radians, and rot is relative to the UCS
// until a copy is turned for the attributes. The set flags record that an option was given before
// the insertion point, so the later question for it is skipped.
struct Placement {
    db::Point3 at{0, 0, 0};  // UCS
    double sx = 1, sy = 1, sz = 1, rot = 0;
    bool scale_set = false, rot_set = false;
    int rows = 1, cols = 1;
    double row_space = 0, col_space = 0;
};

// Scales, then rotates, then moves; another order would give other points under unequal scales.
// With scale 2, a quarter turn and base (10, 10, 0), the point (1, 2, 0) becomes (2, 4), then (-4,
// 2), and ends at (6, 12, 0). The rotation in pl must already be the ECS one, as base_ecs is.
db::Point3 place_attdef(const db::Point3& p, const Placement& pl, const db::Point3& base_ecs) {
    double x = p[0] * pl.sx, y = p[1] * pl.sy, z = p[2] * pl.sz;
    double c = std::cos(pl.rot), s = std::sin(pl.rot);
    return {base_ecs[0] + x * c - y * s, base_ecs[1] + x * s + y * c, base_ecs[2] + z};
}

// The values of the attributes: asked one by one when attreq is 1. With attdia 1 the host's
// dialog asks them, which here reads the script whatever the application sent.
Task ask_values(Ctx& c, const std::vector<const db::Entity*>& defs, std::vector<std::string>& values) {
    // With attreq 0 nothing is asked and each definition's default is taken. Every path of the
    // loop adds exactly one value, because run_insert pairs values and definitions by index.
    bool ask = sv_get_int("attreq") != 0;
    const bool dialog = ask && sv_get_int("attdia") != 0;
    const bool was_interactive = c.interactive_;
    if (dialog) c.interactive_ = true;
    for (const db::Entity* d : defs) {
        std::string dflt = db::group_str(d->groups(), 1);
        std::string prompt = db::group_str(d->groups(), 3, db::group_str(d->groups(), 2));
        // Bit 8 marks a preset attribute, which takes its default without a prompt.
        bool preset = (db::group_int(d->groups(), 70) & 8) != 0;
        if (!ask || preset) {
            values.push_back(dflt);
            continue;
        }
        std::string full = prompt + " <" + dflt + ">: ";
        if (dialog) {
            // Answers the application queued are for the prompts after the dialog.
            std::deque<Input> held = std::move(c.pending);
            c.pending.clear();
            Reply r = co_await c.ask(full, kText | kEmpty);
            c.pending = std::move(held);
            values.push_back(r.kind == Reply::Text ? r.text : dflt);
            continue;
        }
        Reply r = co_await c.ask(full, kText | kEmpty);
        values.push_back(r.kind == Reply::Text ? r.text : dflt);
    }
    c.interactive_ = was_interactive;
}

Task run_insert(Ctx& c, bool multiple) {
    Reply n = co_await c.ask("Block name (or ?) <" + last_block() + ">: ", kText | kEmpty);
    std::string answer = n.kind == Reply::Text ? input::trim(n.text) : last_block();
    if (answer.empty()) c.fail("No block name given.");
    if (answer == "?") c.fail("Listing blocks is not available here.");
    std::string name = resolve_block(c, answer);
    // Stored before the remaining prompts, so a cancel at one of them still leaves this name as
    // the next default.
    last_block() = name;
    Placement pl;
    for (;;) {
        Reply p = co_await c.ask("Insertion point: ", kPoint, "Scale Xscale Yscale Zscale Rotate");
        if (p.kind == Reply::Point) {
            pl.at = p.pt;
            break;
        }
        if (p.is("Rotate")) {
            Reply a = co_await c.ask("Rotation angle: ", kAngle);
            pl.rot = a.number;
            pl.rot_set = true;
            continue;
        }
        // Named first: a conditional's temporaries inside co_await are not safe with every compiler.
        std::string prompt = p.is("Scale") ? "Scale factor: " : p.text.substr(0, 1) + " scale factor: ";
        Reply s = co_await c.ask(prompt, kNumber);
        if (s.number == 0) c.fail("Value must be nonzero.");
        if (p.is("Scale")) pl.sx = pl.sy = pl.sz = s.number;
        else if (p.is("Xscale")) pl.sx = s.number;
        else if (p.is("Yscale")) pl.sy = s.number;
        else pl.sz = s.number;
        // One axis is enough to skip the scale questions below: Xscale 2 followed by a point
        // inserts at 2, 1, 1.
        pl.scale_set = true;
    }
    set_lastpoint(pl.at);
    if (!pl.scale_set) {
        Reply x = co_await c.ask("X scale factor <1> / Corner / XYZ: ", kNumber | kPoint | kEmpty, "Corner XYZ");
        bool xyz = x.is("XYZ");
        if (xyz) x = co_await c.ask("X scale factor <1> / Corner: ", kNumber | kPoint | kEmpty, "Corner");
        if (x.is("Corner")) x = co_await c.ask("Other corner: ", kPoint);
        // A point, given directly or after Corner, is the opposite corner of a box from the
        // insertion point: from (1, 1) to (4, 3) the scales are X 3 and Y 2, with Z following X. A
        // corner to the left or below gives negative scales, which mirror the block. RETURN leaves
        // X at 1.
        if (x.kind == Reply::Number) pl.sx = x.number;
        else if (x.kind == Reply::Point) pl.sx = x.pt[0] - pl.at[0];
        if (x.kind == Reply::Point) pl.sy = x.pt[1] - pl.at[1];
        else {
            Reply y = co_await c.ask("Y scale factor (default=X): ", kNumber | kEmpty);
            pl.sy = y.kind == Reply::Number ? y.number : pl.sx;
        }
        pl.sz = pl.sx;
        if (xyz) {
            Reply z = co_await c.ask("Z scale factor (default=X): ", kNumber | kEmpty);
            if (z.kind == Reply::Number) pl.sz = z.number;
        }
        // Also catches a corner level with the insertion point, where one difference is zero.
        if (pl.sx == 0 || pl.sy == 0 || pl.sz == 0) c.fail("Value must be nonzero.");
    }
    if (!pl.rot_set) {
        Reply a = co_await c.ask("Rotation angle <0>: ", kAngle | kPoint | kEmpty);
        if (a.kind == Reply::Number) pl.rot = a.number;
        else if (a.kind == Reply::Point) pl.rot = plane_angle(pl.at, a.pt);
    }
    if (multiple) {
        Reply r = co_await c.ask("Number of rows (---) <1>: ", kNumber | kEmpty);
        Reply k = co_await c.ask("Number of columns (|||) <1>: ", kNumber | kEmpty);
        pl.rows = r.kind == Reply::Number ? static_cast<int>(r.number) : 1;
        pl.cols = k.kind == Reply::Number ? static_cast<int>(k.number) : 1;
        // The fraction is dropped first, so 2.7 counts as 2 and 0.5 is refused as 0. The upper
        // limit is the largest value the 16-bit groups 70 and 71 can hold.
        if (pl.rows < 1 || pl.cols < 1 || pl.rows > 32767 || pl.cols > 32767) c.fail("Requires a positive whole number.");
        if (pl.rows > 1) {
            Reply d = co_await c.ask("Unit cell or distance between rows (---): ", kNumber | kPoint);
            // A point gives both spacings at once: from (0, 0), the point (5, 3) sets columns 5
            // apart and rows 3 apart. The column question then follows only if its spacing is
            // still zero.
            if (d.kind == Reply::Point) {
                pl.row_space = d.pt[1] - pl.at[1];
                pl.col_space = d.pt[0] - pl.at[0];
            } else {
                pl.row_space = d.number;
            }
        }
        if (pl.cols > 1 && (pl.rows == 1 || pl.col_space == 0)) {
            Reply d = co_await c.ask("Distance between columns (|||): ", kNumber);
            pl.col_space = d.number;
        }
    }
    const db::TableEntry* block = find_entry("BLOCK", name);
    auto defs = attdefs_of(*block);
    std::vector<std::string> values;
    // MINSERT leaves values empty, so below it gets neither the attributes-follow flag nor any
    // ATTRIB.
    if (!multiple) co_await ask_values(c, defs, values);

    db::Point3 at = ucs_to_ecs(pl.at);
    double rot = ucs_angle_to_ecs(pl.rot);
    db::GroupList g{{0, std::string("INSERT")}};
    for (auto& x : current_props(false, true)) g.push_back(x);
    // Group 66 announces that ATTRIB entities follow, so the loop and the closing SEQEND below
    // must run whenever it is written.
    if (!values.empty()) g.push_back({66, std::int16_t{1}});
    g.push_back({2, name});
    g.push_back({10, at});
    // Scales of 1 and a rotation of 0 are what a reader assumes when the groups are absent, so
    // they are left out.
    if (pl.sx != 1) g.push_back({41, pl.sx});
    if (pl.sy != 1) g.push_back({42, pl.sy});
    if (pl.sz != 1) g.push_back({43, pl.sz});
    if (rot != 0) g.push_back({50, rot});
    if (multiple) {
        if (pl.cols != 1) g.push_back({70, static_cast<std::int16_t>(pl.cols)});
        if (pl.rows != 1) g.push_back({71, static_cast<std::int16_t>(pl.rows)});
        if (pl.col_space != 0) g.push_back({44, pl.col_space});
        if (pl.row_space != 0) g.push_back({45, pl.row_space});
    }
    make(c, g);
    if (values.empty()) co_return;
    Placement ecs_pl = pl;
    // The insertion point was converted to the ECS, so the angle used with it must be too.
    ecs_pl.rot = rot;
    db::Point3 extrusion = ucs_normal();
    for (std::size_t i = 0; i < defs.size(); ++i) {
        const db::GroupList& d = defs[i]->groups();
        db::GroupList a{{0, std::string("ATTRIB")}};
        a.push_back({8, db::group_str(d, 8, "0")});
        for (int code : {6, 62})
            if (const db::Group* x = db::find_group(d, code)) a.push_back(*x);
        a.push_back({10, place_attdef(db::group_point(d, 10), ecs_pl, at)});
        // A negative Y scale mirrors the block, but text height has to stay positive: scale -2
        // with height 0.2 gives 0.4.
        a.push_back({40, std::abs(pl.sy * db::group_real(d, 40, 0.2))});
        a.push_back({1, values[i]});
        a.push_back({2, db::group_str(d, 2)});
        // The preset bit is cleared and the other flags are kept, so 9 becomes 1.
        a.push_back({70, static_cast<std::int16_t>(db::group_int(d, 70) & ~8)});
        a.push_back({50, rot + db::group_real(d, 50)});
        for (int code : {41, 51, 7, 71, 72, 74})
            if (const db::Group* x = db::find_group(d, code)) a.push_back(*x);
        // The alignment point goes through the same transform as the start point, so justified
        // text keeps its place relative to the block.
        if (db::find_group(d, 11)) a.push_back({11, place_attdef(db::group_point(d, 11), ecs_pl, at)});
        a.push_back({210, extrusion});
        make(c, a);
    }
    // Closes the sequence opened by the INSERT, after the last ATTRIB.
    make(c, {{0, std::string("SEQEND")}, {8, sv_get_str("clayer")}});
}

}  // namespace

Task cmd_insert(Ctx& c) { co_await run_insert(c, false); }
Task cmd_minsert(Ctx& c) { co_await run_insert(c, true); }

}  // namespace planx::host::cmd
