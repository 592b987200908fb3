/*
 * Drives ads_entmod against a drawing held by the fixture and checks the stored record, the list
 * the program reads back, errno and undo. The tests make an entity, sometimes write its record
 * directly to stand for what a file left there, then hand a group list back through mod. The later
 * tests send the same groups to a twin entity, in another order or through modify_entity, and
 * demand the same stored result. Setup order matters: a record is edited first and packed last,
 * and the undo counts rely on each accepted change being one journal step.
 */
#include "db_fixture.h"

#include "host/db/db_xdata.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

using namespace planx::db;
using namespace planx::db::testing;
using planx::host::get_errno;

namespace {
// The two points differ in x and in y, so a swapped or half-copied point shows. The third is the
// extrusion listed as 210 for a line made without one.
const Point3 kP{1, 2, 0};
const Point3 kQ{4, 6, 0};
const Point3 kZ{0, 0, 1};
}  // namespace

// Of the groups given, 8 and 11 replace what was stored, and 62, which the line did not have,
// takes its place between 8 and 10. Group 10 is not given and stays as made. The expected list has
// no -1 and no handle, since stable leaves out what differs from run to run.
TEST_F(DbTest, EntmodChangesTheGroupsGiven) {
    Name n = line(kP, kQ);
    EntRef id{id_of(n)};
    ASSERT_EQ(mod({{-1, id}, {0, str("LINE")}, {8, str("walls")}, {62, S{3}}, {11, Point3{9, 9, 0}}}), RTNORM);
    EXPECT_EQ(stable(*get(n)), (GroupList{{0, str("LINE")}, {8, str("WALLS")}, {62, S{3}}, {10, kP},
                                          {11, Point3{9, 9, 0}}, {210, kZ}}));
    EXPECT_NE(d().find_entry("LAYER", "WALLS"), nullptr) << "a new layer is made";
    // 62 256 is BYLAYER again: no longer listed.
    ASSERT_EQ(mod({{-1, id}, {62, S{256}}}), RTNORM);
    EXPECT_EQ(find_group(*get(n), 62), nullptr);
}

