/*
 * Turns a sequence of answers into a list of selected entities, one answer at a time. Answers that
 * name entities directly are filtered by sel_keep or sel_pick_main and handed to
 * SelectObjects::take, the one place that changes the selection and reports counts. Window,
 * polygon and fence options instead store their name in area_ and collect corners or points in
 * pts_ until the area can be searched. The member asking_ says how the next point or RETURN is
 * understood. sel_read_objects drives this from the input, using a text line for the main prompt
 * and the ads_get functions for corners and points.
 */
#include "host/select/sel_objects.h"

#include "host/db/db_entities.h"
#include "host/db/db_packed_scan.h"
#include "host/db/db_records.h"
#include "host/db/db_tables.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_ids.h"
#include "host/select/sel_input.h"
#include "host/select/sel_sets.h"
#include "host/session/in_keywords.h"
#include "host/session/in_parse.h"
#include "host/session/in_prompt.h"
#include "host/session/sv_vars.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace planx::select {

namespace {

constexpr const char* kObjectKeywords = "Window Crossing WPolygon CPolygon Fence Last Previous ALL Remove Add";

// Whether an entity lies on a thawed layer of the current space, read without decoding it (one
// read from a file too): ALL looks at every entity. Nothing changes during one scan, so the space
// is looked up once (the layers' states are kept by the layer table).
class thawed_check {
public:
    // Holds a reference to the drawing, so a checker must not outlive it; sel_keep makes a new one
    // for each scan, which also renews the space looked up.
    explicit thawed_check(const db::Drawing& d) : d_(d) {}
    bool operator()(const db::Entity& e) {
        std::string_view layer = "0";  // the first 8's text, or layer 0
        int space = 0;                 // the first 67's number, or model space
        if (e.packed_state().groups) {
            // Both in one walk of the packed groups, read in place.
            constexpr auto kText = static_cast<std::uint8_t>(db::Value(std::string()).index());
            constexpr auto kShort = static_cast<std::uint8_t>(db::Value(std::int16_t{}).index());
            constexpr auto kLong = static_cast<std::uint8_t>(db::Value(std::int32_t{}).index());
            // The index k follows the order of the array: 0 stands for code 8 and 1 for code 67. A
            // value of an unexpected kind is ignored, so the default layer "0" or space 0 stays.
            db::scan_first_of(e.packed_groups(), std::array{8, 67}, [&](std::size_t k, const db::GroupRef& g) {
                if (k == 0 && g.kind == kText) layer = g.bytes;
                if (k == 1 && (g.kind == kShort || g.kind == kLong)) space = static_cast<int>(g.integer);
            });
        } else {
            layer = e.find_text(8).value_or("0");
            space = db::record_int(e, 67);
        }
        if (db::layer_state(d_, layer).frozen) return false;
        // -1 means not looked up yet, so the variables are read for the first entity on a thawed
        // layer and reused after that. Paper space is current only with tilemode 0 and cvport 1;
        // with tilemode 0 and cvport 2, paper_ is 0 and entities of model space pass.
        if (paper_ < 0) paper_ = host::sv_get_int("tilemode") == 0 && host::sv_get_int("cvport") == 1 ? 1 : 0;
        return (space != 0) == (paper_ == 1);
    }

private:
    const db::Drawing& d_;
    int paper_ = -1;
};

}  // namespace

std::vector<db::ObjId> sel_keep(const db::Drawing& d, const std::vector<db::ObjId>& ids, Reach reach, bool program,
                                const Accept& accept) {
    std::vector<db::ObjId> out;
    thawed_check thawed(d);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // (ALL reads every main entity's layer and space from its groups)
        sel_ids_read_lists_ahead(d, ids, i);
        const db::ObjId id = ids[i];
        const db::Entity* e = d.entity(id);
        // This test comes before the others because they dereference the entity, and the ids may
        // be stale: a previous selection or a named set can hold entities erased since.
        // Sub-entities and entities inside blocks drop out here too.
        if (e == nullptr || e->erased || e->dead() || e->owner != 0 || e->block != 0) continue;
        if (program && e->foreign) continue;
        if (reach == Reach::Shown && !sel_selectable(d, *e)) continue;
        if (reach == Reach::Thawed && !thawed(*e)) continue;
        // An empty accept lets everything through; testing it first also avoids calling an empty
        // std::function, which would throw.
        if (accept && !accept(*e)) continue;
        out.push_back(id);
    }
    return out;
}

std::vector<db::ObjId> sel_pick_main(const db::Drawing& d, const Vec3& ucs, bool program, const Accept& accept) {
    // The conditions go into the pick itself instead of being applied to its result.
    auto hit = sel_pick(d, ucs, sel_pickbox_half(),
                        [&](const db::Entity& e) { return (!program || !e.foreign) && (!accept || accept(e)); });
    return hit ? std::vector<db::ObjId>{hit->main} : std::vector<db::ObjId>{};
}

