/*
 * Gathers the field values that a report can show for a drawing object. field_entity_kind comes
 * first: it follows tags, walls and opening markers to the object that carries the values, and
 * leaves that object's data in a field_object for the readers. The main readers are templates over
 * a sink, so the same logic fills either an nlist or field_value_groups, sorted into source groups
 * such as PLANX, ACAD and ATTRIB. field_values_key packs the data behind those values into a
 * comparable key, so it has to keep step with the readers. Helpers at the end match report fields
 * to groups and names, and reshape text.
 */
#include "records/rep_fields.h"

#include "core/names.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/ade.h"
#include "drawing/color.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <set>
#include <unordered_set>

using planx::settings;

namespace {

// The two applications whose extended data is read. Walls, tags and openings have their section
// under the first; baselines and opening markers have theirs under the second, so a kind is only
// found by asking for the right one.
constexpr const char* planx_app = "_NRV_PLANX";
constexpr const char* baseline_app = "_NRV_PLANX_BASELINE";
// These codes are looked up in data already stored on drawing objects, so changing a number here
// makes the readers miss what existing objects hold.
constexpr int tag_kind = 12000;
constexpr int tag_style = 10001;
constexpr int tag_wall_baseline = 13000;
constexpr int tag_start_height = 13003;
constexpr int tag_end_height = 13004;
constexpr int tag_wall_layer = 13007;
constexpr int tag_tagged_object = 10025;
constexpr int tag_object_tags = 10026;
constexpr int tag_islands = 10027;
constexpr int tag_marker_opening = 18807;
constexpr int tag_width = 18801;
constexpr int tag_height = 18802;

// Tags followed to reach an object at most this deep; a longer chain leads round in a circle.
constexpr int max_tag_links = 64;

// As "%.15g" writes it (to_chars is that conversion, without the format machinery).
std::string real_text(double v) {
    // Fifteen digits hide binary rounding: 0.1 + 0.2 comes out as 0.3. The longest text of this
    // form has a sign, 15 digits, a point and an exponent such as e-308, well under 40 bytes,
    // which is why the error code is not looked at.
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr;
    return std::string(buf, end);
}

// The text goes through "%s" so that a percent sign in it is printed and not taken as a format.
void say(const char* text) { ads_printf("%s", text); }

// Finds the first group with the code among the entity's own groups. The search ends at -3, where
// extended data begins, and gives null for an empty list.
const resbuf* group_of(const resbuf* list, int code) {
    for (; list && list->restype != -3; list = list->rbnext)
        if (list->restype == code) return list;
    return nullptr;
}

// A missing group and a null string both read as empty; a caller that must tell them apart asks
// group_of first, as acad_values does for the linetype.
std::string text_of(const resbuf* list, int code) {
    const resbuf* rb = group_of(list, code);
    return rb && rb->resval.rstring ? rb->resval.rstring : "";
}

// Like text_of but without a copy: the view points into the list and lasts only until the list is
// released.
std::string_view view_of(const resbuf* list, int code) {
    const resbuf* rb = group_of(list, code);
    return rb && rb->resval.rstring ? rb->resval.rstring : "";
}

// Reads the short integer member, so it suits only codes whose value is held there, such as 62, 66
// and 70.
int int_of(const resbuf* list, int code, int def) {
    const resbuf* rb = group_of(list, code);
    return rb ? rb->resval.rint : def;
}

// Leaves out untouched when the group is missing, so a caller can put a default there first;
// acad_values does this with the normal.
bool point_of(const resbuf* list, int code, ads_point out) {
    const resbuf* rb = group_of(list, code);
    if (!rb) return false;
    ads_point_set(rb->resval.rpoint, out);
    return true;
}

// The section's kind (tag 12000), empty without one.
std::string kind_of(resbuf* section) {
    std::string k;
    if (section) xtag_get_string(section, tag_kind, k, 0);
    return k;
}

// The entity named by the handle under the tag, when it still exists.
bool follow(resbuf* section, int tag, ads_name out) {
    std::string handle;
    if (!section) return false;
    // The link may be stored as a handle or as a plain string, so the second form is tried when
    // the first is not there.
    if (!xtag_get_handle(section, tag, handle, 0) && !xtag_get_string(section, tag, handle, 0)) return false;
    return handle_exists(handle.c_str(), out) != 0;
}

// Replaces what object held with the entity's groups and the extended data of all applications. On
// failure object is left empty. On success xdata is still null if the entity has no extended data.
bool read_object(const ads_name e, field_object& object) {
    object.release();
    // The request is a single node on the stack, used only for the call, so it is not released;
    // "*" asks for every application.
    resbuf app{nullptr, RTSTR, {}};
    app.resval.rstring = const_cast<char*>("*");
    resbuf* list = ads_entgetx(e, &app);
    if (!list) return false;
    // From here on object owns the list; xdata is only a pointer into it and must not be released
    // by itself.
    object.data = list;
    ads_name_set(e, object.ename);
    for (resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == -3) {
            object.xdata = rb->rbnext;
            break;
        }
    return true;
}

// The area and perimeter the host's AREA gives for the entity; 0 after reporting a refusal.
bool area_of(const ads_name e, double* area, double* perimeter) {
    if (ads_command(RTSTR, "_.AREA", RTSTR, "_Entity", RTENAME, e, RTNONE) != RTNORM) {
        report_u_error(msg_code::command_failed, "_.AREA", 0);
        return false;
    }
    // The results are copied out at once because the next AREA command overwrites both variables,
    // and acad_values measures islands right after the outline.
    resbuf a{}, p{};
    if (ads_getvar("AREA", &a) != RTNORM || ads_getvar("PERIMETER", &p) != RTNORM) return false;
    *area = a.resval.rreal;
    *perimeter = p.resval.rreal;
    return true;
}

// The handles of the brace group (or the one handle) under the tag.
std::vector<std::string> handles_under(resbuf* section, int tag) {
    std::vector<std::string> out;
    resbuf* at = section ? xtag_find(section, tag, nullptr) : nullptr;
    if (!at || !at->rbnext) return out;
    resbuf* cur = at->rbnext;
    // Without an opening brace the tag holds a single value, which counts only if it is a handle
    // (code 1005).
    if (!xcur_is_open(cur)) {
        if (cur->restype == 1005 && cur->resval.rstring) out.emplace_back(cur->resval.rstring);
        return out;
    }
    // Starts behind the opening brace and ends at the closing one or at the end of the list;
    // members that are not handles are passed over.
    for (cur = cur->rbnext; cur && !xcur_is_close(cur); cur = cur->rbnext)
        if (cur->restype == 1005 && cur->resval.rstring) out.emplace_back(cur->resval.rstring);
    return out;
}

void spy(const char* text) {
    if (settings().spy) say(text);
}

}  // namespace

