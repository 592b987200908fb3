#include "app/dwginfo_rec.h"

#include "core/dwginfo_sections.h"
#include "core/mem.h"
#include "core/names.h"
#include "core/rbuf.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/xtag.h"
#include "core/owned.h"

#include <array>
#include <map>
#include <memory>
#include <string>

using planx::settings;

namespace {

constexpr const char* kind_text = "PLANXVARS";

// The integer settings of the record, in the record's order, by their tags.
constexpr int head_ints[] = {12020, 12021, 12070, 12071, 12072, 12073, 12074, 12080, 12092, 12096};
constexpr int mid_ints[] = {12095, 12081, 12082, 12083, 12084, 12085, 12086, 12087, 12088, 12097, 12089, 12090, 12091};
constexpr int tail_ints[] = {12093, 12094};

// Tags whose items other parts of the program keep (dwginfo_sections.h), where the record
// holds them: after the middle integers, after the last integers, and at the end.
constexpr int kept_mid[] = {29218, 12045, 12046, 12047, 12048, 12049};
constexpr int kept_nav = 12060;
constexpr int kept_last = 12040;

int* const user_ints[] = {&settings().user_i1, &settings().user_i2, &settings().user_i3, &settings().user_i4,
                          &settings().user_i5};
double* const user_reals[] = {&settings().user_r1, &settings().user_r2, &settings().user_r3, &settings().user_r4,
                              &settings().user_r5};
std::string* const user_texts[] = {&settings().user_s1, &settings().user_s2, &settings().user_s3, &settings().user_s4,
                                   &settings().user_s5};

enum { tag_user_i = 12904, tag_user_r = 12905, tag_user_s = 12906 };

// The items of a tag that no registered part writes, as the record read last held them, so that
// a build without that part loses nothing of the drawing's.
using owned_chain = rb_ptr;

std::map<int, owned_chain>& kept() {
    static std::map<int, owned_chain> items;
    return items;
}

void kept_clear() { kept().clear(); }

// A copy of the tag's value: its one item, or its brace group with what it holds.
resbuf* value_copy(resbuf* x, int tag) {
    resbuf* t = xtag_find(x, tag, nullptr);
    resbuf* cur = t ? t->rbnext : nullptr;
    if (!cur) return nullptr;
    if (!xcur_is_open(cur)) return rb_dup(cur);
    resbuf* head = nullptr;
    for (int depth = 0; cur; cur = cur->rbnext) {
        rb_append(&head, rb_dup(cur));
        if (xcur_is_open(cur)) ++depth;
        else if (xcur_is_close(cur) && --depth == 0) break;
    }
    return head;
}

void put_part(resbuf** chain, int tag) {
    if (const dwg_info_section* s = dwg_info_section_of(tag)) {
        if (s->write) s->write(tag, chain);
        return;
    }
    auto it = kept().find(tag);
    if (it != kept().end()) xtag_put(chain, tag, rb_dup_chain(it->second.get()), nullptr);
}

void take_part(resbuf* x, int tag) {
    if (const dwg_info_section* s = dwg_info_section_of(tag)) {
        if (s->read) s->read(tag, x);
        return;
    }
    if (resbuf* v = value_copy(x, tag)) kept()[tag] = owned_chain(v);
}

// The integer setting stored under a tag of its own.
const setting_def* int_setting(int tag) {
    for (const auto& d : settings_all())
        if (d.tag == tag && d.type == setting_type::integer) return &d;
    return nullptr;
}

void print(const std::string& text) { ads_printf("%s", text.c_str()); }
bool talkative() { return settings().spy || settings().verbose; }
const char* on_off(int flag) { return flag ? "ON" : "OFF"; }

resbuf* item_text(const char* text) {
    resbuf* rb = safe_newrb(1000);
    rb->resval.rstring = safe_strdup(text ? text : "");
    return rb;
}
resbuf* item_int(int v) {
    resbuf* rb = safe_newrb(1070);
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
        head = nullptr;
        tail = &head;
    }
};