TEST_F(DbTest, EntmodRefusals) {
    // This line goes on its layer while that layer is still free. The lock comes later, after the
    // lists that need the entity have been read and tried once.
    Name n = line(kP, kQ, "LOCKED");
    // Many of the cases share this line. That works because each of them is refused, so no case
    // sees what an earlier one did.
    Name free_line = line(kP, kQ);
    Name erased = line();
    ASSERT_EQ(ads_entdel(erased.data()), RTNORM);
    // Stored with a linetype since gone: its own list given back is refused for it.
    Name gone_linetype = line(kP, kQ);
    {
        // The linetype is written straight into the record, just after the layer group, because
        // entmod itself refuses a linetype that has no table entry. Packing last leaves the record
        // in the packed form that the own-list case is meant to start from.
        Record* r = d().edit(id_of(gone_linetype));
        GroupList& g = r->groups();
        g.insert(std::find_if(g.begin(), g.end(), [](const Group& x) { return x.code == 8; }) + 1, {6, str("GONE")});
        d().keep_packed(*r);
    }
    // The entities' own lists, as entget lists them, with extended data after them.
    auto own = [&](const Name& n, GroupList xdata) {
        // The list begins as the entity's complete listing, -1 included, so handing it back names
        // the entity and repeats its stored groups. The -3 must stand between those groups and the
        // extended data, as it marks where the latter begin.
        GroupList list = *get(n);
        list.push_back({-3, {}});
        list.insert(list.end(), xdata.begin(), xdata.end());
        return list;
    };
    const GroupList fine_xdata = {{1001, str("ACAD")}, {1000, str("x")}};
    // These lists are read before the lock and before any case runs, so they hold the entities as
    // stored. The faulty ones differ from an acceptable list only after the -3, so a quick route
    // that recognises the stored groups must still check the extended data.
    const GroupList own_locked = own(n, fine_xdata), own_free_nan = own(free_line, {{1001, str("ACAD")}, {1040, std::numeric_limits<double>::quiet_NaN()}}),
                    own_free_unregistered = own(free_line, {{1001, str("NOT_REGISTERED")}, {1000, str("x")}}),
                    own_free_braces = own(free_line, {{1001, str("ACAD")}, {1002, str("}")}}),
                    own_gone = own(gone_linetype, fine_xdata);
    // Changed once while its layer is free: the layer's lock is looked at anew after.
    ASSERT_EQ(mod(own_locked), RTNORM);
    // Locking has to follow the accepted change above. An answer remembered from that first call
    // would let the same list through again, where 35 is expected.
    lock_layer("LOCKED");
    // Each list is paired with the errno it must leave. Cases with two faults fix the order of the
    // checks: colour 300 with an unregistered application gives 27, not 50, and a locked layer
    // with a NaN gives 35, not 22.
    const struct {
        const char* what;
        GroupList list;
        int err;
    } cases[] = {
        {"no -1", {{0, str("LINE")}, {10, kP}}, 2},
        {"unknown name", {{-1, EntRef{999999}}, {10, kP}}, 2},
        {"locked layer", {{-1, EntRef{id_of(n)}}, {10, kQ}}, 35},
        {"erased entity", {{-1, EntRef{id_of(erased)}}, {10, kQ}}, 31},
        {"change of type", {{-1, EntRef{id_of(free_line)}}, {0, str("CIRCLE")}, {40, 1.0}}, 24},
        {"bad colour", {{-1, EntRef{id_of(free_line)}}, {62, S{300}}}, 27},
        {"missing linetype", {{-1, EntRef{id_of(free_line)}}, {6, str("HIDDEN")}}, 26},
        {"infinite point", {{-1, EntRef{id_of(free_line)}}, {10, Point3{std::numeric_limits<double>::infinity(), 0, 0}}}, 22},
        {"NaN real in extended data", {{-1, EntRef{id_of(free_line)}}, {-3, {}}, {1001, str("ACAD")},
                                       {1040, std::numeric_limits<double>::quiet_NaN()}}, 22},
        {"table entry other than DIMSTYLE", {{-1, EntRef{d().find_entry("LAYER", "0")->id}}, {62, S{1}}}, 36},
        {"application not registered", {{-1, EntRef{id_of(free_line)}}, {-3, {}}, {1001, str("NOT_REGISTERED")},
                                        {1000, str("x")}}, 50},
        {"unbalanced braces", {{-1, EntRef{id_of(free_line)}}, {-3, {}}, {1001, str("ACAD")}, {1002, str("{")}}, 49},
        // A refusal of the groups comes before one of the extended data.
        {"bad colour and extended data", {{-1, EntRef{id_of(free_line)}}, {62, S{300}}, {-3, {}},
                                          {1001, str("NOT_REGISTERED")}, {1000, str("x")}}, 27},
        {"locked layer and extended data", {{-1, EntRef{id_of(n)}}, {-3, {}}, {1001, str("ACAD")},
                                            {1040, std::numeric_limits<double>::quiet_NaN()}}, 35},
        {"name among the extended data only", {{10, kQ}, {-3, {}}, {-1, EntRef{id_of(free_line)}}}, 2},
        {"its own list on a locked layer", own_locked, 35},
        {"its own list, a NaN in extended data", own_free_nan, 22},
        {"its own list, an application not registered", own_free_unregistered, 50},
        {"its own list, a brace closed first", own_free_braces, 49},
        {"its own list, a linetype stored since gone", own_gone, 26},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so a number left by the one before cannot pass for this one's;
        // several neighbouring cases expect the same value.
        planx::host::set_errno(0);
        EXPECT_EQ(mod(c.list), RTERROR) << c.what;
        EXPECT_EQ(get_errno(), c.err) << c.what;
    }
    // Two of the cases aimed at this line's start point are refused, one for an infinite
    // coordinate and one for having its -1 after the -3. The point must still be the one it was
    // made with.
    EXPECT_EQ(group_point(*get(free_line), 10), kP) << "a refused entmod changes nothing";
    EXPECT_EQ(ads_entmod(nullptr), RTERROR);
}

TEST_F(DbTest, EntmodOfASubEntity) {
    // A polyline is made by four calls, header, two vertices and closing SEQEND, in that order.
    // Only then can the header be asked for as the last entity and its vertices be reached from
    // it.
    ASSERT_EQ(make({{0, str("POLYLINE")}, {66, S{1}}, {70, S{0}}}), RTNORM);
    ASSERT_EQ(make({{0, str("VERTEX")}, {10, kP}}), RTNORM);
    ASSERT_EQ(make({{0, str("VERTEX")}, {10, kQ}}), RTNORM);
    ASSERT_EQ(make({{0, str("SEQEND")}}), RTNORM);
    Name pl = last();
    Name v1{0, 0};
    // Stepping on from the header gives the first vertex, the one at kP, which is why the point
    // checked below is kP and not kQ.
    ASSERT_EQ(ads_entnext(pl.data(), v1.data()), RTNORM);
    ASSERT_EQ(mod({{-1, EntRef{id_of(v1)}}, {42, 0.5}}), RTNORM);
    EXPECT_EQ(group_real(*get(v1), 42), 0.5);
    EXPECT_EQ(group_point(*get(v1), 10), kP);
}

