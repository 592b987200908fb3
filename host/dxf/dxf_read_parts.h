// The reader's pieces: one entity, one table entry, extended data and brace groups, each read
// from the tags after its 0 group up to the next 0 group.
#pragma once

#include "host/db/db_drawing.h"
#include "host/dxf/dxf_lexer.h"

#include <memory>
#include <string_view>
#include <vector>

namespace planx::dxf {

// Appends a tag to `kept` under `subclass`, merging with the previous run of that subclass.
// Its value is checked against its code's form first (check_kept_value), unless `as_read`: a
// record kept whole because it could not be read.
void keep_tag(db::Kept& kept, std::string_view subclass, const Tag& t, bool as_read = false);

// A 102 "{name" group up to its closing 102 "}", kept as read.
void read_brace(Lexer& lx, const Tag& open, db::Kept& kept, std::string_view subclass);

// Extended data from its first 1001 group to the end of the record, typed.
void read_xdata(Lexer& lx, const Tag& first, db::Xdata& out);

// How an entity is read: packed into a drawing's store as it is read, or into lists of its own;
// with its space settled (1: paper space, a 67 group added when it has none; -1: model space, its
// 67 groups dropped; 0: as read). The owner handle (330), which the model does not hold, is given
// to `owner_handle` when asked for. With `renew_bad_handle` a handle that is not one leaves the
// entity without (it gets a fresh one).
struct EntityRead {
    db::Drawing* into = nullptr;
    int space = 0;
    db::Handle* owner_handle = nullptr;
    bool renew_bad_handle = false;
    // Packed into a drawing, an LWPOLYLINE is made the POLYLINE at once, its parts going here
    // (see lwpolyline_to_polyline); without, it comes with lists.
    std::vector<db::Owned<db::Entity>>* parts = nullptr;
};

// An entity (head is its 0 group), made in the room of the drawing it is packed into (see
// Drawing::make). Kinds outside the program's model come back foreign, with their tags kept
// whole. BLOCK and ENDBLK are read with their extended data kept raw. An LWPOLYLINE comes with
// lists, to be made a POLYLINE next, unless it is packed with somewhere for its parts.
db::Owned<db::Entity> read_entity(Lexer& lx, const Tag& head, const EntityRead& how = {});

// A symbol-table entry of `table`. With all_kept, every group but the name goes to `kept`.
std::unique_ptr<db::TableEntry> read_table_entry(Lexer& lx, const Tag& head, std::string_view table,
                                                 bool all_kept = false);

// LWPOLYLINE as a 2D POLYLINE: the entity becomes the POLYLINE (same handle), `subs` receives
// its VERTEX entities and the SEQEND, with no handles yet; with `into`, made in that drawing's
// room and packed there (see Drawing::make).
void lwpolyline_to_polyline(db::Entity& e, std::vector<db::Owned<db::Entity>>& subs, db::Drawing* into = nullptr);
// The same of an LWPOLYLINE still in the builder it was read into, the kind's own groups in run
// `data_run` and the common ones before it; the parts are packed into `into`, and the polyline is
// left in the builder.
void lwpolyline_packed(db::Entity& e, db::PackBuilder& b, std::size_t data_run, std::vector<db::Owned<db::Entity>>& subs,
                       db::Drawing& into);

}  // namespace planx::dxf
