// WBLOCK: writes a block (or "=" the block of the file's name, "*" the whole drawing, or
// selected entities) to a drawing file of its own.
#include "host/commands/cmd_blocks.h"
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_tables.h"
#include "host/dxf/dxf.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "platform/fs/fs_file.h"
#include "platform/fs/fs_path.h"

namespace planx::host::cmd {

namespace {

// Drops the folder and the last extension: "work/part.1.dwg" gives "PART.1". A leading dot is not
// taken for an extension, so ".dwg" gives ".DWG".
std::string base_name(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\:");
    std::string b = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = b.rfind('.');
    if (dot != std::string::npos && dot > 0) b = b.substr(0, dot);
    return db::upper(b);
}

}  // namespace

Task cmd_wblock(Ctx& c) {
    Reply f = co_await c.ask("File name: ", kText);
    std::string file = input::trim(f.text);
    if (file.empty()) c.fail("No file name given.");
    // The dot must be in the last part of the path: "a.b/c" has its dot at 1, before the name at
    // 4, and gets ".dwg". Without a slash, npos + 1 wraps to 0 and the second test cannot hold.
    if (file.find('.') == std::string::npos || file.rfind('.') < file.find_last_of("/\\") + 1) file += ".dwg";
    std::string path = dxf::dxf_file_name(file);
    if (fs::exists(path)) {
        Reply y = co_await c.ask("A drawing with this name already exists.\nDo you want to replace it? <N>: ", kEmpty, "Yes No");
        if (!y.is("Yes")) co_return;
    }
    Reply b = co_await c.ask("Block name: ", kText | kEmpty);
    db::Drawing& d = drawing();
    std::unique_ptr<db::Drawing> out;
    std::string name = b.kind == Reply::Text ? input::trim(b.text) : "";
    // Turned into a plain name first, so that "=" goes through the block lookup below.
    if (name == "=") name = base_name(file);
    if (name == "*") {
        std::vector<db::ObjId> all(d.entities().begin(), d.entities().end());
        // The base point stays at 0,0,0 when the drawing has no $INSBASE.
        db::Point3 base{0, 0, 0};
        if (const db::HeaderVar* v = d.header_var("$INSBASE")) base = db::group_point(v->groups, 10);
        out = drawing_of(d, all, base);
    } else if (!name.empty()) {
        const db::TableEntry* e = find_entry("BLOCK", name);
        if (!e || !e->block) c.fail("Block " + db::upper(name) + " not found.");
        out = drawing_of(d, e->block->members(), db::group_point(e->groups(), 10));
    } else {
        Reply p = co_await c.ask("Insertion base point: ", kPoint);
        std::vector<db::ObjId> picked;
        co_await select_objects(c, picked);
        if (picked.empty()) c.fail("No objects selected.");
        // The new drawing is built before the loop below deletes the picked entities from the
        // current one, as it needs them as its source. Only this branch removes anything.
        out = drawing_of(d, picked, to_wcs(p.pt));
        for (db::ObjId id : picked) {
            ads_name en = {static_cast<std::int64_t>(id), d.tag};
            ads_entdel(en);
        }
    }
    // A new file gets its name through the path layer (lower case), as every file the host makes.
    std::string target = fs::map_for_create(path).value_or(path);
    std::vector<dxf::DxfError> warnings;
    // Warnings are shown only after a successful write; a failure ends the command with the
    // error's own text.
    if (auto err = dxf::dxf_write(*out, target, &warnings)) c.fail("Cannot write \"" + file + "\": " + err->text());
    for (const auto& w : warnings) c.say("Warning: " + file + ", " + w.text());
}

}  // namespace planx::host::cmd