void put_int_setting(resbuf** chain, int tag) {
    if (const setting_def* d = int_setting(tag)) xtag_set_int(chain, tag, *d->i, nullptr);
}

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
    if (!t || !t->rbnext || !xcur_is_open(t->rbnext)) return nullptr;
    return t->rbnext->rbnext;
}

void print_loaded_settings() {
    if (!talkative()) return;
    const char* abbrev = settings().baseunit && settings().baseunit->STR2 ? settings().baseunit->STR2 : "";
    const char* full = settings().baseunit && settings().baseunit->STR1 ? settings().baseunit->STR1 : "";
    print("\nPLANX baseunit is \"" + std::string(abbrev) + "\" (" + full + ").");
    print(std::string("\nPreviously drawing in ") + (settings().draw_3d ? "3D" : "2D") + ".");
    print(std::string("\nText paper space scaling is ") + on_off(settings().textpspace));
    print(std::string("\nAutomatic update of walls is ") + (settings().wallauto == 0   ? "OFF"
                                                            : settings().wallauto == 2 ? "PROMPT"
                                                                                       : "ON"));
    print(std::string("\n2D wall pouche is ") + on_off(settings().wallpouche));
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
    std::array<std::string, 5> s;
    for (std::string& t : s)
        if (!xcur_string(&cur, t)) return;
    for (std::size_t i = 0; i < s.size(); ++i) *user_texts[i] = s[i];
}

}  // namespace

void dwg_info_reset() {
    kept_clear();
    dwg_info_sections_reset();
    setvar_int("cmdecho", 0);
}

resbuf* dwg_info_xdata(const char* name) {
    resbuf* x = nullptr;
    std::string owner = name ? name : "";
    xtag_set_string(&x, 12000, kind_text, nullptr);
    xtag_set_string(&x, 10003, downcase(owner).c_str(), nullptr);
    xtag_set_string(&x, 12030, settings().baseunit && settings().baseunit->STR2 ? settings().baseunit->STR2 : "in",
                    nullptr);
    for (int tag : head_ints) put_int_setting(&x, tag);
    for (int tag : mid_ints) put_int_setting(&x, tag);
    for (int tag : kept_mid) put_part(&x, tag);
    for (int tag : tail_ints) put_int_setting(&x, tag);
    put_part(&x, kept_nav);

    group_builder g;
    for (int* v : user_ints) g.add(item_int(*v));
    g.put(&x, tag_user_i);
    for (double* v : user_reals) g.add(item_real(*v));
    g.put(&x, tag_user_r);
    for (std::string* s : user_texts) g.add(item_text(s->c_str()));
    g.put(&x, tag_user_s);
    put_part(&x, kept_last);
    return x;
}

void dwg_info_apply(resbuf* x) {
    for (int tag : head_ints) take_int_setting(x, tag);
    std::string unit;
    if (xtag_get_string(x, 12030, unit, 0)) settings().baseunit = find_baseunit(unit.c_str(), 1);
    for (int tag : mid_ints) take_int_setting(x, tag);
    for (int tag : kept_mid) take_part(x, tag);
    for (int tag : tail_ints) take_int_setting(x, tag);
    print_loaded_settings();
    take_part(x, kept_nav);
    take_user_values(x);
    take_part(x, kept_last);
}

void dwg_info_put_text(resbuf** chain, int tag, std::string& value, bool lower) {
    if (lower) downcase(value);
    xtag_set_string(chain, tag, value.c_str(), nullptr);
}

void dwg_info_take_text(resbuf* xdata, int tag, std::string& value) { xtag_get_string(xdata, tag, value, 0); }

void dwg_info_put_texts(resbuf** chain, int tag, std::span<const std::string> values) {
    group_builder g;
    for (const std::string& s : values) g.add(item_text(s.c_str()));
    g.put(chain, tag);
}

resbuf* dwg_info_group(resbuf* xdata, int tag) { return group_items(xdata, tag); }
