// C:NRV_PLANX_TBLCHAIRS: chairs round the table blocks of the library. A round table gets one
// polar array of chairs; a rectangular one a row along each long side (a polar array along a
// shallow arc, mirrored about the table's long axis) and, when asked, a chair at each end. The
// chairs are swappable symbols of their 2D, 3D and quick 3D blocks.
#include "app/pick.h"
#include "core/context.h"
#include "core/defdb.h"
#include "core/dlg.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/settings.h"
#include "core/support.h"
#include "core/varstack.h"
#include "drafting/dr_hostcmd.h"
#include "drafting/dr_props.h"
#include "drafting/swap_tools.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

using planx::dirs;

namespace {

constexpr double pi = std::numbers::pi;
constexpr int group_tag = 2036;
constexpr int offset_tag = 1024;
constexpr int spacing_tag = 1025;
constexpr const char* chair_plan = "^/12/12pstg02";
constexpr const char* chair_quick = "^/12/12qstg02";
constexpr const char* chair_model = "^/12/12zstg02";

// The 1.0 stands when the database read leaves v alone.
double defdb_distance(int tag) {
    double v = 1.0;
    defdb_real(tag, &v, 1);
    return v;
}

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The chair block of the table's letter defined, its name into the record with the swap data.
int define_chair(ent_insert& chair, char letter) {
    // The letter is the third one of the table's block name, so the chair matches the version of
    // the table: z for the model, q for the quick block, anything else for the plan.
    const char* ref = letter == 'z' ? chair_model : letter == 'q' ? chair_quick : chair_plan;
    std::string path, name;
    expand_path(dirs().blk_dirs.get(), ref, path);
    if (!blk_define_from_file(path.c_str(), name, 1)) return 0;
    ent_set_text(chair.block, name.c_str());
    // The list must start empty, or the tags of this chair would be added to those of an earlier
    // one.
    const rb_ptr replaced{std::exchange(chair.xdata, nullptr)};
    xtag_set_string(&chair.xdata, 12000, "SWAP_BLK", nullptr);
    // All three versions are named whatever the letter, under the tags swap_one reads, so a chair
    // can later be switched either way.
    xtag_set_string(&chair.xdata, 10050, chair_plan, nullptr);
    xtag_set_string(&chair.xdata, 10052, chair_quick, nullptr);
    xtag_set_string(&chair.xdata, 10051, chair_model, nullptr);
    return 1;
}

// The chair's swap data goes with each table.
struct chair_data {
    // The chair record is shared by all tables of one command. The destructor empties its xdata on
    // every return from a seating function.
    ent_insert& chair;
    ~chair_data() { const rb_ptr data{std::exchange(chair.xdata, nullptr)}; }
};

void moved(const ads_point p, double angle, double d, ads_point out) { ads_polar(p, angle, d, out); }

// One chair at the point (UCS) facing the UCS direction; blk_insert's result.
int place_chair(ent_insert& chair, const ads_point at, double direction, ads_name out) {
    // The record takes its point in UCS but its rotation as a WCS angle, hence the conversion.
    ads_point_set(at, chair.point);
    chair.rotation = ucs_angle_to_wcs(direction);
    return blk_insert(nullptr, chair, 0, nullptr, out, nullptr);
}

int ask_count(const char* prompt, int proposed, int* count) {
    for (;;) {
        // The bits 2 and 4 make the prompt refuse zero and negative numbers, so the test below is
        // left to catch 1.
        if (!prompt_int_default(2 | 4, nullptr, prompt, proposed, count, nullptr, nullptr)) return 0;
        if (*count >= 2) return 1;
        ads_printf("\nAt least 2 chairs must be inserted.");
    }
}

int polar_array(const ads_name first, const ads_point centre, int count, double degrees) {
    // The count includes the chair already placed, and the chairs are turned with the array so
    // that they keep facing its centre. The count travels as RTSHORT, which is why proposals stop
    // at 32767. Positive degrees run counterclockwise.
    return dr_send(ads_buildlist(RTSTR, "_.ARRAY", RTENAME, first, RTSTR, "", RTSTR, "_Polar", RT3DPOINT, centre,
                                 RTSHORT, count, RTREAL, degrees, RTSTR, "_Yes", 0),
                   "_.ARRAY");
}

// The table's length and width from its LENGTH and WIDTH attributes; 1, or 0 after the message.
int size_from_attributes(const ent_insert& table, double* length, double* width) {
    const std::string block = table.block;
    ads_name e;
    ads_name_set(table.h.ename, e);
    std::string l_text, w_text;
    bool any = false, has_l = false, has_w = false;
    if (table.attribs_follow) {
        // The attributes follow their insert in the database. The walk ends at the first entity
        // that does not read as an attribute.
        for (ads_name next; ads_entnext(e, next) == RTNORM;) {
            ads_name_set(next, e);
            owned_rec<ent_attrib, ent_init_attrib> a;
            int found = 0;
            if (!ent_read_attrib(e, a.r, COORD_UCS, nullptr, &found) || !found) break;
            any = true;
            // The first attribute with a tag wins; a later duplicate is passed over.
            if (name_icmp(a.r.tag, "LENGTH") == 0 && !has_l) has_l = true, l_text = a.r.value;
            else if (name_icmp(a.r.tag, "WIDTH") == 0 && !has_w) has_w = true, w_text = a.r.value;
        }
    }
    if (!any) {
        ads_printf("\nBlock %s does not contain attribute information.", block.c_str());
        return 0;
    }
    ads_real w = 0.0, l = 0.0;
    // A missing attribute and a text that does not parse as a distance get the same message.
    if (!has_w || ads_distof(w_text.c_str(), 3, &w) != RTNORM) {
        ads_printf("\nCould not get width from block \"%s\".", block.c_str());
        return 0;
    }
    if (!has_l || ads_distof(l_text.c_str(), 3, &l) != RTNORM) {
        ads_printf("\nCould not get length from block \"%s\".", block.c_str());
        return 0;
    }
    *length = std::fabs(l);
    *width = std::fabs(w);
    return 1;
}

// Each entity from the first one on into a new set.
void collect_from(const ads_name first, ads_name set) {
    // New entities go to the end of the database, so starting at the first chair gathers the whole
    // row. It has to be called before anything else is drawn.
    ss_new(set);
    ads_name e;
    ads_name_set(first, e);
    for (;;) {
        ads_ssadd(e, set, set);
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        ads_name_set(next, e);
    }
}

}  // namespace

