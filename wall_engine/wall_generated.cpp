#include "wall_engine/wall_generated.h"

#include "core/mem.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/selset.h"
#include "drawing/entmake.h"
#include "drawing/style_guard.h"
#include "drawing/xitems.h"
#include "drawing/xtag.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/wall_session.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

void wall_entity_xdata(resbuf** chain, const char* baseline_handle, int role) {
    xtag_set_string(chain, WALL_TAG_KIND, wall_kind_wall, xtag_default_app);
    xtag_set_handle(chain, WALL_TAG_BASELINE, baseline_handle ? baseline_handle : "0", xtag_default_app);
    if (role >= 0) xtag_set_int(chain, WALL_TAG_ROLE, role, xtag_default_app);
}

int wall_entity_read(resbuf* xdata, std::string& baseline_handle, int* role) {
    std::string kind;
    if (!xtag_get_string(xdata, WALL_TAG_KIND, kind, 0) || kind != wall_kind_wall) return 0;
    if (!xtag_get_handle(xdata, WALL_TAG_BASELINE, baseline_handle, 0) || baseline_handle == "0")
        baseline_handle.clear();
    if (role && !xtag_get_int(xdata, WALL_TAG_ROLE, role, 0)) *role = -1;
    return 1;
}

namespace {

// Each handle of the baseline's list of its wall's entities, in order.
template <class Each>
void each_generated_handle(resbuf* xdata, Each each) {
    resbuf* cur = xgroup_first(xdata, WALL_TAG_GENERATED);
    for (std::string h; xcur_handle(&cur, h);) each(h);
}

// A handle resolves to live entities only: an erased one is not restored.
void erase_by_handle(const std::string& h) {
    ads_name e;
    if (ads_handent(h.c_str(), e) == RTNORM) ads_entdel(e);
}

}  // namespace

void generated_handles_read(resbuf* xdata, std::vector<std::string>& handles) {
    handles.clear();
    each_generated_handle(xdata, [&](const std::string& h) { handles.push_back(h); });
}

void generated_handles_read_at(resbuf* tag_item, std::vector<std::string>& handles) {
    handles.clear();
    resbuf* first = tag_item && xcur_is_open(tag_item->rbnext) ? tag_item->rbnext->rbnext : nullptr;
    // Room for all at once: a wall lists a few handles, each short enough to need none of its own.
    std::size_t n = 0;
    for (const resbuf* rb = first; rb && rb->restype == 1005; rb = rb->rbnext) ++n;
    handles.reserve(n);
    // Each as xcur_handle reads it.
    for (const resbuf* rb = first; rb && rb->restype == 1005; rb = rb->rbnext)
        handles.emplace_back(rb->resval.rstring ? rb->resval.rstring : "");
}

void generated_handles_write(resbuf** chain, const std::vector<std::string>& handles) {
    if (handles.empty()) {
        xtag_delete(chain, WALL_TAG_GENERATED);
        return;
    }
    xtag_set_text_group(chain, WALL_TAG_GENERATED, 1005, handles, wall_baseline_app);
}

int baseline_add_wall_entity(const ads_name baseline, const char* handle) {
    resbuf* whole = nullptr;
    resbuf* xdata = nullptr;
    if (!xdata_entget(baseline, wall_baseline_app, &whole, &xdata)) return 0;
    rb_owner own(whole);
    if (!xdata) return 0;
    std::vector<std::string> listed;
    generated_handles_read(xdata, listed);
    listed.insert(listed.begin(), handle ? handle : "0");
    generated_handles_write(&xdata, listed);
    return entmod_list(whole, 1, nullptr);
}