SelectObjects::SelectObjects(const db::Drawing& d, Accept accept, bool program, bool single)
    : d_(d), accept_(std::move(accept)), program_(program), single_(single) {}

std::string SelectObjects::prompt() const {
    switch (asking_) {
    case Asking::Objects: return removing_ ? "Remove objects: " : "Select objects: ";
    case Asking::FirstCorner: return "First corner: ";
    case Asking::OtherCorner: return "Other corner: ";
    case Asking::FirstPoint: return area_ == "Fence" ? "First fence point: " : "First polygon point: ";
    case Asking::NextPoint: return "Undo/<Endpoint of line>: ";
    }
    return {};
}

std::string SelectObjects::keywords() const {
    if (asking_ == Asking::Objects) return kObjectKeywords;
    if (asking_ == Asking::NextPoint) return "Undo";
    return {};
}

std::optional<Vec3> SelectObjects::base() const {
    if ((asking_ == Asking::OtherCorner || asking_ == Asking::NextPoint) && !pts_.empty()) return pts_.back();
    return std::nullopt;
}

// Applies one operation's result, adding or removing according to removing_. With 5 already
// chosen, adding {5, 7} reports "2 found (1 duplicate)" and appends 7; removing {5, 9} after that
// reports "2 found, 1 removed". An empty list still reports "0 found" and returns to the main
// prompt, so callers pass one when nothing matched.
void SelectObjects::take(const std::vector<db::ObjId>& found) {
    int duplicates = 0, removed = 0;
    db::ObjId most = 0;
    for (db::ObjId id : found) most = std::max(most, id);
    // Grown once before the loop, so that each id below has a flag. chosen_ and items_ must change
    // together: the flag answers membership without a search, while items_ keeps the order of
    // choosing.
    if (most >= chosen_.size()) chosen_.resize(static_cast<std::size_t>(most) + 1, false);
    for (db::ObjId id : found) {
        std::vector<bool>::reference flag = chosen_[static_cast<std::size_t>(id)];
        if (removing_) {
            if (flag) {
                flag = false;
                // The flag was set, so the id is in items_ and find cannot return end, which erase
                // would not accept.
                items_.erase(std::find(items_.begin(), items_.end(), id));
                ++removed;
            }
        } else if (!flag) {
            flag = true;
            items_.push_back(id);
        } else {
            ++duplicates;
        }
    }
    std::string line = std::to_string(found.size()) + " found";
    if (duplicates > 0) line += " (" + std::to_string(duplicates) + " duplicate)";
    if (removing_) line += ", " + std::to_string(removed) + " removed";
    sel_say(line);
    asking_ = Asking::Objects;
    area_.clear();
    pts_.clear();
    // The test is on the items held, so with single_ an operation that finds nothing leaves the
    // prompt open for another try.
    if (single_ && !items_.empty()) done_ = true;
}

bool SelectObjects::option(const std::string& word) {
    auto kw = host::input::match_keyword(host::input::parse_keywords(keywords()), word);
    if (!kw) return false;
    // Undo is the only keyword offered in this state, so a match needs no comparison. The first
    // point always stays, which keeps pts_ non-empty for base and finish_area.
    if (asking_ == Asking::NextPoint) {  // Undo
        if (pts_.size() > 1) pts_.pop_back();
        return true;
    }
    const std::string& k = *kw;
    if (k == "Window" || k == "Crossing") {
        area_ = k;
        asking_ = Asking::FirstCorner;
    } else if (k == "WPolygon" || k == "CPolygon" || k == "Fence") {
        area_ = k;
        asking_ = Asking::FirstPoint;
    } else if (k == "Last") {
        db::ObjId last = db::last_entity(d_);
        take(last != 0 ? keep({last}, Reach::Shown) : std::vector<db::ObjId>{});
    } else if (k == "Previous") {
        take(keep(sel_previous(), Reach::Any));
    } else if (k == "ALL") {
        take(keep(d_.entities(), Reach::Thawed));
    } else if (k == "Remove") {
        // The mode lasts until Add is given: picks, areas, Last, Previous and ALL all go through
        // take and remove meanwhile.
        removing_ = true;
    } else if (k == "Add") {
        removing_ = false;
    }
    return true;
}

