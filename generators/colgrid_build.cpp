// What a column grid draws: per direction an anonymous block of one line (dashed, an extension at
// either end, plus the columns on lines along Y) inserted at each bay boundary; chained dimensions
// of the bays; labelled bubbles. All of it goes into one anonymous block, and that block's insert
// keeps the grid's settings.
#include "generators/colgrid_state.h"

#include "core/defdb.h"
#include "core/hostcmd.h"
#include "core/mem.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/al_props.h"
#include "drawing/anon_block.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"
#include "drawing/dwgstate.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"
#include "drawing/tbl.h"
#include "drawing/ucs.h"
#include "drawing/xform.h"
#include "drawing/xtag.h"

#include <cmath>
#include <numbers>
#include <strings.h>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;

// DIR_H lines run along Y and are set out along X by the horizontal bays; DIR_V lines run along X
// and are set out along Y by the vertical bays. The name tells the direction of the bays, not of
// the lines.
enum { DIR_H = 0, DIR_V = 1 };

// What one build works with.
struct build_ctx {
    colgrid_state& st;
    double s = 1.0;  // drawing scale
    double b = 0.25; // dash length
    // A resolved copy of the state's props. The list pointers below point into it, so it must not
    // be replaced while they are in use.
    nlist_ptr props;
    const nlist* bay_lines = nullptr;
    const nlist* columns = nullptr;
    const nlist* bubbles = nullptr;
    const nlist* bubble_text = nullptr;
    const nlist* dims = nullptr;
    ss_owner sources;  // what the grid block was copied from
};

double sum(const nlist* bays) {
    double t = 0.0;
    for (const nlist* n = bays; n; n = n->NEXT) t += n->REAL;
    return t;
}

// Without an entry the header keeps what its init function gave it.
void set_props(ent_header& h, const nlist* c) {
    if (!c) return;
    ent_set_text(h.layer, c->STR3 ? c->STR3 : "0");
    ent_set_text(h.ltype, c->STR4 ? c->STR4 : "BYLAYER");
    h.color = c->INT2;
}

// A point along the line direction of a direction's grid lines (+Y horizontal, +X vertical).
void along(int dir, double d, ads_point out) {
    out[0] = dir == DIR_H ? 0.0 : d;
    out[1] = dir == DIR_H ? d : 0.0;
    out[2] = 0.0;
}

// Layer 0, linetype BYBLOCK and color 0 make the line take its look from the insert that lines()
// makes, where the bay-line props are set.
int line(double from, double to, int dir) {
    ent_line rec;
    ent_init_line(rec);
    ent_set_text(rec.h.layer, "0");
    ent_set_text(rec.h.ltype, "BYBLOCK");
    rec.h.color = 0;
    along(dir, from, rec.start);
    along(dir, to, rec.end);
    return entmake_line(rec, ENT_MAKE, COORD_WCS);
}

// Called while the block definition of a DIR_H line is open, so these inserts become part of that
// line. The block is then inserted at each horizontal boundary: 2 vertical bays give 3 columns on
// a line, and 3 horizontal bays give 4 lines, 12 columns in all. Type rb6 draws none and still
// succeeds.
int columns(build_ctx& c) {
    colgrid_state& st = c.st;
    std::string name;
    double xs = 1, ys = 1;
    const double zs = st.sizes[CG_COL_HT].value;
    const int model = settings().draw_3d;
    if (st.column_type == "rb6") return 1;
    if (st.column_type == "rb3") {
        name = model ? "03zcol02" : "03pcol02";
        xs = ys = st.sizes[CG_COL_DIA].value;
    } else if (st.column_type == "rb4") {
        name = model ? "03zcol01" : "03pcol01";
        xs = st.sizes[CG_COL_WD].value;
        ys = st.sizes[CG_COL_LEN].value;
    } else {
        name = st.user_block;
        xs = ys = st.sizes[CG_COL_SCALE].value;
    }
    // A user's block must already be in the drawing; the other types go through blk_find.
    if (st.column_type == "rb5") {
        if (!tbl_exists("BLOCK", name.c_str())) {
            report_u_error(msg_code::entmake_failed, name.c_str(), 0);
            return 0;
        }
    } else if (!blk_find("03", name, nullptr, 1, 1)) {
        return 0;
    }
    ent_insert rec;
    ent_init_insert(rec);
    ent_set_text(rec.block, name.c_str());
    set_props(rec.h, c.columns);
    rec.xscale = xs;
    rec.yscale = ys;
    // A plan column of no height would be an insert no CAD program takes.
    rec.zscale = zs > 0.0 ? zs : 1.0;
    double y = 0.0;
    const nlist* n = st.vertical.bays.get();
    // The exit test stands after the insert, so there is one more column than bays: bays of 10 and
    // 20 give y = 0, 10 and 30.
    for (;;) {
        rec.point[0] = 0.0;
        rec.point[1] = y;
        rec.point[2] = 0.0;
        if (!entmake_insert(rec, ENT_MAKE, COORD_WCS)) return 0;
        if (!n) break;
        y += n->REAL;
        n = n->NEXT;
    }
    return 1;
}

