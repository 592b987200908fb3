/*
 * Turns the settings and tool state into one tagged result-buffer chain and back. dwg_info_xdata
 * appends, in a fixed order, the record's kind and name, the unit, the integer settings, the texts
 * and then the brace groups of navigator choices, user values and menu pairs. dwg_info_apply looks
 * the values up by tag, so reading does not depend on that order. Both work straight on the
 * program's globals and share the tables below, so an entry added to a table is both written and
 * read.
 */
#include "core/dwginfo_rec.h"

#include "core/mem.h"
#include "core/names.h"
#include "core/settings.h"
#include "drafting/dr_state.h"
#include "drawing/al_map.h"
#include "drawing/xtag.h"
#include "navigator/nav_state.h"
#include "records/rec_state.h"
#include "views/mat_state.h"
#include "views/multilvl.h"

#include <array>
#include <string>

namespace {

constexpr const char* kind_text = "PLANXVARS";

// The integer settings of the record, in the record's order, by their tags.
constexpr int head_ints[] = {12020, 12021, 12070, 12071, 12072, 12073, 12074, 12080, 12092, 12096};
constexpr int mid_ints[] = {12095, 12081, 12082, 12083, 12084, 12085, 12086, 12087, 12088, 12097, 12089, 12090, 12091};
// Apart from mid_ints because the texts are written between the two.
constexpr int tail_ints[] = {12093, 12094};

// Binds a text of the record to the program variable that holds it; lower asks for the variable
// itself to be lower-cased before writing.
struct text_state {
    int tag;
    std::string* value;
    bool lower;
};
const text_state texts[] = {
    {29218, &mat_file_path, true},          {12045, &report_last_template, true},
    {12046, &keynote_file_name, true},      {12047, &mparl_last_template, true},
    {12048, &multilvl_template_name, true}, {12049, &multilvl_level_format, false},
};

// The position in these three tables is the position in the brace group, so reordering one would
// swap the values of drawings already saved.
int* const user_ints[] = {&user_i1, &user_i2, &user_i3, &user_i4, &user_i5};
double* const user_reals[] = {&user_r1, &user_r2, &user_r3, &user_r4, &user_r5};
std::string* const user_texts[] = {&user_s1, &user_s2, &user_s3, &user_s4, &user_s5};

enum { tag_nav = 12060, tag_user_i = 12904, tag_user_r = 12905, tag_user_s = 12906, tag_al_map = 12040 };

// The integer setting stored under a tag of its own.
const setting_def* int_setting(int tag) {
    // Both tag and type must match; a tag that belongs to a setting of another type gives null,
    // and the callers then skip it.
    for (const auto& d : settings_all())
        if (d.tag == tag && d.type == setting_type::integer) return &d;
    return nullptr;
}

// The text goes through "%s" so that a percent sign in a menu or unit name is not read as a
// format.
void print(const std::string& text) { ads_printf("%s", text.c_str()); }
bool talkative() { return spy || verbose; }
const char* on_off(int flag) { return flag ? "ON" : "OFF"; }

resbuf* item_text(const char* text) {
    resbuf* rb = safe_newrb(1000);
    rb->resval.rstring = safe_strdup(text ? text : "");
    return rb;
}
resbuf* item_int(int v) {
    resbuf* rb = safe_newrb(1070);
    // A 1070 item holds a 16-bit integer, hence the short.
    rb->resval.rint = static_cast<short>(v);
    return rb;
}
resbuf* item_real(double v) {
    resbuf* rb = safe_newrb(1040);
    rb->resval.rreal = v;
    return rb;
}

// Collects the items of a brace group in order.
struct group_builder {
    // tail points at the link to fill next: head itself at first, then the last item's rbnext. A
    // copied builder would still append through the original's head.
    resbuf* head = nullptr;
    resbuf** tail = &head;
    void add(resbuf* rb) {
        *tail = rb;
        tail = &rb->rbnext;
    }
    // The group under the tag; the items become the chain's.
    void put(resbuf** chain, int tag) {
        xdata_wrap_group(&head);
        xtag_put(chain, tag, head, nullptr);
        // The items now belong to the chain, so both pointers start afresh; otherwise the next
        // group would be linked onto items already given away.
        head = nullptr;
        tail = &head;
    }
};

void put_int_setting(resbuf** chain, int tag) {
    if (const setting_def* d = int_setting(tag)) xtag_set_int(chain, tag, *d->i, nullptr);
}

// An out-of-range value is not clamped: with limits 0 to 2 and a replacement of 1, a stored 9
// gives 1, not 2.
void take_int_setting(resbuf* x, int tag) {
    const setting_def* d = int_setting(tag);
    int v = 0;
    if (!d || !xtag_get_int(x, tag, &v, 0)) return;
    // A damaged or foreign record must not bring in what the settings refuse from anywhere else.
    if (d->ranged && (v < d->lo || v > d->hi)) v = d->repl;
    *d->i = v;
}

// The items inside the tag's brace group; null when the tag holds no group.
resbuf* group_items(resbuf* x, int tag) {
    resbuf* t = xtag_find(x, tag, nullptr);
    // The item after the tag must open a brace group; reading then starts just past the brace.
    if (!t || !t->rbnext || !xcur_is_open(t->rbnext)) return nullptr;
    return t->rbnext->rbnext;
}

void print_loaded_settings() {
    if (!talkative()) return;
    // baseunit and its texts may be null, so both names fall back to an empty string.
    const char* abbrev = baseunit && baseunit->STR2 ? baseunit->STR2 : "";
    const char* full = baseunit && baseunit->STR1 ? baseunit->STR1 : "";
    print("\nPLANX baseunit is \"" + std::string(abbrev) + "\" (" + full + ").");
    print(std::string("\nPreviously drawing in ") + (draw_3d ? "3D" : "2D") + ".");
    print(std::string("\nText paper space scaling is ") + on_off(textpspace));
    print(std::string("\nAutomatic update of walls is ") + (wallauto == 0 ? "OFF" : wallauto == 2 ? "PROMPT" : "ON"));
    print(std::string("\n2D wall pouche is ") + on_off(wallpouche));
}

void take_nav_choice(resbuf* x) {
    resbuf* cur = group_items(x, tag_nav);
    // Stops at the first item that cannot be read as text; the choices after it keep the values
    // they had.
    for (std::string& s : nav_last_choice)
        if (!xcur_string(&cur, s)) break;
}

// Each pass needs a menu and its listing, so a last menu without a listing is dropped. Pairs are
// added to the map as it stands: dwg_info_reset has to empty it first, or the previous drawing's
// pairs stay.
void take_al_menu_map(resbuf* x) {
    resbuf* cur = group_items(x, tag_al_map);
    std::string menu, listing;
    while (xcur_string(&cur, menu) && xcur_string(&cur, listing)) {
        nlist_insert(&al_menu_map, nlist_new(menu.c_str(), listing.c_str(), nullptr, 0, 0, 0.0, nullptr, nullptr),
                     NLIST_STR1_UP);
        if (talkative()) print("\nMenu \"" + menu + "\" used Autolayer listing \"" + listing + "\".");
    }
}

void take_user_values(resbuf* x) {
    resbuf* cur = group_items(x, tag_user_i);
    for (int* v : user_ints)
        if (!xcur_int(&cur, v)) break;
    cur = group_items(x, tag_user_r);
    for (double* v : user_reals)
        if (!xcur_real(&cur, v)) break;
    // The five texts are taken together or not at all.
    cur = group_items(x, tag_user_s);
    // Read into locals first, so that a missing third text leaves all five globals as they were.
    // The early return skips nothing else because the texts come last.
    std::array<std::string, 5> s;
    for (std::string& t : s)
        if (!xcur_string(&cur, t)) return;
    for (std::size_t i = 0; i < s.size(); ++i) *user_texts[i] = s[i];
}

}  // namespace