// Ties each field name to its bit in the mask that acad_values takes. A new entry needs its own
// bit, a branch in acad_values, and the array size raised here.
const acad_field_name acad_field_names[12] = {
    {"_layer", ACAD_LAYER},         {"_color", ACAD_COLOR},         {"_color_bl", ACAD_COLOR_BL},
    {"_color_blc", ACAD_COLOR_BLC}, {"_linetype", ACAD_LINETYPE},   {"_linetype_bl", ACAD_LINETYPE_BL},
    {"_etype", ACAD_ETYPE},         {"_thickness", ACAD_THICKNESS}, {"_handle", ACAD_HANDLE},
    {"_area", ACAD_AREA},           {"_perimeter", ACAD_PERIMETER}, {"_blockname", ACAD_BLOCKNAME},
};

// The name is compared without regard to case. Zero means it is not one of the host's fields,
// which field_names_of_block uses to choose a source.
int acad_field_bit(const std::string& name) {
    for (const acad_field_name& f : acad_field_names)
        if (name_icmp(name, f.name) == 0) return f.bit;
    return 0;
}

field_object::~field_object() { release(); }

// Both pointers are cleared, so a second call, or the destructor after it, does nothing.
void field_object::release() {
    if (data) ads_relrb(data);
    data = xdata = nullptr;
}

resbuf* field_object::section(const char* app) const { return xdata ? xdata_find_app(xdata, app) : nullptr; }

