// The answers of "Select objects:", one parser for the user's selection of ads_ssget and for
// every host command that selects. It is fed one answer at a time, so that ads_ssget can read
// them from the script and a command from what the application sends:
//   a point                     the entity there (a point where nothing is adds nothing)
//   Window, Crossing            a window or a crossing window: two corners follow
//   WPolygon, CPolygon          a window or crossing polygon: points follow, RETURN closes it
//   Fence                       a fence: points follow, RETURN ends it
//   Last, Previous, ALL         the last entity, the previous selection, everything on thawed layers
//   Remove, Add                 go on removing from the selection, or adding to it again
//   an entity name, a set       the entity (a sub-entity's owner), the set's entities
//   RETURN                      the selection is complete
// Points are in the current UCS. Each operation reports "N found" (", M removed" while removing,
// " (D duplicate)" for entities already chosen). RETURN at a corner or at the first point of a
// polygon or fence goes back to "Select objects:"; Undo takes back a polygon's or fence's last point.
#pragma once

#include "ads.h"
#include "host/db/db_drawing.h"
#include "host/select/sel_matrix.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace planx::select {

// Entities the selection may take besides the live main entities of its reach.
using Accept = std::function<bool(const db::Entity&)>;

// Which entities an operation may take: any live main entity (named ones, sets, the previous
// selection), those the user sees (picks, windows, Last), or those on thawed layers of the
// current space (ALL, which takes layers that are off too).
enum class Reach { Any, Shown, Thawed };

// The live main entities among `ids` within the reach that `accept` lets through; a selection
// for the application (`program`) leaves the kinds kept as read out.
std::vector<db::ObjId> sel_keep(const db::Drawing& d, const std::vector<db::ObjId>& ids, Reach reach, bool program,
                                const Accept& accept);
// The entity a pick at the point (UCS) finds, as sel_keep would take it; none when there is none.
std::vector<db::ObjId> sel_pick_main(const db::Drawing& d, const Vec3& ucs, bool program, const Accept& accept);

class SelectObjects {
public:
    // What the next answer answers.
    enum class Asking { Objects, FirstCorner, OtherCorner, FirstPoint, NextPoint };
    // `program`: the selection is handed to the application, which never sees kinds kept as read.
    // `single`: complete after the first operation that found something.
    SelectObjects(const db::Drawing& d, Accept accept, bool program, bool single);

    Asking asking() const { return asking_; }
    // The prompt of the next answer, without the leading newline.
    std::string prompt() const;
    // The keywords the next answer may give ("Window Crossing ..." or "Undo"), as ads_initget takes them.
    std::string keywords() const;
    // The point a corner or the next polygon point is drawn from.
    std::optional<Vec3> base() const;

    // The answers. `option` takes a keyword in any case, abbreviated, with or without "_";
    // false (and nothing done) when it is none of the prompt's keywords.
    bool option(const std::string& word);
    void point(const Vec3& ucs);
    // A name of nothing live, or a set that does not exist, finds nothing.
    void name(const ads_name n);
    void set(const ads_name n);
    void enter();

    bool done() const { return done_; }
    const std::vector<db::ObjId>& items() const { return items_; }

private:
    void take(const std::vector<db::ObjId>& found);
    void finish_area();
    std::vector<db::ObjId> keep(const std::vector<db::ObjId>& ids, Reach reach) const {
        return sel_keep(d_, ids, reach, program_, accept_);
    }

    const db::Drawing& d_;
    Accept accept_;
    bool program_, single_;
    Asking asking_ = Asking::Objects;
    std::string area_;  // the option collecting corners or points
    std::vector<Vec3> pts_;
    bool removing_ = false, done_ = false;
    std::vector<db::ObjId> items_;
    std::vector<bool> chosen_;  // by id (ids number the drawing's records from 1)
};

// Reads the answers from the script, as the host's own prompts read them (a LISP answer gives an
// entity name, a set or a point; nil ends the selection). RTNORM when the selection is complete,
// RTCAN when it was cancelled or the input ran out.
int sel_read_objects(SelectObjects& s);

}  // namespace planx::select
