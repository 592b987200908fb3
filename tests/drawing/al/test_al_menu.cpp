// What the listing editor and the listing command read of a listing: group names, the distinct
// layers of a tree with their check against the drawing, and the tie of a listing to the menu;
// and that the shipped standard listing serves every default group.
#include "al_fixture.h"
#include "core/dfl.h"
#include "core/owned.h"
#include "drawing/al_menu.h"
#include "drawing/al_resolve.h"
#include "drawing/layerlst.h"

#include <gmock/gmock.h>

#include <fstream>

using planx::settings;

using namespace al_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Copies the STR1 of each node in list order. A null list gives an empty vector, and a null STR1
// becomes an empty string, so such a node still shows up in a comparison.
std::vector<std::string> names(const nlist* list) {
    std::vector<std::string> v;
    for (const nlist* n = list; n; n = n->NEXT) v.push_back(n->STR1 ? n->STR1 : "");
    return v;
}

struct AlMenu : AlSession {};

TEST_F(AlMenu, GroupNamesOfTheCurrentListingSortedWithoutBlanks) {
    nlist_ptr list;
    std::string path;
    // With 1 as the last argument the function finds the current listing itself and hands its path
    // back. With 0, as further down, it reads the file the caller put in path.
    ASSERT_EQ(al_group_names(slot_of(list), path, 1), 1);
    EXPECT_EQ(path, dos(listings) + "\\STANDARD.LST");
    // Every GRP line counts, the second "Walls" too.
    EXPECT_THAT(names(list.get()), ElementsAre("Ask", "Bad", "Current", "Empty", "Frozen", "Long", "Mixed",
                                               "SpacedOut", "Two", "Walls", "Walls"));
    // The list is emptied before each reuse, so the next call fills an empty slot and the null
    // check after the failed read means something.
    list.reset();

    path = dos(listings) + "\\OTHER.LST";
    ASSERT_EQ(al_group_names(slot_of(list), path, 0), 1);
    EXPECT_THAT(names(list.get()), ElementsAre("Walls", "Zeta"));
    list.reset();

    // A listing that cannot be opened gives 0 and no list. The path goes in as a DOS name in
    // capitals, while the message shows the host's form, with a forward slash and in lower case.
    path = dos(listings) + "\\NONE.LST";
    EXPECT_EQ(al_group_names(slot_of(list), path, 0), 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_THAT(out(), ::testing::HasSubstr("/none.lst\" (read)."));
}

TEST_F(AlMenu, DistinctLayersComeFromTheirFirstDesignation) {
    nlist_ptr tree;
    ASSERT_EQ(al_read_listing((listings / "standard.lst").string(), tree, 0), 1);
    nlist_ptr layers;
    al_collect_layers(tree.get(), layers);
    // Names keep the case of the listing and sort by character code: '_' comes after the capitals,
    // so ABCDEF... precedes A_FROZEN, and the lower-case "walls" comes last. "*" and "?" are
    // collected like the other names.
    EXPECT_THAT(names(layers.get()), ElementsAre("*", "?", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "A_FROZEN", "BAD.NAME",
                                                 "B_THAWED", "F1", "F2", "OK_LAYER", "SECOND_WALLS", "SPACED", "walls"));
    nlist* bad = nlist_find_str(layers.get(), "BAD.NAME", 1);
    EXPECT_EQ(bad->INT2, 1);  // the first of the two designations
    // The last argument 1 makes the search ignore case, so "WALLS" finds the node stored as
    // "walls". In these nodes INT2 holds the colour, STR2 the linetype and STR3 the material.
    nlist* walls = nlist_find_str(layers.get(), "WALLS", 1);
    EXPECT_STREQ(walls->STR2, "CONTINUOUS");
    EXPECT_STREQ(walls->STR3, "BRICK");
}

TEST_F(AlMenu, TyingAListingWarnsAboutDifferingLayersFirst) {
    nlist_ptr owned_tree;
    ASSERT_EQ(al_read_listing((listings / "Other.lst").string(), owned_tree, 0), 1);
    nlist* tree = owned_tree.get();
    struct Case {
        const char* what;
        int verbose;
        int z_color;
        std::size_t alerts;
    };
    // The tie itself raises one alert in each row. The warning adds a second only if a layer
    // differs and verbose is on: Z with colour 1 matches the listing, with colour 3 it does not.
    const Case cases[] = {
        {"layers match", 1, 1, 1},
        {"one differs, verbose", 1, 3, 2},
        {"one differs, quiet", 0, 3, 1},
    };
    for (const Case& c : cases) {
        // A new drawing lets each row give Z its own colour. The menu map is kept on purpose
        // between the rows, see the count at the end of the loop.
        host::set_drawing(planx::db::Drawing::new_drawing());
        add_layer("Z", c.z_color);
        add_layer("OTHER_WALLS", 6);
        settings().verbose = c.verbose;
        host::transcript().clear();
        al_set_menu_listing(tree, dos(listings) + "\\OTHER.LST", BAD_DIALOG);
        ASSERT_EQ(alerts().size(), c.alerts) << c.what;
        // The warning has to be the first alert and the notice of the tie the last, so the user
        // learns of the differences before the listing is tied.
        if (c.alerts == 2) {
            EXPECT_EQ(alerts()[0], "There are 1 layer(s) in this layer listing\nwith different property settings than "
                                   "in\nthe current drawing.Current settings will not\nbe modified. You can use the "
                                   "\"Layer Styles\"\ncommand to make property settings in the drawing\nmatch those "
                                   "in this listing.");
        }
        EXPECT_EQ(alerts().back(), "Layer listing for menu \"PLANXWIN\"\nin this drawing is now \"OTHER.LST\".");
        // The map stores the listing's base name only, so the directory and ".LST" of the path
        // passed in are gone.
        EXPECT_STREQ(nlist_find_str(al_menu_map.get(), "PLANXWIN", 1)->STR2, "OTHER");
        // The count stays 1 through all three passes, which shows that tying a menu again replaces
        // its entry and adds no second one.
        EXPECT_EQ(nlist_count(al_menu_map.get()), 1);
    }
    // Nothing in the drawing changed.
    EXPECT_EQ(layer("Z").color, 3);

    menu("");
    host::transcript().clear();
    // The map is cleared first, so that finding it null afterwards proves the refused call added
    // nothing.
    al_menu_map.reset();
    al_set_menu_listing(tree, dos(listings) + "\\OTHER.LST", BAD_DIALOG);
    EXPECT_THAT(alerts(), ElementsAre("There is no menu currently loaded to associate this layer\nlisting with. "
                                      "Layer listings are tied to the current menu file."));
    EXPECT_EQ(al_menu_map.get(), nullptr);
}

// Group names as the shipped files write them: the value after the key's colon.
std::vector<std::string> values_of(const stdfs::path& file, const char* key) {
    // A file that cannot be opened yields an empty vector and no error, so a caller must check the
    // size.
    std::ifstream in(file);
    std::vector<std::string> v;
    std::string line, k, value;
    while (dfl_read_line(in, line)) {
        // Comments, designation lines (those that begin with '!') and blank lines carry no key. A
        // blank line can arrive with its line break still on it, hence the test for '\n'.
        if (line.empty() || line[0] == '#' || line[0] == '!' || line[0] == '\n') continue;
        split_key_value(line, k, value);
        strip_blanks(value);
        // A null key takes the value of every remaining line; otherwise only lines with exactly
        // that key count.
        if (!key || k == key) v.push_back(value);
    }
    return v;
}

TEST_F(AlMenu, TheStandardListingServesEveryDefaultAndStyleGroup) {
    const stdfs::path shipped = stdfs::path(PLANX_SOURCE_DIR) / "support" / "autolayr" / "standard.lst";
    // The shipped listing replaces the test copy under the same name, so the calls below reach it
    // as the current listing.
    stdfs::copy_file(shipped, listings / "standard.lst", stdfs::copy_options::overwrite_existing);
    std::vector<std::string> wanted = values_of(stdfs::path(PLANX_SOURCE_DIR) / "support" / "defaults" / "algroups.dfl",
                                                nullptr);
    // Guards the loop below: were the defaults file missing or nearly empty, the loop would have
    // little to check and would pass.
    ASSERT_GT(wanted.size(), 40u);
    // The groups the tools' built-in styles name.
    for (const char* g : {"Walls", "Doors", "Windows", "Casings", "Stairs", "Roof", "Reports", "Column_grid"})
        wanted.push_back(g);
    nlist_ptr groups;
    std::string path;
    ASSERT_EQ(al_group_names(slot_of(groups), path, 1), 1);
    // Each group must be named in the listing and must also resolve to a real layer. Layer "0" is
    // what the fall-back to the current settings gives, so it counts as a failure.
    for (const std::string& g : wanted) {
        EXPECT_NE(nlist_find_str(groups.get(), g.c_str(), 1), nullptr) << g;
        Resolved r;
        al_resolve("check", g.c_str(), r.layer, &r.color, r.ltype, r.material);
        EXPECT_NE(r.layer, "0") << g;
    }
    groups.reset();
    // Other alerts may appear, such as the one for a menu without a tie. Only the notice of a
    // missing group is ruled out.
    EXPECT_THAT(alerts(), ::testing::Each(::testing::Not(::testing::HasSubstr("was not found"))));
    // It reads as a listing of the current form.
    nlist_ptr tree;
    EXPECT_EQ(al_read_listing(shipped.string(), tree, 0), 1);
    EXPECT_NE(tree, nullptr);
}

}  // namespace