// Finds the object that values are read from and its kind. On success ename names that object,
// which may differ from the one passed in, and object holds its data. The result is 0 when an
// entity cannot be read or a link is broken. An object without a known kind still gives 1 with
// kind empty, and is reported by its entity type.
int field_entity_kind(ads_name ename, field_object& object, std::string& kind, int announce) {
    kind.clear();
    // Holds the tags already passed. With tag A on tag B and B on A, the first pass stores A and
    // moves to B; the second stores B, finds A in the set and gives up.
    std::set<std::pair<long, long>> visited;
    for (int links = 0;; ++links) {
        if (!read_object(ename, object)) return 0;
        if (!object.xdata) return 1;
        resbuf* own = object.section(planx_app);
        const std::string k = kind_of(own);
        if (!k.empty()) {
            // A wall's values are kept on its baseline, so the wall is swapped for that entity,
            // and the kind becomes BASELINE, which the readers test for.
            if (k == "WALL") {
                ads_name baseline;
                if (!follow(own, tag_wall_baseline, baseline)) {
                    spy("\nSPY: stale handle (baseline link).");
                    object.release();
                    return 0;
                }
                // Read into a second object, so the wall's data is still there while the baseline
                // is being checked.
                field_object base;
                if (!read_object(baseline, base) || kind_of(base.section(baseline_app)) != "BASELINE") {
                    object.release();
                    return 0;
                }
                // The wall's list is freed first, so the swap leaves base with null pointers and
                // its destructor frees nothing. The baseline's list now belongs to object.
                object.release();
                std::swap(object.data, base.data);
                std::swap(object.xdata, base.xdata);
                ads_name_set(baseline, object.ename);
                ads_name_set(baseline, ename);
                kind = "BASELINE";
                return 1;
            }
            if (k == "TAG") {
                ads_name tagged;
                if (!follow(own, tag_tagged_object, tagged)) {
                    spy("\nSPY: stale handle (tag link).");
                    object.release();
                    return 0;
                }
                // A tag that leads back to itself, directly or through other tags, stands for
                // no object.
                visited.insert({ename[0], ename[1]});
                if (links >= max_tag_links || visited.count({tagged[0], tagged[1]})) {
                    spy("\nSPY: tag link leads round in a circle.");
                    object.release();
                    return 0;
                }
                ads_name_set(tagged, ename);
                if (announce || settings().spy) say("\nTag selected, referencing tagged object ...");
                // The next pass reads the tagged object into object, which releases the tag's
                // data; it may itself be a tag, a wall or a marker.
                continue;
            }
            kind = k;
            return 1;
        }
        const std::string b = kind_of(object.section(baseline_app));
        // These kinds mark the place of an opening on its baseline. The values sit on the opening
        // itself, so the link is followed one step and the kind is read again from there.
        if (b == "S_WINDOW" || b == "S_DOOR" || b == "S_CUSTOM_OPENING") {
            ads_name opening;
            // follow has to run first: it reads from the marker's data, which read_object
            // releases.
            if (!follow(object.section(baseline_app), tag_marker_opening, opening) || !read_object(opening, object)) {
                object.release();
                return 0;
            }
            ads_name_set(opening, ename);
            kind = kind_of(object.section(planx_app));
            return 1;
        }
        kind = b;
        return 1;
    }
}