void real_to_short(double x, int* out, int* ok) {
    *ok = x >= -32768.0 && x <= 32767.0 ? 1 : 0;
    // Out of range, the caller's value stays untouched. Truncation goes toward zero: 6.28 gives 6.
    if (*ok) *out = static_cast<int>(std::trunc(x));
}

int seat_table_round(const ent_insert& table, ent_insert& chair, char letter) {
    if (!define_chair(chair, letter)) return 1;
    chair_data keep{chair};
    // The scale is the diameter, and the insertion point is the table's centre.
    const double d = std::fabs(table.xscale);
    ads_point first;
    moved(table.point, 0.0, d / 2 + defdb_distance(offset_tag), first);
    int proposed = 32767, ok = 0;
    // The circumference divided by the spacing: a diameter of 48 with a spacing of 24 gives 6.28,
    // so 6 chairs are proposed. A quotient beyond the short range proposes 32767.
    real_to_short(d * pi / defdb_distance(spacing_tag), &proposed, &ok);
    if (!ok) proposed = 32767;
    int count = 0;
    if (!ask_count("\nNumber of chairs ", proposed, &count)) return 0;
    ads_name made;
    // The first chair stands at angle 0 from the centre, so it has to look back along pi.
    if (place_chair(chair, first, pi, made) != 1) return 0;
    return polar_array(made, table.point, count, 360.0);
}