namespace {

// The baseline's list read and its wall's entities erased; the list, without the wall's, in
// `kept` (null when there is nothing to write). 0 when the baseline cannot be read.
int erase_listed(const ads_name baseline, rb_owner& kept) {
    resbuf* whole = nullptr;
    resbuf* xdata = nullptr;
    if (!xdata_entget(baseline, wall_baseline_app, &whole, &xdata)) return 0;
    rb_owner own(whole);
    if (!xdata) return 1;
    // Each listed entity erased as its handle is read from the list.
    bool listed = false;
    each_generated_handle(xdata, [&](const std::string& h) {
        listed = true;
        erase_by_handle(h);
    });
    if (!listed) return 1;
    generated_handles_write(&xdata, {});
    kept = std::move(own);
    return 1;
}

int write_erased(resbuf* whole) {
    if (entmod_list(whole, 1, nullptr)) return 1;
    show_error("\nERROR: Could not remove old wall.");
    return 0;
}

}  // namespace

int baseline_erase_wall(const ads_name baseline) {
    rb_owner kept;
    if (!erase_listed(baseline, kept)) return 0;
    return kept ? write_erased(kept.get()) : 1;
}

int baseline_erase_wall_deferred(const ads_name baseline) {
    wall_session& s = *wall_current_session;
    if (!baseline_erase_flush()) return 0;
    rb_owner kept;
    if (!erase_listed(baseline, kept)) return 0;
    if (kept) {
        s.erased_baseline = key_of(baseline);
        s.erased_list = std::move(kept);
    }
    return 1;
}

int baseline_erase_flush() {
    wall_session& s = *wall_current_session;
    if (!s.erased_list) return 1;
    rb_owner kept = std::move(s.erased_list);
    return write_erased(kept.get());
}

namespace {

// The change on a list read with xdata_entget, then the list written back.
template <class Change>
int update_list(resbuf* whole, resbuf* xdata, const Change& change) {
    rb_owner own(whole);
    if (xdata) {
        resbuf** slot = nullptr;
        for (resbuf* rb = whole; rb && !slot; rb = rb->rbnext)
            if (rb->rbnext == xdata) slot = &rb->rbnext;
        change(slot);
        return entmod_list(whole, 1, nullptr);
    }
    // None of the application's data yet: a change of an empty chain makes its own "-3" header
    // (an entity with another application's data, a hatch's, was given a second one).
    resbuf* added = nullptr;
    change(&added);
    if (added && added->restype != -3) {
        resbuf* marker = safe_newrb(-3);
        marker->rbnext = added;
        added = marker;
    }
    rb_last(whole)->rbnext = added;
    return entmod_list(whole, 1, nullptr);
}

}  // namespace

int xdata_update(const ads_name e, const char* app, const std::function<void(resbuf** xdata)>& change) {
    resbuf* whole = nullptr;
    resbuf* xdata = nullptr;
    if (!xdata_entget(e, app, &whole, &xdata)) return 0;
    return update_list(whole, xdata, change);
}

int baseline_xdata_update(const ads_name baseline, const std::function<void(resbuf** xdata)>& change) {
    return xdata_update(baseline, wall_baseline_app, change);
}

namespace {

// Items of one modification that are not the list's: spliced into it for the call and taken out
// again before the list is released, their texts the caller's (a wall's handles are not copied).
// A handle item is typed only after the list's own handles are made good, which leaves it alone.
class lent_items {
public:
    // Room for n items, to be lent to the list and taken back from it however the call ends.
    lent_items(resbuf* list, std::size_t n) : list_(list) { items_.reserve(n); }
    ~lent_items() { take_back(); }
    lent_items(const lent_items&) = delete;
    lent_items& operator=(const lent_items&) = delete;

    resbuf* tag(int tag) {
        resbuf* rb = add(1070);
        rb->resval.rint = static_cast<short>(tag);
        return rb;
    }
    resbuf* text(int type, const char* text) {
        resbuf* rb = add(type);
        rb->resval.rstring = const_cast<char*>(text);
        return rb;
    }
    // A handle known to lead to its entity is not looked up.
    resbuf* handle(const std::string& h, bool known) {
        if (known) known_ = items_.size();
        return text(0, h.c_str());
    }
    // The chain of the items added since `from`, linked in order.
    resbuf* chain(std::size_t from) {
        for (std::size_t i = from; i + 1 < items_.size(); ++i) items_[i].rbnext = &items_[i + 1];
        return from < items_.size() ? &items_[from] : nullptr;
    }
    std::size_t size() const { return items_.size(); }