// Gives the group for the source, made at the front of the list when it is not there yet. *groups
// may therefore change and must not be held across the call.
nlist* field_group(nlist** groups, const char* source) {
    if (nlist* g = nlist_find_str(*groups, source, 1)) return g;
    nlist* g = nlist_new(source, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
    nlist_insert(groups, g, NLIST_FIRST);
    return g;
}

// New values go in front, so a group lists them in the reverse of the order they were added.
void field_value_add(nlist* group, const char* name, const std::string& value) {
    nlist_insert(&group->NESTED, nlist_new(name, value.c_str(), nullptr, 0, 0, 0.0, nullptr, nullptr), NLIST_FIRST);
}

// A name that differs only in case from one already held is not added again. The length bit must
// be set along with the name, or has would turn it away.
void field_name_set::add(std::string_view name) {
    if (has(name)) return;
    names_.emplace_back(name);
    lengths_ |= length_bit(name.size());
}

bool field_name_set::has(std::string_view name) const {
    // Most names asked about are of a length no name here has.
    if (!(lengths_ & length_bit(name.size()))) return false;
    // Equal length is tested first, then an exact match, so the slower comparison without case
    // runs only for names that could still match.
    for (const std::string& n : names_)
        if (n.size() == name.size() && (n == name || name_icmp(n, name) == 0)) return true;
    return false;
}

namespace {

// Where the readers below put what they find: a name list, or typed groups. A value given to
// add must outlive the groups (a literal, the object's data, the descriptions) or come from keep.
struct nlist_sink {
    nlist** groups;
    // A deque does not move its elements when it grows at the end, so views given out by keep stay
    // good. In a vector, short strings would move along with their characters.
    std::deque<std::string> store;

    nlist* group(const char* source) { return field_group(groups, source); }
    std::string_view keep(std::string text) { return store.emplace_back(std::move(text)); }
    std::string_view number(double v) { return keep(real_text(v)); }
    void add(nlist* g, std::string_view name, std::string_view value) {
        field_value_add(g, std::string(name).c_str(), std::string(value));
    }
};

// Fills field_value_groups with views in place of copies. Texts built on the way are stored in the
// groups themselves, so they outlast this sink.
struct typed_sink {
    field_value_groups& groups;

    field_value_groups::group* group(const char* source) { return &groups.front_group(source); }
    std::string_view keep(std::string text) { return groups.keep(std::move(text)); }
    std::string_view number(double v) {
        // A number met before reuses its stored text, which saves the conversion and a second
        // copy.
        if (const std::string_view* known = groups.number_known(v)) return *known;
        return groups.number_keep(v, real_text(v));
    }
    void add(field_value_groups::group* g, std::string_view name, std::string_view value) { g->add_front(name, value); }
};

// Adds the application's own values for the object under PLANX. The first branch that fits the
// kind decides everything. wanted limits which names are added; null lets all of them through.
// descriptions may hold a list per kind, in which a style name leads to its description.
template <class Sink>
void object_values(const field_object& object, const std::string& kind, Sink& sink, const nlist* descriptions,
                   const field_name_set* wanted) {
    // The group is made before any value is looked at, so it is there even when wanted lets
    // nothing in.
    auto g = sink.group("PLANX");
    auto want = [&](std::string_view name) { return !wanted || wanted->has(name); };
    auto add = [&](std::string_view name, std::string_view value) {
        if (want(name)) sink.add(g, name, value);
    };
    // Looks up the group for the kind, then the style inside it. False means no entry, and no
    // description field is added; an entry without text gives an empty description.
    auto description = [&](const char* of, const std::string& style, std::string_view& out) {
        const nlist* group = nlist_find_str(const_cast<nlist*>(descriptions), of, 1);
        const nlist* d = group ? nlist_find_str(group->NESTED, style.c_str(), 1) : nullptr;
        if (!d) return false;
        out = d->STR2 ? d->STR2 : "";
        return true;
    };
    // A number is written only for the names asked for.
    auto add_real = [&](std::string_view name, double v) {
        if (want(name)) sink.add(g, name, sink.number(v));
    };
    if (kind == "BASELINE") {
        add("_objtype", "WALL");
        resbuf* base = object.section(baseline_app);
        std::string style;
        std::string_view desc;
        if (xtag_get_string(base, tag_style, style, 1)) {
            // The style is entered under a general and a specific name, so a report can ask for
            // _style across walls, doors and windows or for _wall_style alone. Both share the one
            // kept copy.
            const std::string_view kept = sink.keep(style);
            add("_style", kept);
            add("_wall_style", kept);
            if (description("WALL", style, desc)) {
                add("_description", desc);
                add("_wall_description", desc);
            }
        }
        double h = 0.0;
        if (xtag_get_real(base, tag_start_height, &h, 1)) add_real("_wall_st_height", h);
        if (xtag_get_real(base, tag_end_height, &h, 1)) add_real("_wall_end_height", h);
        ads_point a, b;
        // The length is the straight distance between the baseline's two end points: (0,0,0) and
        // (3,4,0) give 5. field_values_key includes these points for this reason.
        if (point_of(object.data, 10, a) && point_of(object.data, 11, b)) add_real("_wall_length", ads_distance(a, b));
        return;
    }
    struct opening_names {
        std::string_view kind, objtype, style, desc, height, width;  // style empty: none
    };
    static constexpr opening_names openings[] = {
        {"WINDOW", "WINDOW", "_win_style", "_win_description", "_win_height", "_win_width"},
        {"DOOR", "DOOR", "_door_style", "_door_description", "_door_height", "_door_width"},
        {"CUSTOM_OPENING", "CUSTOM OPENING", {}, {}, "_cust_height", "_cust_width"},
    };
    for (const opening_names& o : openings) {
        if (kind != o.kind) continue;
        add("_objtype", o.objtype);
        resbuf* own = object.section(planx_app);
        std::string style;
        std::string_view desc;
        // Custom openings have no style names in the table, so they get only type, height and
        // width.
        if (!o.style.empty() && xtag_get_string(own, tag_style, style, 1)) {
            const std::string_view kept = sink.keep(style);
            add("_style", kept);
            add(o.style, kept);
            if (description(o.kind.data(), style, desc)) {  // the literals end in a NUL
                add("_description", desc);
                add(o.desc, desc);
            }
        }
        double v = 0.0;
        if (xtag_get_real(own, tag_height, &v, 1)) {
            add_real("_height", v);
            add_real(o.height, v);
        }
        if (xtag_get_real(own, tag_width, &v, 1)) {
            add_real("_width", v);
            add_real(o.width, v);
        }
        return;
    }
    static const std::pair<const char*, const char*> named[] = {
        {"STAIR", "STAIRWAY"},           {"ROOF", "ROOF"},
        {"COLUMN_GRID", "COLUMN GRID"},  {"PARKING_STALL", "PARKING STALL"},
        {"AREABND", "AREA BOUNDARY"},
    };
    for (const auto& [k, text] : named)
        if (kind == k) {
            add("_objtype", text);
            return;
        }
    // Plain entities and these block kinds show the entity type from group 0, such as INSERT. Any
    // other kind not handled above is shown under its own name.
    if (kind.empty() || kind == "SWAP_BLK" || kind == "STEEL_BLK" || kind == "NAV_BLK")
        add("_objtype", view_of(object.data, 0));
    else
        add("_objtype", sink.keep(kind));
}

field_layer_info layer_info(const std::string& layer) {
    field_layer_info info;
    if (const rb_ptr entry{ads_tblsearch("LAYER", layer.c_str(), 0)}; entry) {
        info.found = true;
        // The host stores the color of a layer that is off as a negative number, so the sign is
        // dropped. Color 7 stands in when the group is missing.
        info.color = std::abs(int_of(entry.get(), 62, 7));
        info.ltype = text_of(entry.get(), 6);
    }
    return info;
}

// Adds the host's own properties under ACAD, each only if its bit is in mask. Properties set to
// BYLAYER are resolved through the layer's table entry, taken from layers when the caller passes a
// cache.
template <class Sink>
void acad_values(const field_object& object, const std::string& kind, Sink& sink, int mask,
                 field_layer_cache* layers) {
    auto g = sink.group("ACAD");
    std::string layer = text_of(object.data, 8);
    if (kind == "BASELINE") {
        // A baseline stands for its wall, so the wall's layer stored with it replaces the layer
        // the baseline is drawn on; without one the entity's layer stays.
        std::string wall_layer;
        if (xtag_get_string(object.section(baseline_app), tag_wall_layer, wall_layer, 0)) layer = wall_layer;
    }
    field_layer_info looked;
    const field_layer_info* entry = &looked;
    if (layers) {
        // Each layer is read from the table once per cache, so a later change to a layer is not
        // seen through an old cache. entry points into the cache, and nothing is inserted after
        // this.
        auto it = layers->find(layer);
        if (it == layers->end()) it = layers->emplace(layer, layer_info(layer)).first;
        entry = &it->second;
    } else {
        looked = layer_info(layer);
    }
    const bool layer_found = entry->found;
    const int layer_color = entry->color;
    const std::string& layer_ltype = entry->ltype;
    // A missing color group means BYLAYER, which is 256. On a layer with color 3 such an object
    // gives 256 for _color and 3 for _color_bl; an object with color 5 gives 5 for both.
    const int color = int_of(object.data, 62, 256);
    const std::string_view ltype = group_of(object.data, 6) ? view_of(object.data, 6) : "BYLAYER";
    const std::string_view type = view_of(object.data, 0);
    if (mask & ACAD_LAYER) sink.add(g, "_layer", sink.keep(layer));
    if (mask & ACAD_COLOR) sink.add(g, "_color", sink.keep(std::to_string(color)));
    if (mask & ACAD_COLOR_BL)
        sink.add(g, "_color_bl", sink.keep(std::to_string(color == 256 && layer_found ? layer_color : color)));
    if (mask & ACAD_COLOR_BLC) {
        std::string text;
        if (color == 256 && layer_found) {
            color_to_text(layer_color, text, 1);
            text += "  (BYLAYER)";
        } else {
            color_to_text(color, text, 1);
        }
        sink.add(g, "_color_blc", sink.keep(std::move(text)));
    }
    if (mask & ACAD_LINETYPE) sink.add(g, "_linetype", ltype);
    // A BYLAYER linetype becomes the layer's with a note, for example "DASHED (BYLAYER)". If the
    // layer was not found, the plain BYLAYER remains.
    if (mask & ACAD_LINETYPE_BL)
        sink.add(g, "_linetype_bl",
                 ltype == "BYLAYER" && layer_found ? sink.keep(layer_ltype + " (BYLAYER)") : ltype);
    if (mask & ACAD_ETYPE) sink.add(g, "_etype", type);
    if (mask & ACAD_HANDLE) sink.add(g, "_handle", view_of(object.data, 5));
    if (mask & ACAD_THICKNESS) {
        const resbuf* t = group_of(object.data, 39);
        sink.add(g, "_thickness", sink.keep(real_text(t ? t->resval.rreal : 0.0)));
    }
    if ((mask & ACAD_BLOCKNAME) && type == "INSERT") sink.add(g, "_blockname", view_of(object.data, 2));
    // Ends here when neither measure is wanted, because the rest changes the UCS and runs a host
    // command.
    if (!(mask & (ACAD_AREA | ACAD_PERIMETER))) return;
    const bool circle = type == "CIRCLE";
    // In a polyline's flags, 16, 32 and 64 belong to meshes, which are not measured.
    const bool plain_pline = type == "POLYLINE" && !(int_of(object.data, 70, 0) & (16 | 32 | 64));
    if (!circle && !plain_pline) return;
    // Group 210 is absent when the object lies in the world plane, so the world Z axis is the
    // default.
    ads_point normal = {0.0, 0.0, 1.0};
    point_of(object.data, 210, normal);
    // Remembers whether a UCS was already saved on entry. If so, the restore at the end is left to
    // the caller that saved it; otherwise it is done here, also when measuring fails.
    const bool saved_before = work_ucs_saved != 0;
    ucs_set_zaxis(normal, 1);
    double area = 0.0, perimeter = 0.0;
    if (area_of(object.ename, &area, &perimeter)) {
        // A room's outline leaves out the areas of the islands inside it.
        if (kind == "AREABND")
            for (const std::string& h : handles_under(object.section(planx_app), tag_islands)) {
                ads_name island;
                double a = 0.0, p = 0.0;
                // An island that no longer exists or cannot be measured is left out of the sum.
                // With an outline of 100 and islands of 6 and 4 the area is 90; the perimeter
                // stays that of the outline.
                if (handle_exists(h.c_str(), island) && area_of(island, &a, &p)) area -= a;
            }
        sink.add(g, "_area", sink.keep(real_text(area)));
        sink.add(g, "_perimeter", sink.keep(real_text(perimeter)));
    }
    if (!saved_before) work_ucs_restore();
}

// Adds the attributes of a block insert, tag as name and text as value. Anything other than an
// insert whose group 66 says attributes follow is ignored.
template <class Sink>
void attrib_values(const ads_name insert, Sink& sink) {
    bool follows = false;
    if (const rb_ptr head{ads_entget(insert)}; head)
        follows = text_of(head.get(), 0) == "INSERT" && int_of(head.get(), 66, 0) == 1;
    if (!follows) return;
    ads_name e;
    ads_name_set(insert, e);
    // decltype only takes the type and makes no group. The group is created at the first
    // attribute, so an insert without any leaves no empty ATTRIB group.
    decltype(sink.group("")) g = nullptr;
    for (;;) {
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        ads_name_set(next, e);
        const rb_ptr a{ads_entget(e)};
        // The attributes come directly after their insert, so the first entity of another type
        // ends them.
        if (!a || text_of(a.get(), 0) != "ATTRIB") break;
        if (!g) g = sink.group("ATTRIB");
        sink.add(g, sink.keep(text_of(a.get(), 2)), sink.keep(text_of(a.get(), 1)));
    }
}

// Adds the attributes of each tag attached to the object. They all land in the same ATTRIB group,
// so tags that share an attribute name give several values for it. Handles that no longer lead to
// an entity are skipped.
template <class Sink>
void tag_attrib_values(const field_object& object, Sink& sink) {
    resbuf* own = object.section(planx_app);
    if (!own) return;
    resbuf* at = xtag_find(own, tag_object_tags, nullptr);
    if (!at || !at->rbnext) return;
    resbuf* cur = at->rbnext;
    if (!xcur_is_open(cur)) return;
    for (cur = cur->rbnext; cur && !xcur_is_close(cur); cur = cur->rbnext) {
        if (cur->restype != 1005 || !cur->resval.rstring) continue;
        ads_name tag;
        if (handle_exists(cur->resval.rstring, tag)) attrib_values(tag, sink);
    }
}

}  // namespace

void field_object_values(const field_object& object, const std::string& kind, nlist** groups,
                         const nlist* descriptions, const field_name_set* wanted) {
    nlist_sink sink{groups, {}};
    object_values(object, kind, sink, descriptions, wanted);
}

void field_object_values(const field_object& object, const std::string& kind, field_value_groups& groups,
                         const nlist* descriptions, const field_name_set* wanted) {
    typed_sink sink{groups};
    object_values(object, kind, sink, descriptions, wanted);
}

void field_acad_values(const field_object& object, const std::string& kind, nlist** groups, int mask,
                       field_layer_cache* layers) {
    nlist_sink sink{groups, {}};
    acad_values(object, kind, sink, mask, layers);
}

void field_acad_values(const field_object& object, const std::string& kind, field_value_groups& groups, int mask,
                       field_layer_cache* layers) {
    typed_sink sink{groups};
    acad_values(object, kind, sink, mask, layers);
}

void field_attrib_values(const ads_name insert, nlist** groups) {
    nlist_sink sink{groups, {}};
    attrib_values(insert, sink);
}

void field_attrib_values(const ads_name insert, field_value_groups& groups) {
    typed_sink sink{groups};
    attrib_values(insert, sink);
}

void field_tag_attrib_values(const field_object& object, nlist** groups) {
    nlist_sink sink{groups, {}};
    tag_attrib_values(object, sink);
}

void field_tag_attrib_values(const field_object& object, field_value_groups& groups) {
    typed_sink sink{groups};
    tag_attrib_values(object, sink);
}

// Sorts the fields stored in a record into groups by source, in the order they are stored. Fields
// that are not the application's own go into one common group.
void field_record_values(const resbuf* xdata, field_value_groups& groups) {
    ade_field p;
    // A part with an escape lives in p until the next field: such parts are kept.
    auto lasting = [&](std::string_view part) {
        const char* at = part.data();
        // Tells by address whether the part lies in p's buffer, which the next parse reuses. Other
        // parts are passed on as they are, so the text behind them has to outlive the groups.
        const bool inside = !p.unescaped.empty() && at >= p.unescaped.data() &&
                            at < p.unescaped.data() + p.unescaped.size();
        return inside ? groups.keep(std::string(part)) : part;
    };
    // A record's fields follow each other: the group of the field before is tried first (the
    // same text finds the same group).
    field_value_groups::group* last = nullptr;
    ade_each_text(xdata, [&](const char* text) {
        ade_field_parse(text, p);
        const std::string_view source = p.own ? p.style : std::string_view(ade_foreign_group);
        field_value_groups::group& g =
            last && last->source == source ? *last : groups.back_group(p.own ? lasting(source) : source);
        last = &g;
        g.add_back(lasting(p.name), lasting(p.value));
    });
}

namespace {

// Writes a key into a string's room, grown as needed, cut to what was written at the end.
class key_writer {
public:
    explicit key_writer(std::string& key) : key_(key) {
        // Takes the whole capacity the string already has, at least 512 bytes, so a key string
        // used again for the next object rarely needs new memory.
        key_.resize(std::max<std::size_t>(key_.capacity(), 512));
        at_ = key_.data();
        end_ = at_ + key_.size();
    }
    // The string has its true length only after the writer is gone; until then it ends in unused
    // room.
    ~key_writer() { key_.resize(static_cast<std::size_t>(at_ - key_.data())); }
    // Must come before put, which does not check. Growing may move the string, so the write
    // position is carried over as an offset: a full 512 bytes asked for 100 more become 1124.
    void room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - at_) >= n) return;
        const std::size_t used = static_cast<std::size_t>(at_ - key_.data());
        key_.resize(2 * key_.size() + n);
        at_ = key_.data() + used;
        end_ = key_.data() + key_.size();
    }
    // After room for them.
    void put(const void* p, std::size_t n) {
        std::memcpy(at_, p, n);
        at_ += n;
    }
    template <class T>
    void put(const T& v) {
        put(&v, sizeof v);
    }
    void text(const char* s) {
        // The length goes in front so that neighboring texts cannot run together: "AB","C" and
        // "A","BC" give different keys. A null string is written like an empty one.
        const std::size_t n = s ? std::strlen(s) : 0;
        room(sizeof(std::uint32_t) + n);
        put(static_cast<std::uint32_t>(n));
        if (n) put(s, n);
    }
    // One group: its code, then its value as its kind holds it. A handle gives its code alone.
    void group(const resbuf* rb) {
        const int code = rb->restype;
        // Enough for the code and the largest fixed value, a point of three reals. Texts and
        // binary chunks ask for their own room.
        room(sizeof(short) + 3 * sizeof(ads_real));
        put(rb->restype);
        if (code >= 1000 && code <= 1071) {
            // Objects linked to different entities can still have equal values, so the handle
            // itself is kept out of the key.
            if (code == 1005) return;
            if (code == 1004) {
                const short n = rb->resval.rbinary.buf ? std::max<short>(rb->resval.rbinary.clen, 0) : 0;
                put(n);
                room(static_cast<std::size_t>(n));
                if (n > 0) put(rb->resval.rbinary.buf, static_cast<std::size_t>(n));
                return;
            }
            if (code < 1010) text(rb->resval.rstring);
            else if (code < 1014) put(rb->resval.rpoint, 3 * sizeof(ads_real));
            else if (code >= 1038 && code < 1060) put(rb->resval.rreal);
            else if (code >= 1060 && code <= 1070) put(rb->resval.rint);
            else if (code == 1071) put(rb->resval.rlong);
            return;
        }
        switch (dxf_restype(code)) {
        case RTSTR: text(rb->resval.rstring); break;
        case RT3DPOINT: put(rb->resval.rpoint, 3 * sizeof(ads_real)); break;
        case RTREAL: put(rb->resval.rreal); break;
        case RTSHORT: put(rb->resval.rint); break;
        case RTLONG: put(rb->resval.rlong); break;
        default: break;
        }
    }