int seat_table_rect(const ent_insert& table, ent_insert& chair, char letter) {
    if (!define_chair(chair, letter)) return 1;
    chair_data keep{chair};
    const std::string block = lower(table.block);
    double sx = table.xscale, sy = table.yscale;
    // Characters 6 and 7 follow the six-letter prefix: for "12ptbl15" they are "15", and a Y scale
    // of 60 counts as a width of 30.
    if (block.size() >= 8 && block.compare(6, 2, "15") == 0) sy /= 2;
    double len = 0.0, wid = 0.0;
    // Scales of 1 or -1 in both directions say nothing about the size, so it comes from the
    // attributes. The signs are kept, because they tell to which side of the insertion point the
    // table extends.
    if (std::fabs(sx) != 1.0 || std::fabs(sy) != 1.0) {
        len = std::fabs(sx);
        wid = std::fabs(sy);
    } else {
        if (!size_from_attributes(table, &len, &wid)) return 1;
        sx = sx < 0 ? -len : len;
        sy = sy < 0 ? -wid : wid;
    }
    if (len == 0.0 || wid == 0.0) {
        ads_printf("\nAn invalid width and/or length was found in block \"%s\".", table.block);
        return 1;
    }
    const double off = defdb_distance(offset_tag);
    const double q = wcs_angle_to_ucs(table.rotation);
    // The side on which the insertion point lies is worked on first. A negative Y scale puts the
    // table on the other side of that edge, so the two directions change places.
    double out = q - pi / 2, in = q + pi / 2;
    if (sy < 0) std::swap(out, in);
    ads_point c, e1, e2, k, k2, f1, f2, s, m, end;
    // Example: length 96, width 36, offset 6, no rotation, inserted at 0,0. The centre c is 48,18;
    // the ends of the long axis e1 and e2 are 0,18 and 96,18; the corner k is 0,0 and k2 is 6,0;
    // the end chairs f1 and f2 stand at -6,18 and 102,18.
    moved(table.point, q, sx / 2, c);
    moved(c, q + pi / 2, sy / 2, c);
    moved(c, q, -len / 2, e1);
    moved(e1, q, len, e2);
    moved(e1, out, wid / 2, k);
    moved(k, q, off, k2);
    moved(e1, q, -off, f1);
    moved(e2, q, off, f2);
    const bool plain = block.size() >= 8 && block.compare(6, 2, "01") == 0;
    // In the same example a "01" table gives s = 6,-6, m = 48,-12 and end = 90,-6, with the row
    // clear of the edge. Other blocks give 6,6, then 48,-6, then 90,6, so the row starts and ends
    // inside the edge. Both arcs rise by 6 over a chord of 84.
    moved(k2, plain ? out : in, off, s);
    moved(c, out, wid / 2 + (plain ? 2 * off : off), m);
    moved(s, q, len - 2 * off, end);
    if (!dr_send(ads_buildlist(RTSTR, "_.ARC", RT3DPOINT, s, RT3DPOINT, m, RT3DPOINT, end, 0), "_.ARC")) return 0;
    ads_name arc_e;
    owned_rec<ent_arc, ent_init_arc> arc;
    int found = 0;
    // The arc is drawn just to let the platform work out centre, radius and angles; it is read
    // back and then deleted.
    if (!dr_last(arc_e) || !ent_read_arc(arc_e, arc.r, COORD_UCS, nullptr, &found) || !found) {
        report_u_error(msg_code::command_failed, "_.ARC", 0);
        return 0;
    }
    ads_entdel(arc_e);
    // Arc angles run counterclockwise, so an end below the start means the arc crosses angle 0:
    // from 5.5 to 0.8 the sweep is 2 * pi - 5.5 + 0.8, about 1.58.
    const double a = arc.r.end_angle >= arc.r.start_angle ? arc.r.end_angle - arc.r.start_angle
                                                          : 2 * pi - arc.r.start_angle + arc.r.end_angle;
    int proposed = 32767, ok = 0;
    real_to_short(arc.r.radius * a / defdb_distance(spacing_tag), &proposed, &ok);
    // A row has one chair more than it has gaps. The example arc has radius 150 and length 85.1;
    // at a spacing of 24 that is 3 whole gaps and 4 chairs.
    proposed = ok ? (proposed < 32767 ? proposed + 1 : proposed) : 32767;
    int count = 0;
    if (!ask_count("\nNumber of chairs per side ", proposed, &count)) return 0;
    ads_name first;
    if (place_chair(chair, s, ads_angle(s, arc.r.center), first) != 1) return 0;
    const double degrees = a * 180 / pi;
    // The first chair stands at s, and the row must sweep towards end. That is counterclockwise
    // for a positive Y scale and clockwise for a negative one.
    if (!polar_array(first, arc.r.center, count, sy < 0 ? -degrees : degrees)) return 0;
    ads_name row = {0, 0};
    // Taken before the mirror and the end chairs, so the set holds just this row. The mirror line
    // e1 to e2 is the long axis, and "_No" keeps the originals, which gives a row on both sides.
    collect_from(first, row);
    const int mirrored = dr_send(ads_buildlist(RTSTR, "_.MIRROR", RTPICKS, row, RTSTR, "", RT3DPOINT, e1, RT3DPOINT,
                                               e2, RTSTR, "_No", 0),
                                 "_.MIRROR");
    ss_free(row);
    if (!mirrored) return 0;
    std::string ends;
    if (!prompt_kword_default(0, "Yes No", "\nAdd chairs at ends? ", "Y", ends, nullptr)) return 0;
    if (ends == "Yes") {
        ads_name made;
        // Each end chair faces the table: f1 looks along the long axis, f2 back against it.
        if (place_chair(chair, f1, q, made) != 1 || place_chair(chair, f2, q + pi, made) != 1) return 0;
    }
    return 1;
}