    // The handles typed; one that no longer leads to an entity becomes "0", as in the list.
    void type_handles() {
        static char zero[] = "0";
        for (std::size_t i = 0; i < items_.size(); ++i) {
            resbuf& rb = items_[i];
            if (rb.restype != 0) continue;
            rb.restype = 1005;
            ads_name e;
            if (i != known_ && ads_handent(rb.resval.rstring, e) != RTNORM) rb.resval.rstring = zero;
        }
    }
    // Takes every lent item out of the list.
    void take_back() const {
        for (resbuf* rb = list_; rb; rb = rb->rbnext)
            while (rb->rbnext && lent(rb->rbnext)) rb->rbnext = rb->rbnext->rbnext;
    }

private:
    resbuf* add(int type) {
        // The items are linked by address: the room is made once.
        if (items_.size() == items_.capacity()) throw std::length_error("lent_items: more items than room");
        resbuf& rb = items_.emplace_back();
        rb.rbnext = nullptr;
        rb.restype = static_cast<short>(type);
        return &rb;
    }
    bool lent(const resbuf* rb) const { return rb >= items_.data() && rb < items_.data() + items_.size(); }

    resbuf* list_;
    std::vector<resbuf> items_;
    std::size_t known_ = SIZE_MAX;
};

// The tag's value replaced by lent items from `from` on (the old value released), or the pair
// added at the end, lent too; `tail` is the list's last item when known, and stays so.
void lend_value(resbuf** xdata, int tag, lent_items& lent, std::size_t from, resbuf*& tail) {
    resbuf* value = lent.chain(from);
    if (xtag_find(*xdata, tag, nullptr)) {
        const rb_ptr old(xtag_exchange(xdata, tag, value, wall_baseline_app));
        tail = nullptr;
        return;
    }
    resbuf* pair = lent.tag(tag);
    pair->rbnext = value;
    (tail ? tail : rb_last(*xdata))->rbnext = pair;
    tail = rb_last(value);
}

// The baseline's own handle and the wall's handles written into its list for the modification,
// as xtag_set_handle and generated_handles_write write them, but lent.
int store_lent(resbuf* whole, resbuf** xdata, const wall_line* self, const std::vector<std::string>& made) {
    lent_items lent(whole, made.size() + 6);
    static char open[] = "{", close[] = "}";
    resbuf* tail = nullptr;
    if (self) {
        // The entity's own handle leads to it: it was just read.
        const std::size_t from = lent.size();
        lent.handle(self->handle, true);
        lend_value(xdata, WALL_TAG_BASELINE, lent, from, tail);
    }
    if (made.empty()) {
        xtag_delete(xdata, WALL_TAG_GENERATED);
    } else {
        const std::size_t from = lent.size();
        lent.text(1002, open);
        for (const std::string& h : made) lent.handle(h, false);
        lent.text(1002, close);
        lend_value(xdata, WALL_TAG_GENERATED, lent, from, tail);
    }
    xdata_clear_stale_handles(whole);
    lent.type_handles();
    return entmod_list_checked(whole, 1, nullptr);
}

}  // namespace