void SelectObjects::point(const Vec3& ucs) {
    switch (asking_) {
    case Asking::Objects: take(sel_pick_main(d_, ucs, program_, accept_)); return;
    case Asking::FirstCorner:
        pts_ = {ucs};
        asking_ = Asking::OtherCorner;
        return;
    case Asking::OtherCorner:
        // The area must be searched before take runs its end, since take clears area_ and pts_.
        take(keep(sel_window(d_, pts_.front(), ucs, area_ == "Window" ? Area::Window : Area::Crossing), Reach::Shown));
        return;
    case Asking::FirstPoint:
        pts_ = {ucs};
        asking_ = Asking::NextPoint;
        return;
    case Asking::NextPoint: pts_.push_back(ucs); return;
    }
}

void SelectObjects::finish_area() {
    if (area_ == "Fence") take(keep(sel_fence(d_, pts_), Reach::Shown));
    else take(keep(sel_polygon(d_, pts_, area_ == "WPolygon" ? Area::Window : Area::Crossing), Reach::Shown));
}

void SelectObjects::name(const ads_name n) {
    const db::Record* r = db::resolve(d_, n);
    const db::Entity* e = r != nullptr && r->kind == db::RecordKind::Entity ? static_cast<const db::Entity*>(r) : nullptr;
    // Climbs one level, from a sub-entity to its owner. If the owner is gone, e becomes null and
    // the answer counts as finding nothing.
    if (e != nullptr && e->owner != 0) e = d_.entity(e->owner);
    take(e != nullptr ? keep({e->id}, Reach::Any) : std::vector<db::ObjId>{});
}

void SelectObjects::set(const ads_name n) {
    const std::vector<db::ObjId>* ids = sel_set_items(n);
    take(ids != nullptr ? keep(*ids, Reach::Any) : std::vector<db::ObjId>{});
}

// RETURN completes the selection only at the main prompt. After polygon or fence points it
// searches the area, and at a corner or first point it drops the unfinished option without
// reporting a count.
void SelectObjects::enter() {
    switch (asking_) {
    case Asking::Objects: done_ = true; return;
    case Asking::NextPoint: finish_area(); return;
    case Asking::FirstCorner:
    case Asking::OtherCorner:
    case Asking::FirstPoint:
        asking_ = Asking::Objects;
        area_.clear();
        pts_.clear();
        return;
    }
}

namespace {

// One answer of the main prompt read from the script; false when it was cancelled.
bool read_objects_line(SelectObjects& s) {
    host::input::Line line = host::input::read_answer("\n" + s.prompt());
    if (line.kind != host::input::Line::Text) return false;
    std::string text = host::input::trim(line.text);
    if (text.empty()) {
        s.enter();
        return true;
    }
    bool ok = true;
    if (text[0] == '(') {
        LispAnswer a = sel_eval_answer(text);
        switch (a.kind) {
        case LispAnswer::Failed: return true;  // the error has been shown
        // A nil answer acts like an empty line, so it ends the selection.
        case LispAnswer::Nil: s.enter(); return true;
        case LispAnswer::Name: s.name(a.name); break;
        case LispAnswer::Set: s.set(a.name); break;
        case LispAnswer::Point: s.point({a.pt[0], a.pt[1], a.pt[2]}); break;
        case LispAnswer::Other: ok = false; break;
        }
    } else if (!s.option(text)) {
        ads_point pt;
        ok = sel_parse_point(text, pt);
        if (ok) s.point({pt[0], pt[1], pt[2]});
    }
    if (!ok) {
        sel_say("*Invalid selection*");
        sel_say("Expects a point or Window/Last/Crossing/ALL/Fence/WPolygon/CPolygon/Add/Remove/Previous");
    }
    // An invalid answer also returns true, so the caller asks again; false is kept for cancelling.
    return true;
}

}  // namespace

int sel_read_objects(SelectObjects& s) {
    while (!s.done()) {
        if (s.asking() == SelectObjects::Asking::Objects) {
            if (!read_objects_line(s)) return RTCAN;
            continue;
        }
        std::optional<Vec3> base = s.base();
        ads_point p, from = {0, 0, 0};
        for (int i = 0; base && i < 3; ++i) from[i] = (*base)[static_cast<std::size_t>(i)];
        std::string prompt = "\n" + s.prompt();
        int rc = RTNORM;
        if (s.asking() == SelectObjects::Asking::OtherCorner) {
            rc = ads_getcorner(from, prompt.c_str(), p);
        } else {
            // ads_initget applies only to the next input call, so it is repeated for every polygon
            // or fence point.
            if (s.asking() == SelectObjects::Asking::NextPoint) ads_initget(0, s.keywords().c_str());
            rc = ads_getpoint(base ? from : nullptr, prompt.c_str(), p);
        }
        if (rc == RTCAN) return RTCAN;
        if (rc == RTNORM) s.point({p[0], p[1], p[2]});
        else if (rc == RTKWORD) s.option(s.keywords());
        else s.enter();
    }
    return RTNORM;
}

}  // namespace planx::select