private:
    std::string& key_;
    char* at_;
    char* end_;
};

}  // namespace

// Builds a key from the data the values come from, so that objects with equal keys can share
// values. Layer properties and style descriptions are not part of it, so keys are comparable only
// while those stay the same.
bool field_values_key(const field_object& object, const std::string& kind, bool attrib, int acad_mask,
                      std::string& key) {
    key.clear();
    // Attributes, handles and measured areas depend on more than the packed data, so such requests
    // get no key: false, with key left empty.
    if (attrib || (acad_mask & (ACAD_HANDLE | ACAD_AREA | ACAD_PERIMETER))) return false;
    key_writer w(key);
    w.text(kind.c_str());
    // The data groups object_values and acad_values read; a baseline's length comes from its ends.
    const bool ends = kind == "BASELINE";
    const resbuf* rb = object.data;
    for (; rb && rb->restype != -3; rb = rb->rbnext) {
        switch (rb->restype) {
        case 0: case 2: case 6: case 8: case 39: case 62: case 70: case 210: w.group(rb); break;
        case 10: case 11:
            if (ends) w.group(rb);
            break;
        default: break;
        }
    }
    // Marks where the entity's own groups end and the extended data begins.
    w.room(1);
    w.put('\x03');
    for (rb = object.xdata; rb; rb = rb->rbnext) w.group(rb);
    return true;
}