// The grid lines of a direction: far end and bubble point out (UCS offsets from the corner).
int lines(build_ctx& c, int dir, double& far_end, ads_point bubble_at) {
    colgrid_state& st = c.st;
    double dli = 0.0, exe = 0.0;
    getvar_real("DIMDLI", &dli);
    getvar_real("DIMEXE", &exe);
    // With scale 48, DIMDLI 0.38 and DIMEXE 0.18 the short extension is 18.24 and the long one
    // 63.36. dims() puts its overall dimension at 3 * DIMDLI, so the long extension passes it by
    // DIMEXE. It lies on the side of the dimensions and bubbles: the far end for DIR_H, the near
    // end for DIR_V.
    const double near_len = c.s * dli, far_len = c.s * (3 * dli + exe);
    const double start_len = dir == DIR_H ? near_len : far_len;
    const double end_len = dir == DIR_H ? far_len : near_len;
    // A line is broken where the other direction's lines cross it, so its dashes follow the other
    // direction's bays while its copies are placed by its own.
    const nlist* along_bays = dir == DIR_H ? st.vertical.bays.get() : st.horizontal.bays.get();
    const nlist* placing = dir == DIR_H ? st.horizontal.bays.get() : st.vertical.bays.get();
    const double b = c.b;
    const ads_point origin = {0, 0, 0};
    open_block def;
    if (!def.open(origin)) return 0;
    double e = 0.0;
    if (along_bays) {
        double p = 0.0;
        for (const nlist* n = along_bays; n; n = n->NEXT) {
            // With b = 0.25 and a bay of 10 from p = 0, the short dash runs from -0.125 to 0.125
            // and the long one from 0.375 to 9.625, leaving gaps of b. The dash at the last
            // boundary is drawn after the loop.
            if (!line(p - b / 2, p + b / 2, dir) || !line(p + 1.5 * b, p + n->REAL - 1.5 * b, dir)) return 0;
            p += n->REAL;
        }
        if (!line(p - b / 2, p + b / 2, dir)) return 0;
        e = p;
    } else {
        // No lines cross this one, so it is a single stroke of the bay length.
        e = st.sizes[CG_BAY_LEN].value;
        if (!line(0.0, e, dir)) return 0;
    }
    if (!line(-1.5 * b, -start_len, dir) || !line(e + 1.5 * b, e + end_len, dir)) return 0;
    far_end = e;
    if (dir == DIR_H) along(dir, e + end_len, bubble_at);
    else along(dir, -start_len, bubble_at);
    // Columns need both directions, and they go into the DIR_H block alone; adding them to the
    // other as well would draw each one twice.
    if (dir == DIR_H && st.horizontal.bays && st.vertical.bays && !columns(c)) return 0;
    std::string name;
    if (!def.close(name)) return 0;

    ent_insert rec;
    ent_init_insert(rec);
    ent_set_text(rec.block, name.c_str());
    set_props(rec.h, c.bay_lines);
    // Turns the block, drawn along plain X and Y, to the current UCS.
    rec.rotation = ucs_angle_to_wcs(0.0);
    ads_point at;
    ads_point_set(st.corner, at);
    const nlist* n = placing;
    for (;;) {
        ads_point_set(at, rec.point);
        if (!entmake_insert(rec, ENT_MAKE, COORD_UCS)) return 0;
        if (!n) break;
        at[dir == DIR_H ? 0 : 1] += n->REAL;
        n = n->NEXT;
    }
    return 1;
}