TEST_F(DbTest, EntmodKeepsASpellingReadFromAFileUnlessChanged) {
    Name n = line();
    // The pointer is read again after the entmod, so the test also counts on the record staying
    // where it is while its groups are changed.
    const Entity* e = d().entity(id_of(n));
    ensure_layer(d(), "X");
    // The layer is renamed in its table entry and the entity's group is written directly, since
    // going through entmake or entmod would turn the name to upper case and leave no mixed
    // spelling to keep. Both must be changed, or the entity would name a layer that does not
    // exist.
    d().edit_entry(d().find_entry("LAYER", "X")->id)->name = "Mixed";
    set_group(d().edit(e->id)->groups(), {8, str("Mixed")});
    // Only the colour is given. Normalizing the whole record on this call, instead of what was
    // given, would turn the stored layer name into MIXED.
    ASSERT_EQ(mod({{-1, EntRef{e->id}}, {62, S{2}}}), RTNORM);
    EXPECT_EQ(group_str(e->groups(), 8), "Mixed") << "storage keeps it";
    EXPECT_EQ(group_str(*get(n), 8), "MIXED") << "the program sees it upper case";
}

TEST_F(DbTest, EntmodOnALayerWhoseNameCameFromAFile) {
    // Names read from files may be longer or use characters the host does not give new layers.
    Name n = line();
    // Forty letters and the four characters of the suffix make a name of 44 characters. It is put
    // into the table entry directly, because a new layer of such a name is refused.
    std::string long_name(40, 'W');
    d().edit_entry(ensure_layer(d(), "X")->id)->name = long_name + "|DEP";
    set_group(d().edit(id_of(n))->groups(), {8, long_name + "|DEP"});
    EXPECT_EQ(mod({{-1, EntRef{id_of(n)}}, {62, S{2}}}), RTNORM);
    // The suffix is in lower case here, so this succeeds only if an existing layer is looked up
    // without regard to case before the rules for new names are applied. The next call drops the
    // suffix, matches no entry and so would need a new layer.
    EXPECT_EQ(make({{0, str("LINE")}, {8, long_name + "|dep"}, {10, kP}, {11, kQ}}), RTNORM);
    EXPECT_EQ(make({{0, str("LINE")}, {8, long_name}, {10, kP}, {11, kQ}}), RTERROR) << "but no new one";
}

TEST_F(DbTest, DimstyleEntriesByEntmakeAndEntmod) {
    // The name is given in lower case and found below in upper case, so table entries made this
    // way follow the same spelling rule as layer names on entities.
    ASSERT_EQ(make({{0, str("DIMSTYLE")}, {2, str("arch")}, {70, S{0}}, {40, 48.0}, {140, 0.125}}), RTNORM);
    Name n{0, 0};
    ASSERT_EQ(ads_tblobjname("DIMSTYLE", "ARCH", n.data()), RTNORM);
    auto got = *get(n);
    EXPECT_EQ(got.at(0).code, -1);
    EXPECT_EQ(got.at(1), (Group{0, str("DIMSTYLE")}));
    EXPECT_EQ(got.at(2).code, 105) << "a DIMSTYLE's handle is in 105";
    EXPECT_EQ(stable(got),
              (GroupList{{0, str("DIMSTYLE")}, {2, str("ARCH")}, {70, S{0}}, {40, 48.0}, {140, 0.125}}));
    EXPECT_EQ(make({{0, str("DIMSTYLE")}, {2, str("ARCH")}}), RTERROR) << "exists already";
    EXPECT_EQ(get_errno(), 1);
    // Without a group 2 there is no name to enter the style under, and the error is a different
    // one from that for a name already taken.
    EXPECT_EQ(make({{0, str("DIMSTYLE")}, {70, S{0}}}), RTERROR);
    EXPECT_EQ(get_errno(), 47);

    // The entry is named by its -1 just as an entity is. DIMSTYLE is the table whose entries
    // entmod accepts; a layer entry is refused with 36 in the refusals above.
    ASSERT_EQ(mod({{-1, EntRef{id_of(n)}}, {40, 96.0}}), RTNORM);
    EXPECT_EQ(group_real(*get(n), 40), 96.0);
    EXPECT_EQ(mod({{-1, EntRef{id_of(n)}}, {2, str("STANDARD")}}), RTERROR) << "rename onto another entry";
    // A rename to a free name goes through, while the one to STANDARD just before is refused
    // because that entry exists. Lower case is again stored as upper.
    ASSERT_EQ(mod({{-1, EntRef{id_of(n)}}, {2, str("arch2")}}), RTNORM);
    EXPECT_NE(d().find_entry("DIMSTYLE", "ARCH2"), nullptr);
}

