#include "walls/engine/wall_generated.h"

#include "core/rbuf.h"
#include "core/report.h"
#include "drawing/entmake.h"
#include "drawing/style_guard.h"
#include "drawing/xtag.h"
#include "walls/engine/wall_items.h"
#include "walls/engine/wall_tags.h"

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

void generated_handles_read(resbuf* xdata, std::vector<std::string>& handles) {
    handles.clear();
    resbuf* cur = xgroup_first(xdata, WALL_TAG_GENERATED);
    for (std::string h; xcur_handle(&cur, h);) handles.push_back(h);
}

void generated_handles_write(resbuf** chain, const std::vector<std::string>& handles) {
    if (handles.empty()) {
        xtag_delete(chain, WALL_TAG_GENERATED);
        return;
    }
    xgroup_builder g;
    for (const std::string& h : handles) g.add(xitem_text(1005, h.c_str()));
    xtag_put(chain, WALL_TAG_GENERATED, g.take(), wall_baseline_app);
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

int baseline_erase_wall(const ads_name baseline) {
    resbuf* whole = nullptr;
    resbuf* xdata = nullptr;
    if (!xdata_entget(baseline, wall_baseline_app, &whole, &xdata)) return 0;
    rb_owner own(whole);
    if (!xdata) return 1;
    std::vector<std::string> listed;
    generated_handles_read(xdata, listed);
    generated_handles_write(&xdata, {});
    for (const std::string& h : listed) {
        ads_name e;
        if (handle_exists(h.c_str(), e)) ads_entdel(e);
    }
    if (entmod_list(whole, 1, nullptr)) return 1;
    show_error("\nERROR: Could not remove old wall.");
    return 0;
}