resbuf* dwg_info_xdata(const char* name) {
    resbuf* x = nullptr;
    std::string owner = name ? name : "";
    xtag_set_string(&x, 12000, kind_text, nullptr);
    xtag_set_string(&x, 10003, downcase(owner).c_str(), nullptr);
    xtag_set_string(&x, 12030, baseunit && baseunit->STR2 ? baseunit->STR2 : "in", nullptr);
    for (int tag : head_ints) put_int_setting(&x, tag);
    for (int tag : mid_ints) put_int_setting(&x, tag);
    for (const auto& t : texts) {
        if (t.lower) downcase(*t.value);
        xtag_set_string(&x, t.tag, t.value->c_str(), nullptr);
    }
    for (int tag : tail_ints) put_int_setting(&x, tag);

    group_builder g;
    // Only the first choice is kept in lower case, and the global itself is changed.
    downcase(nav_last_choice[0]);
    for (const std::string& s : nav_last_choice) g.add(item_text(s.c_str()));
    g.put(&x, tag_nav);
    for (int* v : user_ints) g.add(item_int(*v));
    g.put(&x, tag_user_i);
    for (double* v : user_reals) g.add(item_real(*v));
    g.put(&x, tag_user_r);
    for (std::string* s : user_texts) g.add(item_text(s->c_str()));
    g.put(&x, tag_user_s);
    for (nlist* n = al_menu_map; n; n = n->NEXT) {
        if (n->STR1) downcase(n->STR1);
        if (n->STR2) downcase(n->STR2);
        // Both items are added even when a string is null, as an empty text, because the reader
        // takes them in pairs.
        g.add(item_text(n->STR1));
        g.add(item_text(n->STR2));
    }
    g.put(&x, tag_al_map);
    return x;
}

void dwg_info_apply(resbuf* x) {
    for (int tag : head_ints) take_int_setting(x, tag);
    std::string unit;
    // A record without the unit tag leaves baseunit as it was.
    if (xtag_get_string(x, 12030, unit, 0)) baseunit = find_baseunit(unit.c_str(), 1);
    for (int tag : mid_ints) take_int_setting(x, tag);
    for (const auto& t : texts) xtag_get_string(x, t.tag, *t.value, 0);
    for (int tag : tail_ints) take_int_setting(x, tag);
    print_loaded_settings();
    take_nav_choice(x);
    take_al_menu_map(x);
    take_user_values(x);
}