// Draws the chained dimensions, then one over the whole length. The points are UCS points, as the
// command expects.
int dims(build_ctx& c, int dir, double far_end) {
    colgrid_state& st = c.st;
    const nlist* bays = dir == DIR_H ? st.horizontal.bays.get() : st.vertical.bays.get();
    double dli = 0.0;
    getvar_real("DIMDLI", &dli);
    // DIMASO 1 makes each dimension a single DIMENSION entity, which block() looks for by type.
    // DIMSE1 and DIMSE2 suppress the extension lines, whose place the grid lines take.
    for (const char* v : {"DIMASO", "DIMSE1", "DIMSE2"}) var_push_int(v, 1);
    // OSMODE 0 keeps running object snaps from pulling the given points onto nearby geometry, and
    // LIMCHECK 0 lets points fall outside the drawing limits.
    for (const char* v : {"DIMTIH", "DIMTOH", "OSMODE", "LIMCHECK", "BLIPMODE"}) var_push_int(v, 0);
    const int k = dir == DIR_H ? 0 : 1;  // the dimension direction's axis
    const double off = dir == DIR_H ? 1.0 : -1.0;
    const int o = 1 - k;                  // the offset's axis
    ads_point p;
    ads_point_set(st.corner, p);
    // DIR_H dimensions stand beyond the far end of the lines, DIR_V ones to the left of the
    // corner; off gives the sign.
    if (dir == DIR_H) p[1] += far_end;
    const char* option = dir == DIR_H ? "_Horizontal" : "_Vertical";
    auto dim = [&](const ads_point a, const ads_point b2, double offset) {
        ads_point at;
        ads_point_set(a, at);
        at[o] += off * offset;
        rb_owner request(ads_buildlist(RTSTR, "_.DIM1", RTSTR, option, RT3DPOINT, a, RT3DPOINT, b2, RT3DPOINT, at,
                                       RTSTR, "", 0));
        return host_cmd(request.get()) == RTNORM;
    };
    int ok = 1;
    ads_point q;
    ads_point_set(p, q);
    // A failed dimension ends the loop but not the function, so the variables pushed above are
    // still popped, in reverse order.
    for (const nlist* n = bays; n && ok; n = n->NEXT) {
        ads_point q2;
        ads_point_set(q, q2);
        q2[k] += n->REAL;
        ok = dim(q, q2, 2 * c.s * dli);
        ads_point_set(q2, q);
    }
    if (ok) {
        ads_point end;
        ads_point_set(p, end);
        end[k] += sum(bays);
        ok = dim(p, end, 3 * c.s * dli);
    }
    for (const char* v : {"BLIPMODE", "LIMCHECK", "OSMODE", "DIMTOH", "DIMTIH", "DIMSE2", "DIMSE1", "DIMASO"})
        var_pop(v);
    if (!ok) report_u_error(msg_code::command_failed, "_.DIM1", 0);
    return ok;
}

int bubbles(build_ctx& c, int dir, const ads_point bubble_at) {
    colgrid_state& st = c.st;
    colgrid_bays& d = dir == DIR_H ? st.horizontal : st.vertical;
    std::string name;
    if (!blk_define_from_file(d.bubble_path.c_str(), name, 1)) return 0;
    double size = 1.0;
    defdb_real(1013, &size, 1);
    int flag = 0;
    att_style(3003, &flag);
    ent_insert rec;
    ent_init_insert(rec);
    ent_set_text(rec.block, name.c_str());
    // The preset size is a plotted one; the drawing scale brings it to drawing units.
    rec.xscale = rec.yscale = rec.zscale = c.s * size;
    // DIR_V bubbles sit at the left end of their lines. A turn of 270 degrees carries the block's
    // left side to the top, where DIR_H lines end.
    rec.rotation = ucs_angle_to_wcs(dir == DIR_H ? 1.5 * pi : 0.0);
    set_props(rec.h, c.bubbles);
    ads_point p = {st.corner[0] + bubble_at[0], st.corner[1] + bubble_at[1], st.corner[2] + bubble_at[2]};
    // One label for each boundary: 3 bays take 4 labels.
    const std::vector<std::string> labels = colgrid_label_sequence(d.labels, nlist_count(d.bays.get()) + 1);
    const nlist* n = d.bays.get();
    for (const std::string& label : labels) {
        ads_point_set(p, rec.point);
        const nlist_ptr prefill{nlist_new("TEXT", label.c_str(), nullptr, 0, -1, 0.0, nullptr, nullptr)};
        const int ok = blk_insert(nullptr, rec, flag, prefill.get(), nullptr, nullptr);
        // Only 1 counts as success; another nonzero result fails too.
        if (ok != 1) return 0;
        if (!n) break;
        p[dir == DIR_H ? 0 : 1] += n->REAL;
        n = n->NEXT;
    }
    return 1;
}

