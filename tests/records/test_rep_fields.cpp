// Field values of objects: a drawing holding one object of every kind with the extended data the
// object tools give them (a wall's baseline and one of its generated entities, doors with their
// markers and tags, a window, a custom opening, stairs, roofs, area boundaries, casings, library
// blocks, plain entities), read through what a user picks; tags that lead round in a circle; the
// fields a tag block asks for; and the text operations of the cells.
#include "core/owned.h"
#include "rec_session.h"

#include "core/rbuf.h"
#include "core/settings.h"
#include "drawing/ade.h"
#include "drawing/xtag.h"
#include "records/rep_fields.h"
#include "records/rep_rows.h"
#include "records/rep_sources.h"
#include "support/drawing_builder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>

namespace rec_test {
namespace {

using planx::test::add_block;
using planx::test::add_layer;
using planx::test::make_entity;
using S = std::int16_t;
using texts = std::vector<std::string>;

// Makes a std::string of a literal so that the group lists below carry string values and not bare
// pointers.
std::string str(const char* s) { return s; }

// An ads_name is an array, which can neither be returned from a function nor kept by value in a
// map; this wrapper can. It starts as the null name, a pair of zeros.
struct ename {
    ads_name n = {0, 0};
};

// Gives the last main entity of the drawing. Vertices and attributes do not count as such, so for
// a polyline or an insert with attributes this must be called after its SEQEND. A failure is
// recorded but does not stop the caller.
ename newest() {
    ename e;
    EXPECT_EQ(ads_entlast(e.n), RTNORM);
    return e;
}

// The handle is the text form of a name that extended data can store; links between objects below
// are made of these.
std::string handle(const ename& e) {
    std::string h;
    ent_handle(e.n, h);
    return h;
}

// Used for the failure message of set_xdata, to show the list that the drawing refused.
std::string dump(const resbuf* list) {
    std::string s;
    for (; list; list = list->rbnext) s += rb_to_text(list, 0) + " ";
    return s;
}

// Gives the entity extended data made by the setters.
void set_xdata(const ename& e, resbuf* chain) {
    // ads_entget without application names leaves the extended data out, so the chain appended
    // below is the only one in the list. Modifying the entity with it replaces what was stored
    // under the applications it names and leaves other applications as they were.
    const rb_ptr list{ads_entget(e.n)};
    resbuf* tail = list.get();
    while (tail->rbnext) tail = tail->rbnext;
    // A chain that already begins with the -3 sentinel is linked as it is; otherwise a sentinel is
    // put in front, since the host takes extended data in an entity list only after one. From here
    // on the chain belongs to the list, and callers do not touch it again.
    if (chain->restype == -3) {
        tail->rbnext = chain;
    } else {
        tail->rbnext = ads_newrb(-3);
        tail->rbnext->rbnext = chain;
    }
    const int rc = ads_entmod(list.get());
    EXPECT_EQ(rc, RTNORM) << dump(list.get());
}

// Makes a simple entity and then attaches the extended data in a second step. It does not suit an
// entity made of several records: a polyline or an insert with attributes exists only once its
// SEQEND is made, so the fixture builds those by hand.
ename entity(const planx::db::GroupList& groups, resbuf* xdata = nullptr) {
    make_entity(groups);
    ename e = newest();
    if (xdata) set_xdata(e, xdata);
    return e;
}

// Builds an extended data chain from tag and value pairs, strings first and reals after them. The
// chain starts null and the setters create and extend it through its address. Three tags (10025,
// 13000 and 18807) hold links to other objects and are therefore stored as handles, not as text.
resbuf* planx(std::initializer_list<std::pair<int, std::string>> strings, std::initializer_list<std::pair<int, double>> reals = {},
              const char* app = "_NRV_PLANX") {
    resbuf* x = nullptr;
    for (const auto& [tag, s] : strings)
        if (tag == 10025 || tag == 13000 || tag == 18807) xtag_set_handle(&x, tag, s.c_str(), app);
        else xtag_set_string(&x, tag, s.c_str(), app);
    for (const auto& [tag, v] : reals) xtag_set_real(&x, tag, v, app);
    return x;
}

planx::db::GroupList line(const char* layer = "0") {
    return {{0, str("LINE")}, {8, str(layer)}, {10, planx::db::Point3{0, 0, 0}}, {11, planx::db::Point3{1, 0, 0}}};
}

planx::db::GroupList insert(const char* block, const char* layer = "0", bool attributes = false) {
    planx::db::GroupList g = {{0, str("INSERT")}, {8, str(layer)}, {2, str(block)}, {10, planx::db::Point3{5, 5, 0}}};
    // Group 66 announces that ATTRIB records follow, so an insert made with this flag must be
    // finished with a SEQEND.
    if (attributes) g.push_back({66, S(1)});
    return g;
}

// To be called between an insert made with its attributes flag and the SEQEND; an ATTRIB cannot
// stand alone in the drawing.
void attrib(const char* tag, const char* value) {
    make_entity({{0, str("ATTRIB")}, {10, planx::db::Point3{0, 0, 0}}, {40, 1.0}, {1, str(value)}, {2, str(tag)},
                 {70, S(0)}});
}

// A group list as "source{name=value,...}" with the values sorted.
std::map<std::string, texts> groups_of(const nlist* groups) {
    // Sorting makes a comparison independent of the order in which the values were read, while the
    // vector keeps repeated names. Groups of the same name fall together into one entry, and a
    // value without text counts as an empty one.
    std::map<std::string, texts> out;
    for (const nlist* g = groups; g; g = g->NEXT) {
        texts& v = out[g->STR1];
        for (const nlist* f = g->NESTED; f; f = f->NEXT) v.push_back(std::string(f->STR1) + "=" + (f->STR2 ? f->STR2 : ""));
        std::sort(v.begin(), v.end());
    }
    return out;
}

// Groups in their order as "source{name=value;...}".
std::string in_order(const nlist* groups) {
    // Unlike groups_of this keeps order and repetitions, so it shows where a value was inserted. A
    // missing name or value is written as nothing: a group with one nameless value reads
    // "incomplete{=;}".
    std::string out;
    for (const nlist* g = groups; g; g = g->NEXT) {
        out += std::string(g->STR1 ? g->STR1 : "") + "{";
        for (const nlist* f = g->NESTED; f; f = f->NEXT)
            out += std::string(f->STR1 ? f->STR1 : "") + "=" + (f->STR2 ? f->STR2 : "") + ";";
        out += "}";
    }
    return out;
}

// Writes the typed groups in exactly the format used for name lists above, so that the two strings
// can be compared directly.
std::string in_order(const field_value_groups& groups) {
    std::string out;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        out += std::string(groups[i].source) + "{";
        for (const field_value& v : groups[i].values) out += std::string(v.name) + "=" + std::string(v.value) + ";";
        out += "}";
    }
    return out;
}

// Builds the drawing anew for each test. Objects are made in an order that lets links point at
// something that exists: a target first, then what refers to it, and where two refer to each other
// the first is rewritten afterwards.
class FieldValues : public RecSession {
protected:
    // Objects by the names the tables of the tests use. Some tests add to it or walk through it,
    // so an object added in SetUp also joins those walks.
    std::map<std::string, ename> obj;
    nlist_ptr descriptions;