// The text style a DIMSTYLE names is kept as its handle, so the entry can be saved and read back.
TEST_F(DbTest, ADimstyleKeepsItsTextStyleAsAHandle) {
    const TableEntry* standard = d().find_entry("STYLE", "STANDARD");
    ASSERT_NE(standard, nullptr);
    ASSERT_EQ(make({{0, str("DIMSTYLE")}, {2, str("ARCH")}, {70, S{0}}, {340, EntRef{standard->id}}}), RTNORM);
    const TableEntry* arch = d().find_entry("DIMSTYLE", "ARCH");
    ASSERT_NE(arch, nullptr);
    // The reference goes in as an entity name but is stored as the handle's text. An entity name
    // has meaning only within a session, so it could not be written to a file.
    EXPECT_EQ(group_str(arch->groups(), 340), handle_text(standard->handle));
    Name n{0, 0};
    ASSERT_EQ(ads_tblobjname("DIMSTYLE", "ARCH", n.data()), RTNORM);
    // The style is given again along with a new value, so entmod must make the same conversion
    // from name to handle that entmake made.
    ASSERT_EQ(mod({{-1, EntRef{id_of(n)}}, {340, EntRef{standard->id}}, {41, 0.25}}), RTNORM);
    EXPECT_EQ(group_str(d().find_entry("DIMSTYLE", "ARCH")->groups(), 340), handle_text(standard->handle));
    // Stays false when no 340 is listed, and turns false when its value is something other than an
    // entity name, such as the stored handle text. Either way the check below fails.
    bool named = false;
    const GroupList got = *get(n);
    for (const Group& g : got)
        if (g.code == 340) named = std::get_if<EntRef>(&g.value) && std::get_if<EntRef>(&g.value)->id == standard->id;
    EXPECT_TRUE(named) << "entget gives the style's name back";
}

TEST_F(DbTest, EntmodOfRepeatedGroupsReplacesThemAll) {
    // Point i lies at x = i, so points(3) has x of 0, 1 and 2. A lost, doubled or misplaced point
    // therefore changes the comparison.
    auto points = [](int n) {
        GroupList g;
        for (int i = 0; i < n; ++i) g.emplace_back(10, Point3{double(i), 0, 0});
        return g;
    };
    GroupList spline = {{0, str("SPLINE")}, {70, S{8}}, {71, S{3}}};
    GroupList three = points(3);
    spline.insert(spline.end(), three.begin(), three.end());
    ASSERT_EQ(make(spline), RTNORM);
    Name n = last();
    auto tens = [&] {
        GroupList out;
        // Kept in a named list for the length of the loop, so the loop does not run over the
        // inside of a temporary result.
        GroupList all = *get(n);
        for (const auto& g : all)
            if (g.code == 10) out.push_back(g);
        return out;
    };
    EXPECT_EQ(tens(), points(3));
    // Starting from three points, the counts make the run shorter (3 to 2), longer (2 to 5) and
    // shorter again (5 to 1). Replacing one by one without removing the rest would leave old
    // points behind on the first and last pass.
    for (int count : {2, 5, 1}) {
        GroupList m = {{-1, EntRef{id_of(n)}}};
        GroupList p = points(count);
        m.insert(m.end(), p.begin(), p.end());
        ASSERT_EQ(mod(m), RTNORM);
        EXPECT_EQ(tens(), points(count)) << count;
        EXPECT_EQ(group_int(*get(n), 71), 3) << "the other groups stay";
    }
}

namespace {

// The list entgetx gives with the application's value changed, as the wall engine hands a
// baseline back; `reordered` puts the layer group last, which the merge must put in its place.
GroupList own_list_changed(GroupList list, bool reordered) {
    for (auto& g : list)
        if (g.code == 1000) g.value = std::string("changed");
    if (!reordered) return list;
    auto layer = std::find_if(list.begin(), list.end(), [](const Group& g) { return g.code == 8; });
    auto xdata = std::find_if(list.begin(), list.end(), [](const Group& g) { return g.code == -3; });
    // Moves the layer group to just before the -3 and closes the gap: 8, 10, 11, 210, -3 becomes
    // 10, 11, 210, 8, -3. It must not pass the -3, where it would be read as extended data.
    std::rotate(layer, layer + 1, xdata);
    return list;
}

}  // namespace

