/*
 * Sorts the tags of one table entry by code into handle, name, kept tags, extended data or typed
 * groups. The order of the tests matters, and angles turn to radians only once every group is in.
 */
#include "host/dxf/dxf_angles.h"
#include "host/dxf/dxf_kinds.h"
#include "host/dxf/dxf_read_parts.h"
#include "host/dxf/dxf_value.h"

namespace planx::dxf {

std::unique_ptr<db::TableEntry> read_table_entry(Lexer& lx, const Tag& head, std::string_view table, bool all_kept) {
    auto e = std::make_unique<db::TableEntry>();
    e->type = db::upper(table);
    // Group 5 of a DIMSTYLE is a dimension variable, so it falls through as ordinary data.
    const int handle_code = db::same_name(table, "DIMSTYLE") ? 105 : 5;
    bool r13 = false, owner = false, named = false;
    std::string_view sub;
    for (Tag t; lx.next_in_record(t);) {
        if (t.code == handle_code) {
            e->handle = parse_handle(t);
        } else if (t.code == 100) {
            r13 = true;
            sub = t.value;
        } else if (t.code == 102) {
            read_brace(lx, t, e->kept(), sub);
        } else if (t.code == 330 && !r13 && !owner) {
            // Only the first 330 ahead of any 100 group is dropped as the owner; others are
            // stored.
            owner = true;
        } else if (t.code == 1001) {
            read_xdata(lx, t, e->xdata());
        } else if (t.code >= 1000) {
            fail(t.line, "extended data group " + std::to_string(t.code) + " before its 1001 group");
        } else if (t.code == 2 && !named && sub != "AcDbSymbolTableRecord") {  // the name is the record's own
            e->name = decode_text(t.value);
            named = true;
        } else if (all_kept || is_kept_code(table, t.code)) {
            if (!all_kept && t.code != 999) parse_value(t);
            // With no 100 group yet, as in R12, the subclass comes from the table's name.
            keep_tag(e->kept(), r13 ? sub : table_subclass(table), t);
        } else if (db::point_y_code(t.code) != 0) {
            // The Y tag is consumed here too: 10 and 20 become one group 10.
            e->groups().emplace_back(t.code, read_point(lx, t));
        } else {
            e->groups().emplace_back(t.code, parse_value(t));
        }
    }
    if (!named) fail(head.line, quote(head.value) + " table entry without a name (group 2)");
    dxf_groups_to_radians(table, e->groups(), &e->kept());
    return e;
}

}  // namespace planx::dxf