// Lists the source and name of each field that a block's attribute definitions ask for. 0 means
// there is no such block; a block without attribute definitions gives 1 and an empty list.
int field_names_of_block(const std::string& block, std::vector<std::pair<std::string, std::string>>& names) {
    names.clear();
    const rb_ptr entry{ads_tblsearch("BLOCK", block.c_str(), 0)};
    if (!entry) return 0;
    // Flag 2 on a block says it contains attribute definitions; without it the walk through its
    // entities is spared.
    const bool has_attributes = (int_of(entry.get(), 70, 0) & 2) != 0;
    const resbuf* first = group_of(entry.get(), -2);
    ads_name e = {0, 0};
    const bool any = first != nullptr;
    if (any) ads_name_set(first->resval.rlname, e);
    if (!has_attributes || !any) return 1;
    for (bool more = true; more;) {
        const rb_ptr d{ads_entget(e)};
        if (!d) break;
        // Flag 2 on a definition marks a constant attribute, which cannot take a value from a
        // report.
        if (text_of(d.get(), 0) == "ATTDEF" && !(int_of(d.get(), 70, 0) & 2)) {
            const std::string tag = text_of(d.get(), 2);
            // The host's names are tested first because they start with an underscore too: _layer
            // goes to ACAD, _objtype to PLANX, and ROOM_NO to "*", which source_matches accepts
            // for any group.
            const std::string source = acad_field_bit(tag) ? "ACAD" : !tag.empty() && tag[0] == '_' ? "PLANX" : "*";
            bool present = false;
            for (const auto& [s, t] : names)
                if (s == source && name_icmp(t, tag) == 0) present = true;
            if (!present) names.emplace_back(source, tag);
        }
        ads_name next;
        more = ads_entnext(e, next) == RTNORM;
        if (more) ads_name_set(next, e);
    }
    return 1;
}