// An entity's own list handed back with its extended data changed is stored as the same list in
// another order is: names upper case, the stored form completed, other applications kept. Undo
// puts the record back exactly and redo brings the change again.
TEST_F(DbTest, EntmodOfTheEntitysOwnListStoresWhatAnyOrderStores) {
    regapp("APPA");
    regapp("APPB");
    const Point3 kX{1, 0, 0};
    struct row {
        const char* what;
        std::vector<GroupList> made;            // the entity (a complex one with its subs)
        std::optional<GroupList> stored;        // its groups as a file left them, or as made
        bool as_seen = true;                    // stored as entget lists it
    };
    const GroupList line_made = {{0, str("LINE")}, {10, kP}, {11, kQ}};
    // A row with a stored list has the record overwritten with it, bypassing the checks and
    // completions of entmake. Those lists carry no group 0, as the type is not among a record's
    // stored groups.
    const row rows[] = {
        {"as made", {line_made}, std::nullopt},
        {"read without its extrusion", {line_made}, GroupList{{8, str("0")}, {10, kP}, {11, kQ}}},
        {"names in lower case", {line_made}, GroupList{{8, str("walls")}, {6, str("continuous")}, {10, kP}, {11, kQ}, {210, kZ}}},
        // Listed upper case, the linetype is the default, which is not stored.
        {"a linetype given as its default", {line_made}, GroupList{{8, str("0")}, {6, str("bylayer")}, {10, kP}, {11, kQ}, {210, kZ}}, false},
        {"out of order", {line_made}, GroupList{{11, kQ}, {8, str("0")}, {10, kP}, {210, kZ}}},
        {"a colour of its layer's", {line_made}, GroupList{{8, str("0")}, {62, S{256}}, {10, kP}, {11, kQ}, {210, kZ}}},
        {"a circle", {{{0, str("CIRCLE")}, {10, kP}, {40, 2.0}}}, std::nullopt},
        {"a tilted circle read", {{{0, str("CIRCLE")}, {10, kP}, {40, 2.0}}}, GroupList{{8, str("0")}, {10, kP}, {40, 2.0}, {210, kX}}},
        {"repeated points of a spline",
         {{{0, str("SPLINE")}, {70, S{8}}, {71, S{3}}, {10, kP}, {10, kQ}, {10, kZ}}}, std::nullopt},
        {"a polyline header",
         {{{0, str("POLYLINE")}, {66, S{1}}, {70, S{0}}}, {{0, str("VERTEX")}, {10, kP}}, {{0, str("SEQEND")}}},
         std::nullopt},
    };
    // One row writes its layer name straight into the record, which makes no layer, so the layer
    // is made here.
    ensure_layer(d(), "WALLS");
    // Their lists decoded, or packed again (where the own list takes the buffers' route).
    for (bool packed : {false, true})
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.what) + (packed ? ", packed" : ""));
        // Two alike: one given its own list, one the list reordered.
        std::array<ObjId, 2> ids{};
        for (ObjId& id : ids) {
            for (const auto& l : r.made) ASSERT_EQ(make(l), RTNORM);
            // For the polyline the last of the main entities is its header, not the SEQEND made
            // last, so the header is what gets edited.
            id = d().entities().back();
            Record* stored = d().edit(id);
            if (r.stored) stored->groups() = *r.stored;
            // Two applications are stored although the list handed back asks for only one of them,
            // so the other shows whether sections that are not given survive.
            stored->xdata() = {{"APPA", {{1000, str("a")}}}, {"APPB", {{1000, str("b")}}}};
            if (packed) d().keep_packed(*stored);
        }
        const Entity& a = *d().entity(ids[0]);
        const Entity& b = *d().entity(ids[1]);
        // Read before the change, as it serves later as the expected stored form: what the program
        // saw, with names in upper case and the extrusion filled in, is what must be stored.
        const GroupList seen = stable(*getx(name_of(a.id), {}));
        const GroupList groups_before = b.groups();  // b read, a kept as it was stored
        const Xdata xdata_before = b.xdata();

        // The first entity gets its list in the order entgetx gave it, the second with the layer
        // last. Equal records afterwards show that recognising an entity's own list is only a
        // shorter way to the same result.
        ASSERT_EQ(mod(own_list_changed(*getx(name_of(a.id), {"APPA"}), false)), RTNORM);
        ASSERT_EQ(mod(own_list_changed(*getx(name_of(b.id), {"APPA"}), true)), RTNORM);
        EXPECT_EQ(a.groups(), b.groups());
        EXPECT_EQ(a.xdata(), b.xdata());
        EXPECT_EQ(a.view_form(), b.view_form());
        GroupList as_seen = seen;
        // The listing names the type in group 0, which the stored groups do not hold, so it is
        // taken out before the two are compared.
        std::erase_if(as_seen, [](const Group& g) { return g.code == 0; });
        if (r.as_seen) {
            EXPECT_EQ(a.groups(), as_seen) << "stored as the program saw it";
        } else {
            EXPECT_EQ(find_group(a.groups(), 6), nullptr);
        }
        EXPECT_EQ(a.xdata(), (Xdata{{"APPA", {{1000, str("changed")}}}, {"APPB", {{1000, str("b")}}}}));

        const GroupList groups_after = b.groups();
        const Xdata xdata_after = b.xdata();
        // One step back undoes only the latest change, the one to the second entity. That is why
        // the undo and redo checks look at that entity alone.
        ASSERT_FALSE(d().journal().steps(1).empty());
        EXPECT_EQ(b.groups(), groups_before) << "undone";
        EXPECT_EQ(b.xdata(), xdata_before) << "undone";
        ASSERT_FALSE(d().journal().redo().empty());
        EXPECT_EQ(b.groups(), groups_after) << "redone";
        EXPECT_EQ(b.xdata(), xdata_after) << "redone";
    }
}