// These follow their INSERT or polyline in the database and go with it, so they are neither
// selected nor deleted by themselves.
bool sub_entity(const char* type) {
    return strcasecmp(type, "ATTRIB") == 0 || strcasecmp(type, "SEQEND") == 0 || strcasecmp(type, "VERTEX") == 0;
}

// Changes the first item with this code and does nothing when there is none. The old string is
// freed before text is copied, so text must not be that same string.
void set_group(resbuf* list, int code, const char* text) {
    for (resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == code) {
            std::free(rb->resval.rstring);
            rb->resval.rstring = safe_strdup(text);
            return;
        }
}

// An entity colored BYLAYER carries no group 62, so one is added right after the layer. The search
// ends at the first 62; a list with neither group is left alone.
void set_color(resbuf* list, int color) {
    resbuf* layer = nullptr;
    for (resbuf* rb = list; rb; rb = rb->rbnext) {
        if (rb->restype == 62) {
            rb->resval.rint = static_cast<short>(color);
            return;
        }
        if (rb->restype == 8) layer = rb;
    }
    if (!layer) return;
    resbuf* c = safe_newrb(62);
    c->resval.rint = static_cast<short>(color);
    c->rbnext = layer->rbnext;
    layer->rbnext = c;
}

// Group 6 is likewise absent for a BYLAYER entity and is then added after the layer.
void set_linetype(resbuf* list, const char* ltype) {
    for (resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == 6) {
            set_group(list, 6, ltype);
            return;
        }
    for (resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == 8) {
            resbuf* t = safe_newrb(6);
            t->resval.rstring = safe_strdup(ltype);
            t->rbnext = rb->rbnext;
            rb->rbnext = t;
            return;
        }
}

void restyle(resbuf* list, const nlist* c) {
    if (!c) return;
    set_group(list, 8, c->STR3 ? c->STR3 : "0");
    set_linetype(list, c->STR4 ? c->STR4 : "BYLAYER");
    set_color(list, c->INT2);
}

