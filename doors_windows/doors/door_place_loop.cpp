/*
 * Runs one placement session: it prepares the door block, the component copy and the records' data
 * once, then takes locations until they run out, the user ends or a door fails. Each location goes
 * to the wall or the two-line insertion, which reads sizes and the shared data from the record.
 */
#include "core/context.h"
#include "core/rbuf.h"
#include "doors_windows/doors/door_changes.h"
#include "doors_windows/doors/door_place.h"
#include "drawing/al_props.h"
#include "drawing/ucs.h"
#include "opening_model/opening_location.h"
#include "opening_model/opening_ops.h"

int door_place_loop(door_tool_rec& rec, const ads_name walls) {
    std::string block;
    const int found = door_block_for_record(rec, block);
    if (found < 0) return 0;
    if (found == 0) return -3;
    if (!opening_make_primitive_blocks()) return 0;
    rec.props_work.reset(nlist_copy(rec.props.get()));
    rec.main_component = props_resolve_id_for(rec.props_work.get(), DOOR_PART_MAIN, rec.api);
    // Every door of the run carries the same records: their data made once, copied to each.
    rec.records_xdata = door_records_xdata(rec);
    bool copyable = true;
    // One item that cannot be copied leaves the flag false, and door_xdata then builds the
    // records' data anew for each door.
    for (const resbuf* rb = rec.records_xdata.get(); rb; rb = rb->rbnext)
        if (!rb_copyable(rb->restype)) copyable = false;
    rec.records_xdata_made = copyable;
    // Clears the shared data on leaving, so a later run cannot append stale records.
    struct forget {
        door_tool_rec& r;
        ~forget() {
            r.records_xdata_made = false;
            r.records_xdata.reset();
        }
    } forget_after{rec};
    int count = 0;
    const resbuf* cursor = rec.api ? rec.api_args : nullptr;
    const bool from_args = cursor != nullptr;
    for (;;) {
        ads_point base = {0, 0, 0}, near_pt = {0, 0, 0};
        ads_name wall = {0, 0}, second = {0, 0};
        int offset_used = 0, is_wall = 1;
        if (from_args) {
            if (!cursor) break;
            double offset = rec.size_eb[DOOR_EB_OFFSET_ALONG].value;
            if (!opening_api_location(base, near_pt, &offset_used, wall, &is_wall, &offset, &cursor)) break;
            // centre_on_line reads the offset from the record, so it must be stored before
            // placing: offset 24 and width 36 with End justification put the centre 24 + 18 = 42
            // from the base point's foot.
            rec.size_eb[DOOR_EB_OFFSET_ALONG].value = offset;
            offset_used = 1;
        } else {
            double offset = rec.size_eb[DOOR_EB_OFFSET_ALONG].value;
            if (!opening_pick_location(rec.offset_tog, base, &offset, near_pt, &offset_used, wall, second, &count,
                                       &is_wall, rec.kind.display_name.c_str(), nullptr))
                break;
            rec.size_eb[DOOR_EB_OFFSET_ALONG].value = offset;
        }
        undo_mark(0);
        const int placed = is_wall ? door_insert_in_wall(block, rec, base, near_pt, offset_used, wall)
                                   : door_insert_in_lines(block, rec, base, near_pt, offset_used, wall, second);
        if (placed > 0 && is_wall) ads_ssadd(wall, walls, const_cast<int64_t*>(walls));
        // door_insert_in_wall turns the UCS to the baseline's extrusion; the next location must
        // not be read in it.
        work_ucs_restore();
        undo_mark(1);
        // A location the door does not fit is refused with its message: the next is asked.
        if (placed < 0) continue;
        // A failure ends the run but still returns 1, and earlier doors stay.
        if (!placed) break;
        ++count;
    }
    work_ucs_restore();
    return 1;
}