// The extended data given replace the stored sections as merge_xdata replaces them, whatever the
// sections stored and given, and whether they are stored packed or decoded; undo puts the stored
// ones back.
TEST_F(DbTest, EntmodReplacesExtendedDataAsTheMergeDoes) {
    // All three must be registered, as extended data for an unknown application are refused before
    // anything is merged.
    for (const char* app : {"APPA", "APPB", "APPC"}) regapp(app);
    const XdataSection a{"APPA", {{1000, str("a")}}}, b{"APPB", {{1000, str("b")}}};
    struct row {
        const char* what;
        Xdata stored;
        GroupList given;  // after -3
    };
    // The rows hold no expected result. It is worked out below by merge_xdata from what is stored
    // and given, so a new row needs only those two.
    const row rows[] = {
        {"one of two replaced", {a, b}, {{1001, str("APPA")}, {1000, str("x")}}},
        {"the second replaced", {a, b}, {{1001, str("APPB")}, {1070, S{7}}}},
        {"a new one after them", {a, b}, {{1001, str("APPC")}, {1000, str("c")}}},
        {"a bare name removes", {a, b}, {{1001, str("APPA")}}},
        {"removed and added", {a, b}, {{1001, str("APPB")}, {1001, str("APPC")}, {1000, str("c")}}},
        {"spelled otherwise where stored", {{"AppA", {{1000, str("a")}}}, b}, {{1001, str("APPA")}, {1000, str("x")}}},
        {"spelled otherwise, alone", {{"AppA", {{1000, str("a")}}}}, {{1001, str("APPA")}, {1000, str("x")}}},
        {"the same applications in another order", {a, b}, {{1001, str("APPB")}, {1000, str("y")}, {1001, str("APPA")}, {1000, str("x")}}},
        {"the same applications", {a, b}, {{1001, str("APPA")}, {1000, str("x")}, {1001, str("APPB")}, {1000, str("y")}}},
        {"given twice", {a, b}, {{1001, str("APPA")}, {1000, str("x")}, {1001, str("APPA")}, {1000, str("y")}}},
        {"given twice, removed first", {a}, {{1001, str("APPA")}, {1001, str("APPA")}, {1000, str("y")}}},
        {"stored twice", {a, {"APPA", {{1000, str("a2")}}}, b}, {{1001, str("APPA")}, {1000, str("x")}}},
        {"none stored", {}, {{1001, str("APPB")}, {1000, str("x")}, {1001, str("APPA")}, {1000, str("y")}}},
        {"none given", {a, b}, {}},
    };
    // The packed bytes are copied out into a vector, so that two records are compared by content.
    auto bytes = [&](const Name& n) {
        Bytes b = d().record(id_of(n))->packed_xdata();
        return std::vector<std::byte>(b.begin(), b.end());
    };
    // Takes in whether the groups are packed at all and the tags kept beside them, so a route that
    // unpacks the groups or drops those tags differs from the twin even when the groups are equal.
    auto group_bytes = [&](const Name& n) {
        const Record* r = d().record(id_of(n));
        Bytes b = r->packed_groups();
        return std::tuple(r->packed_state().groups, std::vector<std::byte>(b.begin(), b.end()), r->kept());
    };
    // Given alone, or after the entity's own groups as entget lists them (their route is the
    // buffers', the groups not read again, when they are the stored ones).
    for (bool own : {false, true})
    for (bool packed : {false, true})
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (packed ? ", packed" : ", decoded") + (own ? ", own groups" : ""));
            // The program's buffers go to ads_entmod (packed from them when they can be); the
            // twin gets the same groups through the route of group lists.
            Name n = line(kP, kQ), twin = line(kP, kQ);
            for (const Name& each : {n, twin}) {
                Record* stored = d().edit(id_of(each));
                stored->xdata() = r.stored;
                // Tags read from a file stand between the groups and the extended data.
                if (packed && own) stored->kept() = {{"AcDbLine", {{370, "-3"}}}};
                if (packed) d().keep_packed(*stored);
                // Confirms the record really is in the form the pass is named for; otherwise a
                // packed pass could quietly test the decoded route. With no extended data there is
                // nothing to pack, so the "none stored" row expects false even when packed.
                ASSERT_EQ(d().record(id_of(each))->packed_state().xdata, packed && !r.stored.empty());
            }
            // The expected value starts as the stored sections and is merged in place. The given
            // groups go through parse_xdata first, whose 0 means that they were accepted.
            Xdata expected = r.stored;
            Xdata given;
            ASSERT_EQ(parse_xdata(d(), r.given, given), 0);
            merge_xdata(expected, given);
            auto list_for = [&](const Name& each) {
                GroupList list = {{-1, EntRef{id_of(each)}}};
                // The entity's listing already begins with its -1, so it replaces the short list
                // instead of being added to it. Each twin needs its own listing, because the names
                // differ.
                if (own) list = *get(each);
                list.push_back({-3, {}});
                list.insert(list.end(), r.given.begin(), r.given.end());
                return list;
            };
            ASSERT_EQ(mod(list_for(n)), RTNORM);
            ASSERT_EQ(modify_entity(d(), list_for(twin)).status, RTNORM);
            EXPECT_EQ(bytes(n), bytes(twin));
            EXPECT_EQ(group_bytes(n), group_bytes(twin));
            EXPECT_EQ(d().entity(id_of(n))->xdata(), expected);
            EXPECT_EQ(d().entity(id_of(twin))->xdata(), expected);
            // Two steps, one for each twin's change. Comparing with the stored sections afterwards
            // shows that the undo stops at the state set up directly.
            ASSERT_FALSE(d().journal().steps(2).empty());
            EXPECT_EQ(d().entity(id_of(n))->xdata(), r.stored) << "undone";
            EXPECT_EQ(d().entity(id_of(twin))->xdata(), r.stored) << "undone";
        }
}