// Both sides are put in upper case because the wildcard match heeds case: the pattern "pl*" then
// matches the group PLANX.
bool source_matches(const std::string& pattern, const std::string& group) {
    std::string p = pattern, g = group;
    for (char& c : p) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : g) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ads_wcmatch(g.c_str(), p.c_str()) == RTNORM;
}

// The first matching field in report order wins. The pointer leads into fields and holds only
// while that list is unchanged.
const report_field* field_source_match(const report_fields& fields, const std::string& group) {
    for (const report_field& f : fields)
        if (source_matches(f.source, group)) return &f;
    return nullptr;
}

const report_field* field_match(const report_fields& fields, const std::string& group, const std::string& name) {
    for (const report_field& f : fields)
        if (name_icmp(f.name, name) == 0 && source_matches(f.source, group)) return &f;
    return nullptr;
}

// A backslash followed by n becomes a line break; before any other character the backslash is
// dropped, so two become one. A single backslash at the very end is kept.
std::string text_unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            out += text[i] == 'n' ? '\n' : text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

// Starts a new word after each space or punctuation mark and lowers the rest: "main_ENTRY door"
// becomes "Main_Entry Door". A digit counts as the start of a word, so "2ND" becomes "2nd".
std::string text_capitalize(std::string_view text) {
    std::string out(text);
    bool start = true;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isspace(u) || std::ispunct(u)) {
            start = true;
            continue;
        }
        c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
        start = false;
    }
    return out;
}

// There is always at least one line: empty text gives one empty line, and a break at the end adds
// an empty last line.
std::vector<std::string> text_lines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') lines.emplace_back();
        else lines.back() += c;
    }
    return lines;
}
