/*
 * Fills the host's current drawing along two paths. Symbol-table entries are built as objects and
 * placed in the drawing directly, while entities and blocks become result-buffer lists that go
 * through ads_entmake, one call for each record. Blocks and polylines are runs of such calls, so
 * their order matters.
 */
#include "support/drawing_builder.h"

#include "ads.h"
#include "host/db/db_resbuf.h"
#include "host/session/host_state.h"

#include <gtest/gtest.h>

#include <memory>

namespace planx::test {

namespace {

using S = std::int16_t;

std::string str(const char* s) { return s; }

}  // namespace

// Callers leave group 2 out of groups, since the name is inserted here in front of them. The entry
// is moved into the drawing, so the reference returned is fetched again by its id.
db::TableEntry& add_table_entry(const char* table, const char* name, db::GroupList groups) {
    db::Drawing& d = host::drawing();
    auto entry = std::make_unique<db::TableEntry>();
    entry->type = table;
    entry->name = name;
    entry->groups() = std::move(groups);
    entry->groups().insert(entry->groups().begin(), {2, std::string(name)});
    db::ObjId id = d.add(std::move(entry));
    d.ensure_table(table);
    d.place(id);
    return *d.edit_entry(id);
}

void add_layer(const char* name, int color, int flags, const char* ltype) {
    add_table_entry("LAYER", name, {{70, S(flags)}, {62, S(color)}, {6, str(ltype)}});
}

// Dashes {0.5, -0.25} give 73 the count 2, followed by the pairs 49/74 of 0.5, 0 and -0.25, 0.
void add_ltype(const char* name, const std::vector<double>& dashes) {
    db::GroupList g = {{70, S(0)}, {3, str("test")}, {72, S(65)}, {73, S(dashes.size())}, {40, 1.0}};
    for (double d : dashes) {
        g.push_back({49, d});
        g.push_back({74, S(0)});
    }
    add_table_entry("LTYPE", name, g);
}

void add_text_style(const char* name, double fixed, double width, double last, double oblique, int gen) {
    add_table_entry("STYLE", name,
                    {{70, S(0)}, {40, fixed}, {41, width}, {50, oblique}, {71, S(gen)}, {42, last}, {3, str("txt")},
                     {4, str("")}});
}

db::ObjId make_entity(const db::GroupList& groups) {
    db::Drawing& d = host::drawing();
    db::ResbufPtr rb(db::groups_to_resbuf(d, groups));
    int rc = ads_entmake(rb.get());
    // RTKWORD counts as success too, because ads_entmake answers it when an ENDBLK completes a
    // block. The check does not leave the function, so the last entity is still looked up after a
    // failure.
    EXPECT_TRUE(rc == RTNORM || rc == RTKWORD);
    ads_name n;
    if (ads_entlast(n) != RTNORM) return 0;
    return db::name_id(d, n);
}

db::ObjId add_line(db::Point3 a, db::Point3 b, const char* layer) {
    return make_entity({{0, str("LINE")}, {8, str(layer)}, {10, a}, {11, b}});
}

db::ObjId add_circle(db::Point3 center, double radius) {
    return make_entity({{0, str("CIRCLE")}, {10, center}, {40, radius}});
}

// The members have to come between BLOCK and ENDBLK, which is what makes them part of the
// definition.
void add_block(const char* name, const std::vector<db::GroupList>& members, int flags) {
    make_entity({{0, str("BLOCK")}, {2, str(name)}, {70, S(flags)}, {10, db::Point3{0, 0, 0}}});
    for (const auto& m : members) make_entity(m);
    make_entity({{0, str("ENDBLK")}});
}

db::ObjId add_insert(const char* block, db::Point3 at, double rotation) {
    return make_entity({{0, str("INSERT")}, {2, str(block)}, {10, at}, {50, rotation}});
}

db::ObjId add_polyline(const std::vector<db::Point3>& points) {
    make_entity({{0, str("POLYLINE")}, {66, S(1)}, {10, db::Point3{0, 0, 0}}, {70, S(0)}});
    for (const auto& p : points) make_entity({{0, str("VERTEX")}, {10, p}});
    return make_entity({{0, str("SEQEND")}});
}

}  // namespace planx::test