int cmd_tblchairs() {
    cmd_entry(0);
    // The commands sent must run unattended and hit exact points: object snap could pull the
    // computed points away, limits checking could refuse them, and attribute requests would stop
    // an insert.
    for (const char* v : {"ATTREQ", "BLIPMODE", "HIGHLIGHT", "LIMCHECK", "OSMODE"}) var_push_int(v, 0);
    insert_rec chair;
    reg_app(xtag_default_app);  // the chairs carry their swap data
    dr_resolve(group_tag, "Seating", chair.r.h);
    double inch = 1.0;
    // One inch in the drawing's base unit becomes the chair scale, for example 25.4 when the base
    // unit is the millimetre.
    unit_convert("in", unit_base().c_str(), 1.0, &inch);
    chair.r.xscale = chair.r.yscale = chair.r.zscale = inch;
    for (bool more = true; more;) {
        ads_name e;
        ads_point at;
        int none = 0;
        if (!pick_entity(nullptr, "\nSelect table: ", e, at, "INSERT", nullptr, 1, &none) || none) break;
        insert_rec table;
        int found = 0;
        if (!ent_read_insert(e, table.r, COORD_UCS, nullptr, &found) || !found) break;
        const std::string name = lower(table.r.block);
        const std::string prefix = name.substr(0, 6);
        const bool known = prefix == "12ptbl" || prefix == "12qtbl" || prefix == "12ztbl";
        if (!known) {
            ads_printf("\nThe table must be a \"12_tbl__\" block.");
            continue;
        }
        // The prefix test above guarantees at least six characters, so index 2 exists and is p, q
        // or z.
        const char letter = name[2];
        // "12ptbl02" is seated as a round table, and any other ending goes to the rectangular one.
        // The result 0 ends the loop, while 1 asks for the next table.
        more = name.substr(6) == "02" ? seat_table_round(table.r, chair.r, letter)
                                      : seat_table_rect(table.r, chair.r, letter);
    }
    cmd_exit();
    return RSRSLT;
}