// The entities after the marker gathered into one anonymous block; name out.
int block(build_ctx& c, const ads_name marker, std::string& name) {
    colgrid_state& st = c.st;
    int world = 1;
    getvar_int("WORLDUCS", &world);
    ads_point base;
    ads_point_set(st.corner, base);
    // In a turned or shifted UCS the entities are first moved to the world origin, and the base
    // point is then 0,0,0. In the world UCS they stay put and the corner is the base.
    if (!world) {
        ads_printf("%s", "\nTransforming to WCS origin for block creation ... ");
        ss_owner moved;
        if (!ss_new(moved.ss)) return 0;
        ads_name e, next;
        ads_name_set(marker, e);
        while (ads_entnext(e, next) == RTNORM) {
            char type[32] = "";
            ent_get_type(next, type, sizeof type);
            // Only these two types are needed: lines() and bubbles() leave inserts, dims() leaves
            // dimensions, and attributes move with their insert.
            if (strcasecmp(type, "DIMENSION") == 0 || strcasecmp(type, "INSERT") == 0) ads_ssadd(next, moved.ss, moved.ss);
            ads_name_set(next, e);
        }
        if (!ss_xform_to_wcs_origin(st.corner, moved.ss)) return 0;
        base[0] = base[1] = base[2] = 0.0;
    } else {
        pt_ucs_to_wcs(st.corner, base);
    }
    std::string style;
    getvar_str("TEXTSTYLE", style);
    if (!ss_new(c.sources.ss)) return 0;
    open_block def;
    if (!def.open(base)) return 0;
    ads_printf("%s", "\nBlocking Column Grid entities ... ");
    // The marker is not copied, since the walk starts after it, but it has to be erased with the
    // rest.
    ads_ssadd(marker, c.sources.ss, c.sources.ss);
    ads_name e, next;
    ads_name_set(marker, e);
    while (ads_entnext(e, next) == RTNORM) {
        ads_name_set(next, e);
        resbuf* list = nullptr;
        if (!ent_get_list(e, "*", &list)) return 0;
        rb_owner own(list);
        char type[32] = "";
        ent_get_type(e, type, sizeof type);
        if (strcasecmp(type, "ATTRIB") == 0) {
            // Levels the label text, which would otherwise keep the turn of a DIR_H bubble.
            for (resbuf* rb = list; rb; rb = rb->rbnext)
                if (rb->restype == 50) rb->resval.rreal = 0.0;
            set_group(list, 7, style.c_str());
            restyle(list, c.bubble_text);
        } else if (strcasecmp(type, "DIMENSION") == 0) {
            restyle(list, c.dims);
        }
        if (!sub_entity(type)) ads_ssadd(e, c.sources.ss, c.sources.ss);
        if (!entmake_list(list)) return 0;
    }
    return def.close(name);
}

// The entities the grid block was copied from taken away.
int erase_sources(build_ctx& c) {
    // Popped again before the result is looked at, so a failed command leaves the variable
    // restored too.
    var_push_int("HIGHLIGHT", 0);
    rb_owner request(ads_buildlist(RTSTR, "_.ERASE", RTPICKS, c.sources.ss, RTSTR, "", 0));
    const int rc = host_cmd(request.get());
    var_pop("HIGHLIGHT");
    if (rc != RTNORM) {
        report_u_error(msg_code::command_failed, "_.ERASE", 0);
        return 0;
    }
    return 1;
}

// Everything made after the marker, and the marker, taken away again.
void discard_after(const ads_name marker) {
    // ads_name is an array, which a vector cannot hold directly.
    struct made {
        ads_name n;
    };
    std::vector<made> list;
    ads_name e, next;
    ads_name_set(marker, e);
    while (ads_entnext(e, next) == RTNORM) {
        ads_name_set(next, e);
        char type[32] = "";
        ent_get_type(e, type, sizeof type);
        if (sub_entity(type)) continue;
        made m;
        ads_name_set(e, m.n);
        list.push_back(m);
    }
    // Deleting starts only after the walk has ended, because ads_entnext steps on from the entity
    // last visited. The marker, where the walk began, goes last.
    for (made& m : list) ads_entdel(m.n);
    ads_entdel(marker);
}

// The other applications' extended data of the old insert, appended to chain.
void append_other_apps(resbuf** chain, const ads_name old) {
    rb_ptr all;
    if (!xdata_get(old, "*", slot_of(all))) return;
    resbuf* kept = nullptr;
    resbuf** tail = &kept;
    resbuf* rb = all.release();
    bool keep = false;
    while (rb) {
        resbuf* next = rb->rbnext;
        if (rb->restype == 1001) keep = !(rb->resval.rstring && strcasecmp(rb->resval.rstring, "_NRV_PLANX") == 0);
        // Cut loose first, so that dropping this item does not release the rest of the chain.
        rb->rbnext = nullptr;
        if (keep) {
            *tail = rb;
            tail = &rb->rbnext;
        } else {
            const rb_ptr dropped{rb};
        }
        rb = next;
    }
    resbuf** end = chain;
    while (*end) end = &(*end)->rbnext;
    *end = kept;
}