int baseline_store_handles(const ads_name baseline) {
    wall_session& s = *wall_current_session;
    std::vector<std::string> made = std::move(s.handles);
    s.handles.clear();
    // The list's room goes back to the session for the next wall's handles.
    struct GiveBack {
        std::vector<std::string>& made;
        std::vector<std::string>& to;
        ~GiveBack() {
            if (!to.empty()) return;
            made.clear();
            to.swap(made);
        }
    } give_back{made, s.handles};
    resbuf* whole = nullptr;
    resbuf* xdata = nullptr;
    // The list of a deferred erase of this wall is the baseline's as it would read now.
    const bool erased_here = s.erased_list && s.erased_baseline == key_of(baseline);
    if (erased_here) {
        whole = s.erased_list.release();
        for (resbuf* rb = whole; rb; rb = rb->rbnext)
            if (rb->restype == -3) {
                xdata = rb->rbnext;
                break;
            }
    } else if (baseline_erase_flush(), !xdata_entget(baseline, wall_baseline_app, &whole, &xdata)) {
        show_alert("ERROR: Could not get Xdata for main wall entity!");
        return 0;
    }
    std::reverse(made.begin(), made.end());  // newest first
    wall_line* w = wall_line_find(baseline);
    const bool name_itself = w && w->names_itself_later;
    int done;
    if (xdata) {
        rb_owner own(whole);
        resbuf** slot = nullptr;
        for (resbuf* rb = whole; rb && !slot; rb = rb->rbnext)
            if (rb->rbnext == xdata) slot = &rb->rbnext;
        done = store_lent(whole, slot, name_itself ? w : nullptr, made);
    } else {
        done = update_list(whole, xdata, [&](resbuf** x) {
            if (name_itself) xtag_set_handle(x, WALL_TAG_BASELINE, w->handle.c_str(), wall_baseline_app);
            generated_handles_write(x, made);
        });
    }
    if (done) {
        if (name_itself) w->names_itself_later = false;
        if (w) w->lists_nothing = false;
        return 1;
    }
    // A list the baseline cannot keep (extended data are limited) would leave entities that no
    // later regeneration finds: they go again. The baseline then lists nothing, as after an erase.
    if (erased_here) {
        rb_owner kept;
        if (erase_listed(baseline, kept) && kept) write_erased(kept.get());
    }
    wall_handles_erase(made);
    return 0;
}

namespace {

// Every wall entity of the drawing by the baseline it names, read once per session.
void walls_naming_read(wall_session& s) {
    if (s.walls_naming_read) return;
    s.walls_naming_read = true;
    rb_owner filter(ads_buildlist(RTDXF0, "LINE,POLYLINE", -3, 1001, xtag_default_app, 0));
    ss_owner all;
    int none = 0;
    if (!ss_get("_X", nullptr, nullptr, filter.get(), all.ss, 1, &none) || none) {
        all.release();
        return;
    }
    int32_t n = 0;
    ss_length(all.ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(all.ss, i, e) != RTNORM) continue;
        resbuf* whole = nullptr;
        resbuf* xdata = nullptr;
        if (!xdata_entget(e, xtag_default_app, &whole, &xdata)) continue;
        rb_owner own(whole);
        std::string baseline, handle;
        if (!wall_entity_read(xdata, baseline, nullptr) || baseline.empty() || !ent_handle(e, handle)) continue;
        s.walls_naming[baseline].push_back(handle);
    }
}

}  // namespace

int baseline_relist_lost(const ads_name baseline, const std::string& handle) {
    wall_session& s = *wall_current_session;
    walls_naming_read(s);
    auto found = s.walls_naming.find(handle);
    if (found == s.walls_naming.end()) return 0;
    std::vector<std::string> listed = std::move(found->second);
    s.walls_naming.erase(found);
    std::reverse(listed.begin(), listed.end());  // newest first
    const int count = static_cast<int>(listed.size());
    std::string told = "\nWARNING: Baseline " + handle + " had lost the list of its wall; " + std::to_string(count) +
                       " wall entities naming it were ";
    // Unlisted they stay: a baseline that cannot be written cannot keep a new drawing either.
    const bool written = baseline_xdata_update(baseline, [&](resbuf** x) { generated_handles_write(x, listed); });
    ads_printf("%s", (told + (written ? "listed again." : "found and left, as it cannot be written.")).c_str());
    return count;
}

void wall_handles_erase(const std::vector<std::string>& handles) {
    for (const std::string& h : handles) erase_by_handle(h);
}

int wall_erase_generated(const wall_line& w, int neighbours) {
    if (!w.lists_nothing && !baseline_erase_wall(w.baseline)) return 0;
    if (!neighbours) return 1;
    for (const wall_intersection& x : w.intersections)
        if (x.kind == WALL_MEETS_WALL && !baseline_erase_wall(x.entity)) return 0;
    return 1;
}
