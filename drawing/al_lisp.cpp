/*
 * Gives LISP three entry points to automatic layering: resolving a description and group, putting
 * back saved layer settings, and tying menus to listings. Wrong arguments are reported through
 * fail, which makes the LISP result nil. Two of the functions form a pair: the second list
 * nrv_planx_al_resolve returns is the argument nrv_planx_al_restore takes.
 */
#include "drawing/al_lisp.h"

#include "ads.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/support.h"
#include "core/varstack.h"
#include "drawing/al_current.h"
#include "drawing/al_map.h"
#include "drawing/al_menu.h"
#include "drawing/al_resolve.h"
#include "drawing/layer.h"
#include "platform/fs/fs_file.h"

#include <string>

namespace fs = planx::fs;

namespace {

bool is_string(const resbuf* rb) { return rb && rb->restype == RTSTR && rb->resval.rstring; }

int fail(int code) {
    report_u_error(code, nullptr, 0);
    ads_retnil();
    return RTNORM;
}

resbuf* string_list(const std::string& a, const std::string& b, const std::string& c) {
    return ads_buildlist(RTLB, RTSTR, a.c_str(), RTSTR, b.c_str(), RTSTR, c.c_str(), RTLE, 0);
}

}  // namespace

int nrv_planx_al_resolve() {
    ads_retvoid();
    const resbuf* args = ads_getargs();
    if (!args || !args->rbnext) return fail(-2025);
    if (!is_string(args) || !is_string(args->rbnext)) return fail(-2026);
    const resbuf* third = args->rbnext->rbnext;
    // The settings are read before al_put_current can change them, so the caller gets the earlier
    // values to restore.
    std::string clayer, cecolor, celtype;
    getvar_str("clayer", clayer);
    getvar_str("cecolor", cecolor);
    getvar_str("celtype", celtype);
    std::string layer, ltype, material;
    int color = 256;
    al_resolve(args->resval.rstring, args->rbnext->resval.rstring, layer, &color, ltype, material);
    // T or the integer 1 asks for this, whichever integer type it arrives in; nil, 0 or no third
    // argument leaves the settings alone.
    const bool make_current = third && (third->restype == RTT || (third->restype == RTSHORT && third->resval.rint == 1) ||
                                        (third->restype == RTLONG && third->resval.rlong == 1));
    if (make_current) al_put_current(layer.c_str(), ltype.c_str(), color);
    // The value is the list of these two lists: ads_retlist makes a list of the chain.
    rb_ptr result{string_list(layer, std::to_string(color), ltype)};
    // The colour goes out as text, so both lists hold three strings.
    rb_append(slot_of(result), string_list(clayer, cecolor, celtype));
    ads_retlist(result.get());
    return RTNORM;
}

int nrv_planx_al_restore() {
    ads_retvoid();
    const resbuf* args = ads_getargs();
    const resbuf* item[4] = {};
    const resbuf* rb = args;
    // A short chain fills the remaining items with null, so testing item[3] alone proves that all
    // four are there. Item 0 is the list's opening mark; the strings follow it.
    for (int i = 0; i < 4; ++i, rb = rb ? rb->rbnext : nullptr) item[i] = rb;
    if (!item[3]) return fail(-2025);
    if (item[0]->restype != RTLB || !is_string(item[1]) || !is_string(item[2]) || !is_string(item[3]))
        return fail(-2026);
    var_push_str("clayer", item[1]->resval.rstring);
    var_push_str("cecolor", item[2]->resval.rstring);
    var_push_str("celtype", item[3]->resval.rstring);
    ads_rett();
    return RTNORM;
}

int nrv_planx_al_current() {
    ads_retvoid();
    std::string dir;
    if (!support_dir("autolayr", dir)) {
        ads_retnil();
        return RTNORM;
    }
    const resbuf* args = ads_getargs();
    if (!args || !args->rbnext) return fail(-2025);
    const resbuf* listing = args->rbnext;
    // This comes before the menu is settled because a nil menu with a listing name means the
    // current menu.
    if (args->restype == RTNIL && listing->restype == RTNIL) {
        ads_printf("%s", "\nAutolayer/Menu map has been reset.");
        al_menu_map.reset();
        ads_retnil();
        return RTNORM;
    }
    std::string menu;
    if (is_string(args) && *args->resval.rstring) {
        menu = args->resval.rstring;
        upcase(menu);
    } else if (!menu_base_name(menu)) {
        ads_retnil();
        return RTNORM;
    }
    // A menu given without a listing string loses its tie.
    if (!is_string(listing)) {
        nlist_delete_str1(slot_of(al_menu_map), menu.c_str(), nullptr, nullptr, 0);
        ads_retnil();
        return RTNORM;
    }
    if (!*listing->resval.rstring) return fail(-2026);
    // Any directory in the argument is dropped: the listing must exist in the autolayr directory.
    // The map takes the name without extension, since al_listing_path adds LST itself.
    std::string name;
    path_base_name(listing->resval.rstring, name);
    fname_set_ext(name, "LST");
    const std::string path = path_join(dir, name);
    if (!fs::is_file(path)) {
        report_u_error(msg_code::file_read, path.c_str(), 0);
        ads_retnil();
        return RTNORM;
    }
    fname_strip_ext(name);
    al_menu_map_set(menu.c_str(), name.c_str());
    ads_rett();
    return RTNORM;
}