// The grid's insert of the new block: a new one, or the edited grid's record reused. The new
// insert is made before the old one goes, so a failure keeps the old grid.
int grid_insert(build_ctx& c, const std::string& name) {
    colgrid_state& st = c.st;
    insert_rec owned;
    ent_insert& rec = owned.r;
    int found = 0;
    // Reuse needs an old insert that still exists, can be read and carries the grid's data;
    // otherwise the grid is made as a new one.
    const bool reuse = !ads_name_nil(st.editing) && ent_exists(st.editing) &&
                       ent_read_insert(st.editing, rec, COORD_UCS, "_NRV_PLANX", &found) && found;
    if (reuse) {
        colgrid_to_xdata(&rec.xdata, st, 0);
        append_other_apps(&rec.xdata, st.editing);
    } else {
        // Clears what a read that did not qualify may have left, before the record is initialized.
        owned.set_xdata(nullptr);
        ent_init_insert(rec);
        const nlist* a = props_resolve_id(c.props.get(), CG_ASSEMBLY);
        if (a) {
            set_props(rec.h, a);
            ent_set_text(rec.h.material, a->STR5 ? a->STR5 : "");
        }
        rec.rotation = ucs_angle_to_wcs(0.0);
        colgrid_to_xdata(&rec.xdata, st, 1);
    }
    ent_set_text(rec.block, name.c_str());
    ads_point_set(st.corner, rec.point);
    rec.attribs_follow = 0;
    // A reused record still carries the old insert's handle and entity name; cleared, it describes
    // a new entity.
    rec.h.handle[0] = '\0';
    ads_name_clear(rec.h.ename);
    const int ok = entmake_insert(rec, ENT_MAKE, COORD_UCS);
    if (!ok) return 0;
    if (reuse) ads_entdel(st.editing);
    return 1;
}

}  // namespace

// Returns 1 when the grid stands and its sources are erased. Up to the new insert, a failure takes
// away all that was drawn; the pieces are made loose in the drawing first and gathered by block()
// afterwards.
int colgrid_build(colgrid_state& st) {
    build_ctx c{st};
    dwg_scale(&c.s);
    double lt = 1.0;
    getvar_real("LTSCALE", &lt);
    // Dash lengths follow the linetype scale: LTSCALE 48 gives b = 12.
    c.b = lt * 0.25;
    var_push_real("ELEVATION", st.corner[2]);
    var_push_real("CELTSCALE", 1.0);
    // Resolving works on a copy, so the entries in st.props stay as the user set them. The
    // pointers are looked up after it.
    c.props.reset(nlist_copy(st.props.get()));
    props_resolve_all(c.props.get());
    c.bay_lines = nlist_find_real(c.props.get(), CG_BAY_LINES);
    c.columns = nlist_find_real(c.props.get(), CG_COLUMNS);
    c.bubbles = nlist_find_real(c.props.get(), CG_BUBBLES);
    c.bubble_text = nlist_find_real(c.props.get(), CG_BUBBLE_TEXT);
    c.dims = nlist_find_real(c.props.get(), CG_DIMS);
    auto pop = [] {
        var_pop("CELTSCALE");
        var_pop("ELEVATION");
    };
    // A throwaway point marks where the build starts. What is drawn later follows it in the
    // database, so block() and discard_after() find it with ads_entnext.
    ads_name marker;
    ent_point mark;
    ent_init_point(mark);
    if (!entmake_point(mark, ENT_MAKE, COORD_WCS) || ads_entlast(marker) != RTNORM) {
        pop();
        return 0;
    }
    auto fail = [&] {
        discard_after(marker);
        pop();
        return 0;
    };
    for (int dir : {DIR_H, DIR_V}) {
        colgrid_bays& d = dir == DIR_H ? st.horizontal : st.vertical;
        // A direction without bays draws nothing. In the others lines() must come first, as dims()
        // needs its far end and bubbles() its bubble point.
        if (!d.bays) continue;
        double far_end = 0.0;
        ads_point at = {0, 0, 0};
        if (!lines(c, dir, far_end, at)) return fail();
        if (d.dimension && !dims(c, dir, far_end)) return fail();
        if (d.bubbles && !bubbles(c, dir, at)) return fail();
    }
    std::string name;
    // Past this step discard_after() must not run: the new insert also follows the marker and
    // would be deleted with the rest. The clean-up below therefore works from the collected set.
    if (!block(c, marker, name) || !grid_insert(c, name)) return fail();
    // The old grid is gone only now that the new one stands.
    const int ok = erase_sources(c);
    pop();
    return ok;
}
