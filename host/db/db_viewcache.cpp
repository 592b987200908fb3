#include "host/db/db_viewcache.h"

#include "host/db/db_entities.h"
#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace planx::db {

namespace {

// Places by id: a plan's walls are read near their neighbours in id order, and a bounded number of
// places keeps the memory the same for a plan of any size.
constexpr std::size_t kPlaces = 8192;
constexpr ObjId kMask = kPlaces - 1;
// Room for the groups of most views: a view is built once in a list that keeps its room.
constexpr std::size_t kRoom = 64;

struct KeptView {
    ObjId id = 0;
    GroupList view;
};

struct ViewCache {
    std::int64_t drawing = 0;
    const fs::CodePage* code_page = nullptr;
    std::uint64_t cursor = 0;
    std::vector<KeptView> kept;
    std::vector<ObjId> read_once;  // at each place, the id read last and not kept yet
    std::vector<ObjId> changed;
    GroupList scratch;

    void drop(KeptView& k) {
        k.id = 0;
        k.view.clear();
    }

    void reset(const Drawing& d, const fs::CodePage& cp) {
        drawing = d.tag;
        code_page = &cp;
        cursor = d.change_cursor();
        if (kept.empty()) {
            kept.resize(kPlaces);
            read_once.resize(kPlaces);
        }
        for (auto& k : kept) drop(k);
        std::fill(read_once.begin(), read_once.end(), 0);
    }

    // Forgets what changed since the last call: names are upper case by the code page.
    void catch_up(const Drawing& d) {
        const fs::CodePage& cp = fs::ansi_code_page();
        if (drawing != d.tag || code_page != &cp) return reset(d, cp);
        if (cursor == d.change_cursor()) return;
        changed.clear();
        if (!d.changes_since(cursor, changed)) return reset(d, cp);
        for (ObjId id : changed) {
            KeptView& k = kept[id & kMask];
            if (k.id == id) drop(k);
        }
        cursor = d.change_cursor();
    }
};

// Never destroyed: a read may come while the process's statics go.
ViewCache& cache() {
    static ViewCache* c = new ViewCache;
    return *c;
}

}  // namespace

const GroupList* kept_entity_view(const Drawing& d, const Entity& e, bool keep_first) {
    ViewCache& c = cache();
    c.catch_up(d);
    KeptView& k = c.kept[e.id & kMask];
    if (k.id == e.id) return &k.view;
    ObjId& once = c.read_once[e.id & kMask];
    if (once != e.id && !keep_first) {
        once = e.id;
        return nullptr;
    }
    // Built in a list of room enough and moved into a place of its own size, so that what is kept
    // is no larger than the views.
    GroupList& built = c.scratch;
    built.clear();
    built.reserve(kRoom);
    entity_view_each(d, e, [&](const Group& g) { built.push_back(g); });
    k.view.clear();
    k.view.reserve(built.size());
    std::move(built.begin(), built.end(), std::back_inserter(k.view));
    k.id = e.id;
    return &k.view;
}

void keep_entity_view(const Drawing& d, const Entity& e) {
    // Stored in the view's form: its groups are read as they are (asking stored_entity_view would
    // decode a packed record only to learn so).
    if (e.view_form() == &fs::ansi_code_page()) return;
    kept_entity_view(d, e, true);
}

}  // namespace planx::db