// A list given complete and in order still changes only what it gives: stored groups it leaves
// out stay.
TEST_F(DbTest, EntmodOfAListInStoredFormKeepsWhatItLeavesOut) {
    const Point3 kR{7, 7, 0};
    struct row {
        const char* what;
        GroupList stored, given, expected;
    };
    // The given lists look like complete stored forms, which tempts a short route to put them in
    // whole. In the first row that would lose colour 3: the points swap, yet 62 must stay between
    // 8 and 10. The row stored out of order comes out in normal order, and the last row gains only
    // its 210.
    const row rows[] = {
        {"a colour left out",
         {{8, str("0")}, {62, S{3}}, {10, kP}, {11, kQ}, {210, kZ}},
         {{8, str("0")}, {10, kQ}, {11, kP}, {210, kZ}},
         {{8, str("0")}, {62, S{3}}, {10, kQ}, {11, kP}, {210, kZ}}},
        {"a thickness left out",
         {{8, str("0")}, {39, 2.0}, {10, kP}, {11, kQ}, {210, kZ}},
         {{8, str("0")}, {10, kP}, {11, kR}, {210, kZ}},
         {{8, str("0")}, {39, 2.0}, {10, kP}, {11, kR}, {210, kZ}}},
        {"stored out of order",
         {{11, kQ}, {8, str("0")}, {10, kP}, {210, kZ}},
         {{8, str("0")}, {10, kP}, {11, kR}, {210, kZ}},
         {{8, str("0")}, {10, kP}, {11, kR}, {210, kZ}}},
        {"the extrusion alone",
         {{8, str("0")}, {10, kP}, {11, kQ}},
         {{210, kZ}},
         {{8, str("0")}, {10, kP}, {11, kQ}, {210, kZ}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Name n = line();
        // Written directly so that the record starts in exactly the row's form, including the
        // disordered one and the one without an extrusion.
        d().edit(id_of(n))->groups() = r.stored;
        GroupList list = {{-1, EntRef{id_of(n)}}};
        list.insert(list.end(), r.given.begin(), r.given.end());
        ASSERT_EQ(mod(list), RTNORM);
        EXPECT_EQ(d().entity(id_of(n))->groups(), r.expected);
    }
}

// A list of the stored groups as they are, with new extended data, stores what the route of group
// lists stores, byte for byte, whether the stored groups are as normalizing leaves them or not;
// undo puts both back.
TEST_F(DbTest, EntmodOfTheStoredGroupsAsTheyAreStoresAsTheGroupsRoute) {
    regapp("APPA");
    struct row {
        const char* what;
        GroupList stored;  // packed
        GroupList given;   // before the -3
        int answer;
        const char* type = "LINE";
        int cut = -1;  // given: the stored groups but their last `cut` (none: as above)
    };
    const GroupList made = {{8, str("0")}, {10, kP}, {11, kQ}, {210, kZ}};
    // The lists test when given groups count as the stored ones. In the row with a zero of another
    // sign, -0.0 equals 0.0 by value but has different bytes, so the byte comparison shows which
    // of the two was kept. Colour 300 is refused although the record already holds it: being
    // stored does not excuse a value from the checks.
    const row rows[] = {
        {"as made", made, made, RTNORM},
        {"names in lower case", {{8, str("walls")}, {6, str("continuous")}, {10, kP}, {11, kQ}, {210, kZ}},
         {{8, str("walls")}, {6, str("continuous")}, {10, kP}, {11, kQ}, {210, kZ}}, RTNORM},
        {"out of order", {{11, kQ}, {8, str("0")}, {10, kP}, {210, kZ}}, {{11, kQ}, {8, str("0")}, {10, kP}, {210, kZ}}, RTNORM},
        {"without its extrusion", {{8, str("0")}, {10, kP}, {11, kQ}}, {{8, str("0")}, {10, kP}, {11, kQ}}, RTNORM},
        {"a default stored", {{8, str("0")}, {62, S{256}}, {10, kP}, {11, kQ}, {210, kZ}},
         {{8, str("0")}, {62, S{256}}, {10, kP}, {11, kQ}, {210, kZ}}, RTNORM},
        {"one group fewer given", made, {{8, str("0")}, {10, kP}, {11, kQ}}, RTNORM},
        {"one group more given", made, {{8, str("0")}, {10, kP}, {11, kQ}, {210, kZ}, {39, 2.0}}, RTNORM},
        {"a zero of another sign", {{8, str("0")}, {10, Point3{1, 2, -0.0}}, {11, kQ}, {210, kZ}}, made, RTNORM},
        {"a colour of no number stored", {{8, str("0")}, {62, S{300}}, {10, kP}, {11, kQ}, {210, kZ}},
         {{8, str("0")}, {62, S{300}}, {10, kP}, {11, kQ}, {210, kZ}}, RTERROR},
        // Stored as made, given as stored less the last `cut` groups.
        {"repeated points as stored", {}, {}, RTNORM, "SPLINE", 0},
        {"the last of repeated points left out", {}, {}, RTNORM, "SPLINE", 1},
    };
    // Both buffers are compared along with whether the groups are packed, and copied so that the
    // picture taken before the change outlasts it.
    auto bytes = [&](ObjId id) {
        const Record* r = d().record(id);
        Bytes g = r->packed_groups(), x = r->packed_xdata();
        return std::tuple(r->packed_state().groups, std::vector<std::byte>(g.begin(), g.end()),
                          std::vector<std::byte>(x.begin(), x.end()));
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        std::array<ObjId, 2> ids{};
        GroupList given = r.given;
        for (ObjId& id : ids) {
            if (std::string_view(r.type) == "LINE") {
                id = id_of(line(kP, kQ));
            } else {
                ASSERT_EQ(make({{0, str(r.type)}, {70, S{8}}, {71, S{3}}, {10, kP}, {10, kQ}, {10, kZ}}), RTNORM);
                id = id_of(last());
            }
            Record* stored = d().edit(id);
            if (r.cut < 0) stored->groups() = r.stored;
            // With a cut of 0 the given list is all the stored groups, and with 1 the last is
            // missing, so a run of three points is given as two. It is set on both passes, but the
            // two entities are made alike and so give the same list.
            if (r.cut >= 0) given = {stored->groups().begin(), stored->groups().end() - r.cut};
            stored->xdata() = {{"APPA", {{1000, str("a")}}}};
            d().keep_packed(*stored);
            // The comparison of bytes means something only when the groups start out packed, so
            // the row stops here if they do not.
            ASSERT_TRUE(d().record(id)->packed_state().groups);
        }
        // One picture serves for both entities, since they were made alike and the buffers hold
        // nothing that tells them apart.
        const auto before = bytes(ids[1]);
        auto list_for = [&](ObjId id) {
            // Group 0 is put in here because the stored groups, from which the given ones are
            // taken, do not include the type.
            GroupList list = {{-1, EntRef{id}}, {0, str(r.type)}};
            list.insert(list.end(), given.begin(), given.end());
            list.push_back({-3, {}});
            list.push_back({1001, str("APPA")});
            list.push_back({1000, str("b")});
            return list;
        };
        planx::host::set_errno(0);
        EXPECT_EQ(mod(list_for(ids[0])), r.answer);
        // Read at once, before errno is cleared for the other route. modify_entity returns its
        // error in the outcome, so the two numbers are compared directly, and only when the call
        // was refused.
        const int err = get_errno();
        planx::host::set_errno(0);
        const Outcome o = modify_entity(d(), list_for(ids[1]));
        EXPECT_EQ(o.status, r.answer);
        if (o.status == RTERROR) {
            EXPECT_EQ(err, o.error);
        }
        EXPECT_EQ(bytes(ids[0]), bytes(ids[1]));
        // A refused pair has made no steps. Going two back would undo the making of the entities
        // or earlier work, so the row ends here, after the two records have been found equal.
        if (r.answer != RTNORM) continue;
        ASSERT_FALSE(d().journal().steps(2).empty());
        EXPECT_EQ(bytes(ids[0]), before) << "undone";
        EXPECT_EQ(bytes(ids[1]), before) << "undone";
    }
}