    void SetUp() override {
        RecSession::SetUp();
        // Extended data can be attached only under a registered application name, so this comes
        // before the first baseline.
        ASSERT_EQ(ads_regapp("_NRV_PLANX_BASELINE"), RTNORM);
        // The line types come before the layers, because DOORS is defined with HIDDEN.
        planx::test::add_ltype("HIDDEN", {0.25, -0.125});
        planx::test::add_ltype("DASHED", {0.5, -0.25});
        add_layer("WALLS", 3);
        // Color 1 and line type HIDDEN are what a door without its own color and line type must
        // report as its by-layer values.
        add_layer("DOORS", 1, 0, "HIDDEN");
        add_block("D1", {});
        add_block("TAGB", {{{0, str("ATTDEF")}, {10, planx::db::Point3{0, 0, 0}}, {40, 1.0}, {1, str("")}, {3, str("?")},
                            {2, str("_door_width")}, {70, S(0)}}},
                  2);
        const char* B = "_NRV_PLANX_BASELINE";
        // From (1,2) to (31,42) the baseline runs 30 across and 40 up, so its length is 50, the
        // _wall_length expected later. The wall data sits on this line, and the string 13007 names
        // the layer the wall is reported on.
        obj["baseline"] = entity({{0, str("LINE")}, {8, str("WALLS_BLINE")}, {10, planx::db::Point3{1, 2, 0}},
                                  {11, planx::db::Point3{31, 42, 0}}},
                                 planx({{12000, "BASELINE"}, {10001, "brick"}, {13007, "WALLS"}},
                                       {{13003, 96}, {13004, 108}}, B));
        // The wall face holds nothing but its kind and the handle of the baseline; style, heights
        // and length have to be found through that link.
        obj["wall face"] = entity(line("WALLS"), planx({{12000, "WALL"}, {13000, handle(obj["baseline"])}}));
        obj["door"] = entity(insert("D1", "DOORS"), planx({{12000, "DOOR"}, {10001, "hm"}}, {{18801, 36}, {18802, 84}}));
        // The marker's data is stored under the baseline application, not under the default one,
        // so reading it as a door needs both the other application name and the link 18807.
        obj["door marker"] = entity(line(), planx({{12000, "S_DOOR"}, {18807, handle(obj["door"])}}, {}, B));
        // The height of 60.5 shows that a fraction is kept, where the whole numbers elsewhere must
        // come out without decimals.
        obj["window"] = entity(insert("D1"), planx({{12000, "WINDOW"}, {10001, "fixed"}}, {{18801, 48}, {18802, 60.5}}));
        obj["custom"] = entity(insert("D1"), planx({{12000, "CUSTOM_OPENING"}}, {{18801, 30}, {18802, 40}}));
        for (const char* k : {"STAIR", "ROOF", "COLUMN_GRID", "PARKING_STALL", "CASING", "SWAP_BLK", "NAV_BLK"})
            obj[k] = entity(insert("D1"), planx({{12000, k}}));
        // A closed rectangle of 10 by 20: area 200, and perimeter 60 counting the closing side,
        // which has no vertex of its own.
        make_entity({{0, str("POLYLINE")}, {66, S(1)}, {10, planx::db::Point3{0, 0, 0}}, {70, S(1)}});
        for (auto p : {planx::db::Point3{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}})
            make_entity({{0, str("VERTEX")}, {10, p}});
        make_entity({{0, str("SEQEND")}});
        obj["AREABND"] = newest();  // a complex entity is made at its end
        set_xdata(obj["AREABND"], planx({{12000, "AREABND"}}));
        // Color, line type and thickness are set on the line itself and differ from those of its
        // layer DOORS, so the values reported must be its own and carry no by-layer mark.
        obj["line"] = entity({{0, str("LINE")}, {8, str("DOORS")}, {62, S(5)}, {6, str("DASHED")}, {39, 2.5},
                              {10, planx::db::Point3{0, 0, 0}}, {11, planx::db::Point3{3, 4, 0}}});
        obj["circle"] = entity({{0, str("CIRCLE")}, {10, planx::db::Point3{0, 0, 0}}, {40, 2.0}});
        obj["arc"] = entity({{0, str("ARC")}, {10, planx::db::Point3{0, 0, 0}}, {40, 2.0}, {50, 0.0}, {51, 1.0}});
        // A tag of the door, with its attribute; the door lists its tag.
        make_entity(insert("TAGB", "0", true));
        attrib("_door_width", "3'-0\"");
        make_entity({{0, str("SEQEND")}});
        obj["tag"] = newest();
        set_xdata(obj["tag"], planx({{12000, "TAG"}, {10025, handle(obj["door"])}}));
        // The door's present chain is read and extended, then written back whole. A fresh chain
        // with just the tag group would replace the door's kind, style and sizes.
        resbuf* door_x = nullptr;
        xdata_get(obj["door"].n, "_NRV_PLANX", &door_x);
        // The second handle names no object; readers of the door's tags have to pass over it and
        // still deliver the first.
        xtag_set_text_group(&door_x, 10026, 1005, {handle(obj["tag"]), "FFFF"}, "_NRV_PLANX");
        set_xdata(obj["door"], door_x);
        // A tag of a tag, a tag of itself, two tags of each other, a tag of an erased object.
        obj["tag of tag"] = entity(insert("D1"), planx({{12000, "TAG"}, {10025, handle(obj["tag"])}}));
        // Its own handle is known only once the entity exists, so it is made without a link and
        // then given data that points to itself.
        obj["self tag"] = entity(insert("D1"), planx({{12000, "TAG"}}));
        set_xdata(obj["self tag"], planx({{12000, "TAG"}, {10025, handle(obj["self tag"])}}));
        // Each of the two needs the handle of the other: a is made without a link, b points to a,
        // and then a is rewritten to point to b.
        obj["ring a"] = entity(insert("D1"), planx({{12000, "TAG"}}));
        obj["ring b"] = entity(insert("D1"), planx({{12000, "TAG"}, {10025, handle(obj["ring a"])}}));
        set_xdata(obj["ring a"], planx({{12000, "TAG"}, {10025, handle(obj["ring b"])}}));
        const ename gone = entity(line());
        // The target's handle is stored while the target still exists, and the target is erased
        // afterwards. What remains is a well-formed handle whose object is gone.
        obj["stale tag"] = entity(insert("D1"), planx({{12000, "TAG"}, {10025, handle(gone)}}));
        ads_entdel(gone.n);
        // The styles' descriptions as the scan gives them.
        nlist* wall = nlist_new("WALL", nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
        wall->NESTED = nlist_new("BRICK", "Brick wall", nullptr, 0, 0, 0.0, nullptr, nullptr);
        nlist* door = nlist_new("DOOR", nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
        door->NESTED = nlist_new("hm", "Hollow metal", nullptr, 0, 0, 0.0, nullptr, nullptr);
        nlist_insert(slot_of(descriptions), wall, NLIST_LAST);
        nlist_insert(slot_of(descriptions), door, NLIST_LAST);
        // Messages printed while the drawing was built must not count in tests that expect no
        // output.
        clear_output();
    }
    void TearDown() override {
        // The settings are shared by the tests of the process, so a spy level left on would add
        // messages to the tests that follow.
        planx::settings().spy = 0;
        RecSession::TearDown();
    }
};

// Runs the table twice, quiet and with spy on: the results must be the same and only the messages
// may differ. A plain line succeeds with an empty kind, while a broken or circular link fails with
// an empty kind. "tag of tag" takes two steps, first to the tag and then to the door.
TEST_F(FieldValues, WhatAPickedEntityStandsFor) {
    struct row {
        const char* picked;
        int result;
        const char* kind;
        const char* object;  // what the name becomes; null: unchanged
        const char* spy;     // printed with spy on
    } rows[] = {
        {"baseline", 1, "BASELINE", nullptr, nullptr},
        {"wall face", 1, "BASELINE", "baseline", nullptr},
        {"door", 1, "DOOR", nullptr, nullptr},
        {"door marker", 1, "DOOR", "door", nullptr},
        {"tag", 1, "DOOR", "door", "Tag selected, referencing tagged object ..."},
        {"tag of tag", 1, "DOOR", "door", "Tag selected, referencing tagged object ..."},
        {"window", 1, "WINDOW", nullptr, nullptr},
        {"STAIR", 1, "STAIR", nullptr, nullptr},
        {"SWAP_BLK", 1, "SWAP_BLK", nullptr, nullptr},
        {"line", 1, "", nullptr, nullptr},
        {"stale tag", 0, "", nullptr, "SPY: stale handle (tag link)."},
        {"self tag", 0, "", nullptr, "SPY: tag link leads round in a circle."},
        {"ring a", 0, "", nullptr, "SPY: tag link leads round in a circle."},
    };
    for (int spy : {0, 1}) {
        planx::settings().spy = spy;
        for (const row& r : rows) {
            clear_output();
            ads_name e;
            // Works on a copy, since the call replaces the name by that of the object it stands
            // for, and obj must keep the name picked.
            ads_name_set(obj[r.picked].n, e);
            field_object o;
            // Starts with a wrong value so that a call that fails must be seen to clear the kind,
            // not just to leave it alone.
            std::string kind = "x";
            EXPECT_EQ(field_entity_kind(e, o, kind, 0), r.result) << r.picked;
            EXPECT_EQ(kind, r.kind) << r.picked;
            if (r.result && r.object) {
                EXPECT_TRUE(ads_name_equal(e, obj[r.object].n)) << r.picked;
            }
            if (r.result) {
                EXPECT_TRUE(ads_name_equal(o.ename, e)) << r.picked;
            }
            if (spy && r.spy) {
                EXPECT_NE(out().find(r.spy), std::string::npos) << r.picked << out();
            }
            // With spy off even a broken link is reported by the result alone, without a message.
            if (!spy) {
                EXPECT_EQ(out(), "") << r.picked;
            }
        }
    }
    // Announced when asked for.
    planx::settings().spy = 0;
    clear_output();
    ads_name e;
    ads_name_set(obj["tag"].n, e);
    field_object o;
    std::string kind;
    // The last argument asks for the announcement, which must then appear although spy is off.
    ASSERT_EQ(field_entity_kind(e, o, kind, 1), 1);
    EXPECT_EQ(out(), "\nTag selected, referencing tagged object ...");
}

// Each sized object gives its values twice, under general names such as _width and under names of
// its own kind such as _door_width. Marker and wall face are picked in place of the door and the
// baseline, so the values also prove that the link was followed. The expected lists must be
// written in sorted order, as groups_of sorts what it reads.
TEST_F(FieldValues, ProgramFieldsOfEveryKind) {
    struct row {
        const char* picked;
        texts values;
    } rows[] = {
        {"wall face",
         {"_description=Brick wall", "_objtype=WALL", "_style=brick", "_wall_description=Brick wall",
          "_wall_end_height=108", "_wall_length=50", "_wall_st_height=96", "_wall_style=brick"}},
        {"door marker",
         {"_description=Hollow metal", "_door_description=Hollow metal", "_door_height=84", "_door_style=hm",
          "_door_width=36", "_height=84", "_objtype=DOOR", "_style=hm", "_width=36"}},
        {"window",
         {"_height=60.5", "_objtype=WINDOW", "_style=fixed", "_width=48", "_win_height=60.5", "_win_style=fixed",
          "_win_width=48"}},
        {"custom", {"_cust_height=40", "_cust_width=30", "_height=40", "_objtype=CUSTOM OPENING", "_width=30"}},
        {"STAIR", {"_objtype=STAIRWAY"}},
        {"ROOF", {"_objtype=ROOF"}},
        {"COLUMN_GRID", {"_objtype=COLUMN GRID"}},
        {"PARKING_STALL", {"_objtype=PARKING STALL"}},
        {"AREABND", {"_objtype=AREA BOUNDARY"}},
        {"CASING", {"_objtype=CASING"}},
        {"SWAP_BLK", {"_objtype=INSERT"}},
        {"NAV_BLK", {"_objtype=INSERT"}},
        {"line", {"_objtype=LINE"}},
    };
    for (const row& r : rows) {
        ads_name e;
        ads_name_set(obj[r.picked].n, e);
        field_object o;
        std::string kind;
        ASSERT_EQ(field_entity_kind(e, o, kind, 0), 1) << r.picked;
        nlist_ptr groups;
        field_object_values(o, kind, slot_of(groups), descriptions.get());
        // Compares the whole map, so a group other than PLANX would fail as well as a missing or
        // additional value.
        EXPECT_EQ(groups_of(groups.get()), (std::map<std::string, texts>{{"PLANX", r.values}})) << r.picked;
    }
    // Without descriptions the description fields are left out.
    field_object o;
    std::string kind;
    ads_name e;
    ads_name_set(obj["door"].n, e);
    ASSERT_EQ(field_entity_kind(e, o, kind, 0), 1);
    nlist_ptr groups;
    field_object_values(o, kind, slot_of(groups), nullptr);
    // The door gives nine values with descriptions; without _description and _door_description
    // seven remain.
    EXPECT_EQ(groups_of(groups.get())["PLANX"].size(), 7u);
    EXPECT_EQ(out(), "");
}

// The typed groups a report row is made of hold what the name lists of the same reads hold, in
// the same order, for every object; a record style named like a source shares its group.
TEST_F(FieldValues, TypedGroupsAgreeWithNameLists) {
    ads_regapp("ADE");  // the session may have it already
    // The stored sizes and style are those of the fixture's door, so what differs in this object
    // is the record data added below.
    resbuf* x = planx({{12000, "DOOR"}, {10001, "hm"}}, {{18801, 36}, {18802, 84}});
    resbuf* tail = x;
    while (tail->rbnext) tail = tail->rbnext;
    // One string for each shape a record can have: style, field and value; escaped separators
    // inside a value or a style name; a plain name=value, which belongs to the group ADE; a style
    // called Planx, differing from the program's source in case; a style without a field; and a
    // field given twice. Each of them shows in the text expected at the end.
    tail->rbnext = ads_buildlist(1001, "ADE", 1002, "{", 1000, "#_NRV|door|cost=12", 1000, "_NRV|door|note=a\\|b\\=c",
                                 1000, "supplier=acme", 1000, "_NRV|Planx|_objtype=mine", 1000, "_NRV|odd\\|style|k=v",
                                 1000, "_NRV|incomplete", 1000, "#qty=3", 1000, "_NRV|door|cost=13", 1002, "}", 0);
    obj["recorded"] = entity(insert("D1", "DOORS"), x);
    field_name_set asked;
    // Written in another case than the field it asks for: the result below contains _door_style
    // all the same.
    asked.add("_DOOR_style");
    asked.add("_objtype");
    asked.add("_width");
    const field_name_set* wanted = &asked;
    int compared = 0;
    std::string recorded;
    field_value_groups typed;  // reused, as the row collection does
    for (const auto& [name, picked] : obj)
        for (const field_name_set* w : {static_cast<const field_name_set*>(nullptr), wanted}) {
            ads_name e;
            ads_name_set(picked.n, e);
            field_object o;
            std::string kind;
            // The tags with a stale or circular link stand for no object and are passed over here.
            if (!field_entity_kind(e, o, kind, 0)) continue;
            nlist_ptr list;
            // Both routes have to call their readers in this same sequence, because the order of
            // groups and values depends on it and the comparison below is sensitive to order.
            if (o.xdata) ade_read_groups(o.xdata, slot_of(list));
            field_attrib_values(e, slot_of(list));
            field_tag_attrib_values(o, slot_of(list));
            field_object_values(o, kind, slot_of(list), descriptions.get(), w);
            field_acad_values(o, kind, slot_of(list), 0xfff);
            // Nothing of the object before may stay in the reused groups, or it would show up as
            // values of this one.
            typed.clear();
            if (o.xdata) field_record_values(o.xdata, typed);
            field_attrib_values(e, typed);
            field_tag_attrib_values(o, typed);
            field_object_values(o, kind, typed, descriptions.get(), w);
            field_acad_values(o, kind, typed, 0xfff);
            EXPECT_EQ(in_order(typed), in_order(list.get())) << name;
            if (name == "recorded" && w) recorded = in_order(typed);
            ++compared;
        }
    // Guards against a loop that skips nearly everything and so passes. Of the 24 objects four are
    // refused, which leaves 20 read twice, 40 comparisons.
    EXPECT_GT(compared, 30);
    // Escapes resolved, the record style "Planx" taking the program's values in front of its own.
    EXPECT_NE(recorded.find("door{cost=12;note=a|b=c;cost=13;}ADE{supplier=acme;qty=3;}"
                            "Planx{_width=36;_door_style=hm;_objtype=DOOR;_objtype=mine;}odd|style{k=v;}incomplete{=;}"),
              std::string::npos)
        << recorded;
    // Finding the text at position 0 means that it begins with ACAD: this group comes first
    // although it is read last.
    EXPECT_EQ(recorded.rfind("ACAD{", 0), 0u) << recorded;
}

// Rows as text: kind, number and handles, then each cell in order with its number, text, whether
// empty, value and rounded value (all digits).
std::string rows_text(const report_rows& rows) {
    // Without a precision to_chars writes the shortest text that reads back as the same double, so
    // two values that differ in their last bit also differ here.
    auto number = [](double v) {
        char buf[40];
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    };
    std::string out;
    for (const report_row& r : rows) {
        out += std::to_string(r.kind) + "#" + std::to_string(r.index) + "[";
        for (const std::string& h : r.handles) out += h + " ";
        out += "]";
        for (const report_cell& c : r.cells)
            out += " " + std::to_string(c.index) + ":" + c.text + (c.empty ? ":e:" : ":f:") + number(c.value) + ":" +
                   number(c.rounded);
        out += "\n";
    }
    return out;
}

// Collecting and condensing in one pass gives the rows, the messages and the warnings of
// collecting and then condensing, with a quantity field or without (totals in place or none);
// and the cells an object gives are the same among objects with its values as when it is alone.
TEST_F(FieldValues, OnePassCondensingAgreesWithCollectingThenCondensing) {
    ads_regapp("ADE");
    planx::settings().verbose = 1;  // duplicate values are warned about
    // Makes a door with the given style, sizes and cost record, and returns its handle. The
    // handles are kept to recognize the condensed row.
    auto door = [&](const char* style, double w, double h, const char* cost) {
        resbuf* x = planx({{12000, "DOOR"}, {10001, style}}, {{18801, w}, {18802, h}});
        resbuf* tail = x;
        while (tail->rbnext) tail = tail->rbnext;
        tail->rbnext = ads_buildlist(1001, "ADE", 1002, "{", 1000, cost, 1000, "supplier=acme", 1002, "}", 0);
        return handle(entity(insert("D1", "DOORS"), x));
    };
    const std::string same[] = {door("hm", 36, 84, "#_NRV|door|cost=12"), door("hm", 36, 84, "#_NRV|door|cost=12"),
                                door("hm", 36, 84, "#_NRV|door|cost=12")};
    // Differs from the three in height and in the case of the style name, and must not join their
    // row.
    door("HM", 36, 80, "#_NRV|door|cost=12");
    const std::string same_cost = door("hm", 36, 84, "#_NRV|door|cost=12.0");  // 12 as the cell shows it
    // Two costs and a record style "Planx" giving a second _objtype: warned in every route.
    for (int i = 0; i < 2; ++i) {
        resbuf* x = planx({{12000, "DOOR"}, {10001, "hm"}}, {{18801, 36}, {18802, 84}});
        resbuf* tail = x;
        while (tail->rbnext) tail = tail->rbnext;
        tail->rbnext = ads_buildlist(1001, "ADE", 1002, "{", 1000, "#_NRV|door|cost=12", 1000, "_NRV|Planx|_objtype=mine",
                                     1000, "#_NRV|door|cost=13", 1002, "}", 0);
        entity(insert("D1", "DOORS"), x);
    }
    ads_name all;
    // "_X" selects from the whole drawing, so the fixture's walls, tags and broken links go
    // through both routes too.
    ASSERT_EQ(ads_ssget("_X", nullptr, nullptr, nullptr, all), RTNORM);
    enum { quantity, quantity_and_in_place, in_place, plain };
    // The four combinations of a quantity field present or not and totals in place or not.
    for (int variant : {quantity, quantity_and_in_place, in_place, plain}) {
        report_fields fields;
        for (const auto& [source, name, type] : std::vector<std::array<const char*, 3>>{
                 {"PLANX", "_objtype", "C"}, {"PLANX", "_style", "C"}, {"PLANX", "_width", "N"},
                 {"PLANX", "_height", "N"}, {"ACAD", "_layer", "C"}, {"ATTRIB", "_door_width", "C"},
                 {"door", "cost", "N"}, {"ADE", "supplier", "C"}})
            fields.push_back(report_field_node(source, name, type, 2));
        if (variant == quantity || variant == quantity_and_in_place)
            fields.push_back(report_field_node("PLANX", "_quantity", "N", 0));
        // Index 6 is the cost field in the list above; a field inserted before it would move this
        // setting to another column.
        if (variant != quantity && variant != plain) fields[6].spec.totals_in_place = 1;
        // Numbers are given after the quantity field has been added, so that it is included.
        report_fields_renumber(fields);
        report_rows two_steps, one_pass;
        std::vector<std::string> picked_a, picked_b;
        clear_output();
        ASSERT_EQ(report_collect_rows(all, fields, two_steps, picked_a, all), 1);
        // Condensing changes the rows in place, so the uncondensed ones are copied first; the
        // check of single objects below needs them.
        const report_rows collected = two_steps;
        report_condense_quantity(fields, two_steps);
        // Holds what both steps printed together, to be compared with the output of the single
        // pass.
        const std::string said = out();
        clear_output();
        ASSERT_EQ(report_collect_condensed(all, fields, one_pass, picked_b, all), 1);
        EXPECT_EQ(out(), said) << variant;
        EXPECT_EQ(rows_text(one_pass), rows_text(two_steps)) << variant;
        EXPECT_EQ(picked_b, picked_a) << variant;
        // Without this the comparison of messages could succeed with two empty texts.
        EXPECT_NE(said.find("Duplicate entry found"), std::string::npos) << said;
        if (variant == quantity) {
            // The brackets make this an exact match of the row's handles: the three equal doors
            // and the one whose cost is written 12.0, in the order they were made, and no other.
            // The door of height 80 and the two doors with two costs stay out.
            const std::string joined = same[0] + " " + same[1] + " " + same[2] + " " + same_cost + " ";
            EXPECT_NE(rows_text(one_pass).find("[" + joined + "]"), std::string::npos) << rows_text(one_pass);
        }
        // Each object alone gives the cells it gave among the others.
        for (const report_row& r : collected) {
            ads_name e, one;
            // An uncondensed row is traced back to its object by its first handle, and a selection
            // of that one object is made.
            ASSERT_EQ(ads_handent(r.handles.at(0).c_str(), e), RTNORM);
            ASSERT_EQ(ads_ssadd(e, nullptr, one), RTNORM);
            report_rows alone;
            std::vector<std::string> none;
            ASSERT_EQ(report_collect_rows(one, fields, alone, none, nullptr), 1);
            ads_ssfree(one);
            ASSERT_EQ(alone.size(), 1u);
            report_row expected = r;
            // The row number depends on the place in the selection; alone, the object is number 0,
            // so only this number is adjusted before comparing.
            expected.index = 0;
            EXPECT_EQ(rows_text(alone), rows_text(report_rows{expected})) << r.handles[0];
        }
    }
    ads_ssfree(all);
}

// Objects stored alike share their row whatever their places and links; any difference in what
// the readers read parts them, even when it is all that differs from an object met before.
TEST_F(FieldValues, ObjectsStoredAlikeShareTheirRow) {
    ads_regapp("ADE");
    // The defaults describe one door, and each entry of the table below names just the members in
    // which it differs.
    struct door_data {
        const char* layer = "DOORS";
        int color = -1;  // -1: none stored (by layer)
        double x = 5, width = 36;
        const char* cost = "#_NRV|door|cost=12";
        const char* link = nullptr;  // a handle kept under the door's tags
    };
    auto door = [&](const door_data& d) {
        resbuf* x = planx({{12000, "DOOR"}, {10001, "hm"}}, {{18801, d.width}, {18802, 84}});
        if (d.link) xtag_set_text_group(&x, 10026, 1005, {d.link}, "_NRV_PLANX");
        resbuf* tail = x;
        while (tail->rbnext) tail = tail->rbnext;
        tail->rbnext = ads_buildlist(1001, "ADE", 1002, "{", 1000, d.cost, 1000, "supplier=acme", 1002, "}", 0);
        planx::db::GroupList g = {{0, str("INSERT")}, {8, str(d.layer)}, {2, str("D1")}, {10, planx::db::Point3{d.x, 5, 0}}};
        // No color group is written for -1, because an entity without a stored color takes its
        // layer's. An explicit 1 looks the same on the red layer but is stored differently.
        if (d.color >= 0) g.push_back({62, S(d.color)});
        return handle(entity(g, x));
    };
    // The start and the length are separate, so that a wall can be moved without changing any
    // value read from it.
    auto baseline = [&](double x0, double length) {
        return handle(entity({{0, str("LINE")}, {8, str("WALLS_BLINE")}, {10, planx::db::Point3{x0, 0, 0}},
                              {11, planx::db::Point3{x0 + length, 0, 0}}},
                             planx({{12000, "BASELINE"}, {10001, "brick"}, {13007, "WALLS"}}, {{13003, 96}, {13004, 108}},
                                   "_NRV_PLANX_BASELINE")));
    };
    // Any two existing handles would do as links; they have to differ from each other, not to name
    // tags.
    const std::string tag_a = handle(obj["tag"]), tag_b = handle(obj["door"]);
    // Each object and the first object whose row it joins (itself when none).
    const struct {
        std::string handle;
        // An index into this array. Entries 0, 1 and 2 share a row, 7 joins 5 because both cost
        // 13, and 10 joins 8 because both are 50 long; the eleven objects give seven rows. An
        // entry inserted in the middle shifts the numbers after it.
        int joins;
    } objects[] = {
        {door({.link = tag_a.c_str()}), 0},
        {door({.x = 50, .link = tag_b.c_str()}), 0},  // elsewhere, another link
        {door({}), 0},                                // no link
        {door({.layer = "0", .link = tag_a.c_str()}), 3},
        {door({.color = 1, .link = tag_a.c_str()}), 4},  // red, as its layer, but not by layer
        {door({.cost = "#_NRV|door|cost=13", .link = tag_a.c_str()}), 5},
        {door({.width = 30, .link = tag_a.c_str()}), 6},
        {door({.x = 80, .cost = "#_NRV|door|cost=13"}), 5},
        {baseline(0, 50), 8},
        {baseline(0, 20), 9},  // shorter
        {baseline(100, 50), 8},
    };
    ads_name set = {0, 0};
    for (const auto& o : objects) {
        ads_name e;
        ASSERT_EQ(ads_handent(o.handle.c_str(), e), RTNORM);
        // In the first round the set is still a null name, so a null pointer is passed and a new
        // set is made; later rounds add to that set.
        ASSERT_EQ(ads_ssadd(e, set[0] || set[1] ? set : nullptr, set), RTNORM);
    }
    report_fields fields;
    for (const auto& [source, name, type] : std::vector<std::array<const char*, 3>>{
             {"PLANX", "_objtype", "C"}, {"PLANX", "_style", "C"}, {"PLANX", "_width", "N"},
             {"PLANX", "_wall_length", "N"}, {"ACAD", "_layer", "C"}, {"ACAD", "_color", "C"}, {"door", "cost", "N"},
             {"ADE", "supplier", "C"}, {"PLANX", "_quantity", "N"}})
        fields.push_back(report_field_node(source, name, type, 2));
    report_fields_renumber(fields);
    report_rows rows;
    std::vector<std::string> picked;
    ASSERT_EQ(report_collect_condensed(set, fields, rows, picked, set), 1);
    std::map<int, std::string> expected;  // by first object: the handles of its row
    // The map is ordered by the first object of each row, so the comparison below covers the order
    // of the rows as well as who shares them.
    for (const auto& o : objects) expected[o.joins] += o.handle + " ";
    std::vector<std::string> want, got;
    for (const auto& [first, handles] : expected) want.push_back(handles);
    for (const report_row& r : rows) {
        std::string handles;
        for (const std::string& h : r.handles) handles += h + " ";
        got.push_back(handles);
    }
    EXPECT_EQ(got, want) << rows_text(rows);
    // Objects that share a row are still counted as picked one by one, eleven in this case.
    EXPECT_EQ(picked.size(), std::size(objects));
    // Each object alone gives the cells its row shows.
    report_rows all;
    std::vector<std::string> none;
    // Collecting without condensing gives one row for each object, alike or not. Each is compared
    // with the object read alone, so values taken over from another object would be noticed.
    ASSERT_EQ(report_collect_rows(set, fields, all, none, nullptr), 1);
    ASSERT_EQ(all.size(), std::size(objects));
    for (const report_row& r : all) {
        ads_name e, one;
        ASSERT_EQ(ads_handent(r.handles.at(0).c_str(), e), RTNORM);
        ASSERT_EQ(ads_ssadd(e, nullptr, one), RTNORM);
        report_rows alone;
        ASSERT_EQ(report_collect_rows(one, fields, alone, none, nullptr), 1);
        ads_ssfree(one);
        ASSERT_EQ(alone.size(), 1u);
        report_row expected_row = r;
        expected_row.index = 0;
        EXPECT_EQ(rows_text(alone), rows_text(report_rows{expected_row})) << r.handles[0];
    }
    ads_ssfree(set);
}

// What a key of an object's stored values covers, and when its values depend on more.
TEST_F(FieldValues, KeysOfStoredValues) {
    // Gives the key, or "none" when none can be made. The text starts as "unset", so a refusal
    // must also empty it: the check ties the result to whether the key is empty.
    auto key = [&](const char* picked, bool attrib = false, int mask = ACAD_LAYER) {
        ads_name e;
        ads_name_set(obj[picked].n, e);
        field_object o;
        std::string kind;
        EXPECT_EQ(field_entity_kind(e, o, kind, 0), 1) << picked;
        std::string k = "unset";
        const bool made = field_values_key(o, kind, attrib, mask, k);
        EXPECT_EQ(made, !k.empty()) << picked;
        return made ? k : std::string("none");
    };
    // A door and its marker and tag stand for one object: one key.
    EXPECT_EQ(key("door marker"), key("door"));
    EXPECT_EQ(key("tag"), key("door"));
    EXPECT_EQ(key("wall face"), key("baseline"));
    for (const char* other : {"window", "custom", "STAIR", "ROOF", "line", "circle", "baseline"})
        EXPECT_NE(key(other), key("door")) << other;
    // Both report _objtype=INSERT, yet they are stored as different kinds, so the keys must part
    // them.
    EXPECT_NE(key("SWAP_BLK"), key("NAV_BLK"));
    // Attributes, the handle, the area and the perimeter are not in the stored values read.
    const struct {
        bool attrib;
        int mask;
        bool made;
    } rows[] = {
        {false, 0, true},
        {false, 0xfff & ~(ACAD_HANDLE | ACAD_AREA | ACAD_PERIMETER), true},
        {true, 0, false},
        {false, ACAD_HANDLE, false},
        {false, ACAD_AREA | ACAD_LAYER, false},
        {false, ACAD_PERIMETER, false},
    };
    for (const auto& r : rows) EXPECT_EQ(key("door", r.attrib, r.mask) != "none", r.made) << r.mask;
}

// Reads the values the host keeps, restricted by the mask. Color 256 is by layer, and the names
// ending in _bl resolve it to the layer's value. Either of the area and perimeter bits brings both
// values. The door and the open arc have no area to report and give nothing.
TEST_F(FieldValues, HostFieldsOfEntities) {
    const int all = 0xfff;
    struct row {
        const char* picked;
        int mask;
        texts values;
    } rows[] = {
        {"door", all,
         {"_blockname=D1", "_color=256", "_color_bl=1", "_color_blc=1-RED  (BYLAYER)", "_etype=INSERT",
          "_handle=" + handle(obj["door"]), "_layer=DOORS", "_linetype=BYLAYER", "_linetype_bl=HIDDEN (BYLAYER)",
          "_thickness=0"}},
        // A wall reports the layer of its wall, not of its baseline.
        {"wall face", ACAD_LAYER | ACAD_COLOR_BL | ACAD_ETYPE, {"_color_bl=3", "_etype=LINE", "_layer=WALLS"}},
        {"line", all,
         {"_color=5", "_color_bl=5", "_color_blc=5-BLUE", "_etype=LINE", "_handle=" + handle(obj["line"]),
          "_layer=DOORS", "_linetype=DASHED", "_linetype_bl=DASHED", "_thickness=2.5"}},
        {"AREABND", ACAD_AREA, {"_area=200", "_perimeter=60"}},
        {"AREABND", ACAD_PERIMETER | ACAD_LAYER, {"_area=200", "_layer=0", "_perimeter=60"}},
        {"arc", ACAD_AREA | ACAD_PERIMETER, {}},
        {"door", ACAD_AREA, {}},
    };
    for (const row& r : rows) {
        ads_name e;
        ads_name_set(obj[r.picked].n, e);
        field_object o;
        std::string kind;
        ASSERT_EQ(field_entity_kind(e, o, kind, 0), 1) << r.picked;
        nlist_ptr groups;
        field_acad_values(o, kind, slot_of(groups), r.mask);
        // Indexing the map makes an empty list when there is no ACAD group, so a row that expects
        // nothing accepts a missing group.
        EXPECT_EQ(groups_of(groups.get())["ACAD"], r.values) << r.picked;
    }
    // A circle's area and circumference.
    ads_name e;
    ads_name_set(obj["circle"].n, e);
    field_object o;
    std::string kind;
    ASSERT_EQ(field_entity_kind(e, o, kind, 0), 1);
    nlist_ptr groups;
    field_acad_values(o, kind, slot_of(groups), ACAD_AREA);
    const nlist* area = nlist_find_str(field_group(slot_of(groups), "ACAD")->NESTED, "_area", 1);
    ASSERT_NE(area, nullptr);
    // Radius 2 gives an area of 4 times pi, about 12.566. It is compared as a number with a
    // tolerance because the value passes through text.
    EXPECT_NEAR(std::atof(area->STR2), 4 * std::numbers::pi, 1e-9);
}

TEST_F(FieldValues, AttributesOfInsertsAndOfTags) {
    nlist_ptr groups;
    field_attrib_values(obj["tag"].n, slot_of(groups));
    // The attribute was made with the tag _door_width; the name comes out in upper case while the
    // value is left unchanged.
    EXPECT_EQ(groups_of(groups.get()), (std::map<std::string, texts>{{"ATTRIB", {"_DOOR_WIDTH=3'-0\""}}}));
    // Starts again from an empty list, so that the null check after it speaks for the door alone.
    groups.reset();
    // An insert without attributes gives nothing.
    field_attrib_values(obj["door"].n, slot_of(groups));
    EXPECT_EQ(groups.get(), nullptr);
    // The door's tags: the tag found, the handle that names nothing skipped.
    ads_name e;
    ads_name_set(obj["door"].n, e);
    field_object o;
    std::string kind;
    ASSERT_EQ(field_entity_kind(e, o, kind, 0), 1);
    field_tag_attrib_values(o, slot_of(groups));
    // The same single attribute as above, this time reached from the door through its list of
    // tags. One value shows that the handle FFFF added nothing.
    EXPECT_EQ(groups_of(groups.get()), (std::map<std::string, texts>{{"ATTRIB", {"_DOOR_WIDTH=3'-0\""}}}));
}

TEST_F(FieldValues, FieldsATagBlockAsksFor) {
    add_block("TAGS",
              {
                  {{0, str("ATTDEF")}, {10, planx::db::Point3{0, 0, 0}}, {40, 1.0}, {1, str("")}, {3, str("?")},
                   {2, str("_LAYER")}, {70, S(0)}},
                  {{0, str("ATTDEF")}, {10, planx::db::Point3{0, 0, 0}}, {40, 1.0}, {1, str("")}, {3, str("?")},
                   {2, str("_WIDTH")}, {70, S(0)}},
                  {{0, str("ATTDEF")}, {10, planx::db::Point3{0, 0, 0}}, {40, 1.0}, {1, str("")}, {3, str("?")},
                   {2, str("room")}, {70, S(0)}},
                  {{0, str("ATTDEF")}, {10, planx::db::Point3{0, 0, 0}}, {40, 1.0}, {1, str("x")}, {3, str("?")},
                   {2, str("fixed")}, {70, S(2)}},
                  {{0, str("ATTDEF")}, {10, planx::db::Point3{0, 0, 0}}, {40, 1.0}, {1, str("")}, {3, str("?")},
                   {2, str("_width")}, {70, S(0)}},
                  {{0, str("LINE")}, {10, planx::db::Point3{0, 0, 0}}, {11, planx::db::Point3{1, 1, 0}}},
              },
              2);
    std::vector<std::pair<std::string, std::string>> names;
    ASSERT_EQ(field_names_of_block("TAGS", names), 1);
    // The source follows from the name: a host field goes to ACAD, a program field to PLANX, and
    // an unknown name such as room to "*", which leaves the source open. Names are in upper case,
    // so _WIDTH and _width count once. The constant attribute and the line ask for nothing.
    EXPECT_EQ(names, (std::vector<std::pair<std::string, std::string>>{
                         {"ACAD", "_LAYER"}, {"PLANX", "_WIDTH"}, {"*", "ROOM"}}));
    ASSERT_EQ(field_names_of_block("D1", names), 1);
    // The three names of the call before must be gone: the result is replaced, not extended.
    EXPECT_TRUE(names.empty());
    // A block that does not exist gives 0, unlike one that exists but has no attributes.
    EXPECT_EQ(field_names_of_block("NO_SUCH", names), 0);
}

TEST_F(FieldValues, SourcesAFieldListAsks) {
    report_fields fields = {report_field_node("door", "cost", "N", 0), report_field_node("acad", "_LAYER", "C", 0),
                            report_field_node("ACAD", "_area", "N", 0), report_field_node("ACAD", "_nothing", "C", 0),
                            report_field_node("Attrib", "x", "C", 0)};
    field_sources s;
    field_sources_scan(fields, s);
    EXPECT_TRUE(s.attrib);
    EXPECT_TRUE(s.acad);
    EXPECT_FALSE(s.planx);
    // The two known ACAD names each set their bit whatever the case of the source, and _nothing
    // sets none although it still counts as an ACAD field.
    EXPECT_EQ(s.mask, ACAD_LAYER | ACAD_AREA);
    EXPECT_EQ(s.descriptions, nullptr);
    // Field matching: source patterns without regard to case, names likewise, the first wins.
    EXPECT_EQ(field_match(fields, "DOOR", "COST"), &fields[0]);
    EXPECT_EQ(field_match(fields, "ACAD", "_layer"), &fields[1]);
    EXPECT_EQ(field_match(fields, "window", "cost"), nullptr);
    fields.push_back(report_field_node("d*", "frame", "C", 0));
    // The first entry matches the source door but not the name frame, so the search has to go on
    // to the pattern d*, now at index 5.
    EXPECT_EQ(field_match(fields, "door", "frame"), &fields[5]);
    // Here the source alone decides. DOOR fits both "door" and "d*", and the earlier entry is
    // returned; dx fits just the pattern.
    EXPECT_EQ(field_source_match(fields, "DOOR"), &fields[0]);
    EXPECT_EQ(field_source_match(fields, "dx"), &fields[5]);
    EXPECT_EQ(field_source_match(fields, "window"), nullptr);
}

TEST_F(FieldValues, TextsOfCells) {
    // A text with n line breaks gives n + 1 lines: empty lines count, an empty text is one empty
    // line, and a final break opens one more.
    EXPECT_EQ(text_lines("a\n\nb"), (texts{"a", "", "b"}));
    EXPECT_EQ(text_lines(""), (texts{""}));
    EXPECT_EQ(text_lines("x\n"), (texts{"x", ""}));
    // With the C++ escapes resolved the input is a\nb\\c\; where backslash n becomes a line break,
    // a doubled backslash a single one, and an escaped semicolon loses its backslash.
    EXPECT_EQ(text_unescape("a\\nb\\\\c\\;"), "a\nb\\c;");
    // A backslash at the very end has nothing to escape and stays.
    EXPECT_EQ(text_unescape("end\\"), "end\\");
    // A letter after a space, hyphen or apostrophe starts a new word, the other letters become
    // small, and the two spaces are kept.
    EXPECT_EQ(text_capitalize("hELLO wORLD-wide o'neil  x"), "Hello World-Wide O'Neil  X");
    struct row {
        const char* value;
        // The whole text is compared, not its meaning: nothing stored, an empty text, F, false in
        // any case and a single 0 give F. Neither "00" nor " 0" is read as a number or trimmed, so
        // both give T, and so does "no".
        const char* text;
    } rows[] = {{nullptr, "F"}, {"", "F"}, {"F", "F"}, {"false", "F"}, {"FaLsE", "F"}, {"0", "F"},
                {"00", "T"},    {"yes", "T"}, {"T", "T"}, {" 0", "T"}, {"no", "T"}};
    for (const row& r : rows) EXPECT_EQ(bool_text(r.value), r.text) << (r.value ? r.value : "(none)");
}

}  // namespace
}  // namespace rec_test
