// The layer-listing editor on scripted dialog runs: what each flow writes, the names it refuses,
// saving the standard and unnamed listings, old-format listings, Edit Layers and the menu tie.
#include "aled_fixture.h"
#include "core/settings.h"
#include "drawing/al_edit.h"

using planx::settings;

using namespace aled_test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// The scripts press al_main's buttons by number: 1 opens the standard listing, 2 loads, 3 ties to
// the menu, 4 saves, 5 saves as, 6 prints. 7 to 9 add, rename and delete a division, 10 to 12 a
// group; 13 adds a layer, 15 deletes one and 14 opens Edit Layers. text2 names the menu's listing,
// text3 the one edited, and text4 reads "(edited)" while changes are unsaved.
struct Editor : AledSession {
    // Runs the command on the actions; the office listing is the menu's unless told otherwise.
    void edit(std::vector<std::string> lines, const char* tied = "office") {
        // A null name leaves the menu's tie alone; the tests that pass it start on the standard
        // listing. The tie and the script must both be in place before the command runs, as the
        // command reads them.
        if (tied) tie(tied);
        actions(std::move(lines));
        cmd_autolayer();
    }
};

// New nodes go in at the end, so Interiors is row 2 of the divisions and Current is row 1 of its
// groups. The script selects by these positions, and a change of order would send later additions
// to another node.
TEST_F(Editor, AddsDivisionsGroupsAndLayersAndSavesInPlace) {
    // The script later adds plan-l, so the expected file covers a designation whose layer is
    // already in the drawing with its own colour and linetype.
    planx::test::add_layer("PLAN-L", 5, 0, "HIDDEN");
    edit({"[al_main]", "!button7", "[al_add]", "edit1=Interiors", "!accept",
          "list1=2", "!button10", "[al_add]", "edit1=Ceilings", "!accept",
          // Several names in a row; RETURN in the box adds as OK does.
          "!button13", "[al_add]", "edit1=I-CLNG", "edit1=a-wall", "edit1=plan-l", "!accept",
          "!button10", "[al_add]", "edit1=Current", "!accept",
          "list2=1", "!button13", "[al_add]", "edit1=*",
          // The special designation closed the dialog and now refuses more layers.
          "[al_main]", "!button13", "!button4", "#snap", "!cancel"});
    EXPECT_EQ(listing_text("office.lst"), expected("office_added.lst"));
    EXPECT_THAT(alerts(), Contains("This Group contains the special designation '*'.\nNo more Layer designations can "
                                   "be added unless '*' is first deleted."));
    ASSERT_EQ(snaps.size(), 1u);
    // The snapshot comes after the save, so the lists show the tree as written and the edited mark
    // is gone again.
    EXPECT_EQ(snaps[0].values["text4"], "") << "saved";
    EXPECT_THAT(snaps[0].lists["list1"], ElementsAre("Architectural", "Annotation", "Interiors"));
    EXPECT_THAT(snaps[0].lists["list2"], ElementsAre("Ceilings", "Current"));
    EXPECT_THAT(snaps[0].lists["list3"], ElementsAre("*"));
}

// Each case tries one forbidden name and then looks at the dialog left open. The editor must close
// without asking to save, and the file must equal the original, which also lets the next case
// start from the same listing.
TEST_F(Editor, RefusedNamesChangeNothing) {
    struct Case {
        std::vector<std::string> lines;
        const char* alert;
        // Null means that the refusal came before any box opened, so the main dialog is the one in
        // the snapshot. An empty string means the add box is still up with its entry cleared.
        const char* left;  // edit1 of the dialog still open afterwards
    };
    // Nothing is selected at first, so the actions fall on Architectural and its group Walls.
    // Names are compared without regard to case. A group name must be unique in the whole listing:
    // "grids" is refused in Architectural because Annotation has it. A layer name must be unique
    // only within its group, as A-WALL stands in both Walls and Grids.
    const Case cases[] = {
        {{"!button7", "[al_add]", "edit1=annotation"},
         "Division names cannot be repeated.  The Division\n\"annotation\" already exists in this layer listing.", ""},
        {{"!button10", "[al_add]", "edit1=Bad name"}, "Group names can consist only of letters, numbers, and '_'.", ""},
        {{"!button10", "[al_add]", "edit1=grids"},
         "Group names cannot be repeated.  The Group \"grids\"\nalready exists in the Division \"Annotation\".", ""},
        {{"!button13", "[al_add]", "edit1=*"},
         "The special designation '*' cannot be added unless\nit is the only Layer designation for the Group.", ""},
        {{"!button13", "[al_add]", "edit1=BAD.NAME"}, "\"BAD.NAME\" is not a valid layer name.", ""},
        {{"!button13", "[al_add]", "edit1=a-wall"}, "The Layer name \"a-wall\" already exists in this Group.", ""},
        {{"list1=1", "!button13"},
         "This Group contains the special designation '*'.\nNo more Layer designations can be added unless '*' is "
         "first deleted.",
         nullptr},
        {{"list1=1", "list2=1", "!button13"},
         "This Group contains the special designation '?'.\nNo more Layer designations can be added unless '?' is "
         "first deleted.",
         nullptr},
        // Renaming to the node's own name is a repeated name too; the rename box keeps the name.
        {{"list1=1", "!button8", "[al_rename]", "!accept"},
         "Division names cannot be repeated.  The Division\n\"Annotation\" already exists in this layer listing.",
         "Annotation"},
        {{"!button11", "[al_rename]", "edit1=WALLS", "!accept"},
         "Group names cannot be repeated.  The Group \"WALLS\"\nalready exists in the Division \"Architectural\".",
         "WALLS"},
    };
    for (const auto& c : cases) {
        host::transcript().clear();
        // edit() ties the listing again for each case, so the tie of the case before is dropped
        // first.
        al_menu_map.reset();
        std::vector<std::string> lines = {"[al_main]"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        // The snapshot has to come before ^C, which would close the box whose contents are being
        // checked.
        lines.insert(lines.end(), {"#snap", "^C", "!cancel"});
        snaps.clear();
        edit(lines);
        EXPECT_THAT(alerts(), Contains(c.alert)) << c.lines.back();
        ASSERT_EQ(snaps.size(), 1u) << c.lines.back();
        if (c.left) {
            EXPECT_EQ(snaps[0].values["edit1"], c.left) << c.lines.back();
        } else {
            EXPECT_EQ(snaps[0].dialog, "al_main") << c.lines.back();
        }
        EXPECT_EQ(last().name, "al_main");
        // A refused name must not set the edited mark; if it did, closing would ask a question
        // that the script does not answer.
        EXPECT_EQ(last().tile("text4")->value, "") << c.lines.back();
        EXPECT_EQ(listing_text("office.lst"), data("office.lst"));
    }
}

// The message names the level that is missing, not the one asked for: adding a layer to an empty
// listing reports that there are no Groups. Adding a division is left out because it needs no
// parent.
TEST_F(Editor, AnEmptyListingHasNothingToActOn) {
    struct Case {
        const char* button;
        const char* alert;
    };
    const Case cases[] = {
        {"!button10", "There are no Divisions to add to."},   {"!button13", "There are no Groups to add to."},
        {"!button8", "There are no Divisions to rename."},    {"!button11", "There are no Groups to rename."},
        {"!button9", "There are no Divisions to delete."},    {"!button12", "There are no Groups to delete."},
        {"!button15", "There are no Layers to delete."},
    };
    for (const auto& c : cases) {
        host::transcript().clear();
        al_menu_map.reset();
        edit({"[al_main]", c.button, "!cancel"}, "empty");
        // The exact match also proves that one press gives one alert and that closing adds none.
        EXPECT_THAT(alerts(), ElementsAre(c.alert)) << c.button;
    }
}

TEST_F(Editor, RenamesKeepNameOrder) {
    // Row 1 is Annotation. The snapshot is taken before the new name is typed, so it shows the
    // rename box as it opens, with the current name filled in.
    edit({"[al_main]", "list1=1", "!button8", "[al_rename]", "#snap", "edit1=Site Notes", "!accept",
          "[al_main]", "list1=0", "!button11", "[al_rename]", "edit1=Partitions", "!accept",
          "[al_main]", "!button4", "!cancel"});
    EXPECT_EQ(listing_text("office.lst"), expected("office_renamed.lst"));
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].values["dbox"], "Rename Division");
    EXPECT_EQ(snaps[0].values["edit1"], "Annotation");
}

TEST_F(Editor, DeletesAndWritesAnEmptiedGroupAsCurrentSettings) {
    // Deletes group Doors, answers No and then Yes for division Architectural, and takes the
    // snapshot. Row 2 is then Grids, whose single layer goes without a question; a group left
    // empty like this is what the expected file covers.
    edit({"[al_main]", "list2=1", "!button12", "[px_yesd_no]", "!button1",
          "[al_main]", "!button9", "[px_yesd_no]", "!button2",
          "[al_main]", "!button9", "[px_yesd_no]", "!button1",
          "[al_main]", "#snap", "list2=2", "!button15", "!button4", "!cancel"});
    EXPECT_EQ(listing_text("office.lst"), expected("office_deleted.lst"));
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_THAT(snaps[0].lists["list1"], ElementsAre("Annotation")) << "the division after the deleted one";
    EXPECT_EQ(snaps[0].values["list1"], "0");
    EXPECT_THAT(snaps[0].lists["list2"], ElementsAre("Leaders", "Notes", "Grids"));
    // The mark is still set because the snapshot comes before both the last deletion and the save.
    EXPECT_EQ(snaps[0].values["text4"], "(edited)");
}

TEST_F(Editor, DeletesTheChosenOneOfRepeatedNames) {
    // The row is chosen by its position. Where a name is repeated, a deletion that searched by
    // name could take the wrong one. Deleting a layer asks nothing, so the script has no answer
    // for it.
    edit({"[al_main]", "list3=2", "!button15", "#snap", "!button4", "!cancel"}, "dupes");
    // A designation is written as !layer!colour!linetype!material, and no line break follows the
    // last one.
    EXPECT_EQ(listing_text("dupes.lst"),
              listing_header + "\nDIV:Plan\nGRP:Walls\n!A-WALL!1!CONTINUOUS!NONE\n!B-WALL!2!CONTINUOUS!NONE");
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].values["list3"], "1") << "the one before the last becomes current";
}

TEST_F(Editor, DeletingEveryDivisionWritesTheHeaderOnly) {
    // Each division needs its own Yes. After the first deletion the next division becomes current,
    // so the same button can be pressed again without selecting a row.
    edit({"[al_main]", "!button9", "[px_yesd_no]", "!button1", "[al_main]", "!button9", "[px_yesd_no]", "!button1",
          "[al_main]", "!button4", "#snap", "!cancel"});
    // An empty tree leaves exactly the header, with no line break after it.
    EXPECT_EQ(listing_text("office.lst"), listing_header);
    ASSERT_EQ(snaps.size(), 1u);
    for (const char* k : {"list1", "list2", "list3"}) EXPECT_THAT(snaps[0].lists[k], IsEmpty()) << k;
}

// In the question box button1 is Yes and button2 is No, while ^C withdraws the request to close.
// Three runs cover closing unchanged, a withdrawn close followed by No, and Yes.
TEST_F(Editor, ClosingAsksOnlyAfterChanges) {
    // Unchanged: no question.
    edit({"[al_main]", "!cancel"});
    // Had a question been asked, its box would be the last dialog recorded instead of the editor.
    EXPECT_EQ(last().name, "al_main");
    EXPECT_EQ(last().status, 0);
    // Changed: No closes without saving; a cancelled question keeps the editor open.
    al_menu_map.reset();
    edit({"[al_main]", "!button7", "[al_add]", "edit1=Extra", "!accept", "[al_main]", "!cancel", "[px_yesd_no]", "^C",
          "[al_main]", "#snap", "!cancel", "[px_yesd_no]", "!button2"});
    // The snapshot can be taken only if the editor is shown again after ^C.
    EXPECT_EQ(snaps.size(), 1u) << "still open after the cancelled question";
    EXPECT_EQ(last().name, "al_main");
    EXPECT_EQ(listing_text("office.lst"), data("office.lst"));
    // Yes saves in place, then closes.
    al_menu_map.reset();
    edit({"[al_main]", "!button7", "[al_add]", "edit1=Extra", "!accept", "[al_main]", "!cancel", "[px_yesd_no]",
          "!button1"});
    EXPECT_THAT(listing_text("office.lst"), HasSubstr("\nDIV:Extra"));
}

TEST_F(Editor, SavingTheStandardListingSwitchesToTheSavedFile) {
    // Save on the standard listing asks for a file name instead of writing. The reserved name is
    // refused with the box still open, so "mine" is typed into the same box. The second Save has
    // no file box in the script, because by then MINE.LST is the listing edited.
    edit({"[al_main]", "!button7", "[al_add]", "edit1=Extra", "!accept",
          "[al_main]", "!button4", "[get_restricted_file]", "edit1=standard", "!accept", "edit1=mine", "!accept",
          "[al_main]", "#snap", "!button7", "[al_add]", "edit1=More", "!accept",
          // Now the saved file is edited: Save writes it without asking.
          "[al_main]", "!button4", "#snap", "!cancel"},
         nullptr);
    EXPECT_THAT(alerts(), Contains("The name \"STANDARD\" is reserved and cannot be used.\nPlease choose another filename."));
    // The shipped listing must come through both saves unchanged.
    EXPECT_EQ(listing_text("standard.lst"), data("standard.lst"));
    EXPECT_EQ(listing_text("mine.lst"), expected("standard_saved.lst"));
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0].values["text3"], "MINE.LST");
    EXPECT_EQ(snaps[0].values["text4"], "");
    EXPECT_EQ(snaps[1].values["text4"], "");
}

TEST_F(Editor, SavingTheUnnamedListingSwitchesToTheSavedFile) {
    // Puts an old-format file in place of the standard listing. The target already exists, and
    // without overwrite_existing copy_file would fail.
    stdfs::copy_file(listing("old.lst"), listing("standard.lst"), stdfs::copy_options::overwrite_existing);
    // Refusing the conversion leaves nothing to fall back on, as the standard listing is the
    // unreadable one. The editor then works on an empty listing without a name, and its first Save
    // has to ask for one.
    edit({"[px_yesd_no]", "!button2", "[al_main]", "!button7", "[al_add]", "edit1=First", "!accept",
          "[al_main]", "!button4", "[get_restricted_file]", "edit1=named", "!accept",
          "[al_main]", "#snap", "!button7", "[al_add]", "edit1=Second", "!accept",
          // The saved file is the listing now: Save writes it in place and closing asks nothing.
          "[al_main]", "!button4", "#snap", "!cancel"},
         nullptr);
    // The file holds the two divisions added here and nothing from the old-format file whose
    // conversion was refused.
    EXPECT_EQ(listing_text("named.lst"), listing_header + "\nDIV:First\nDIV:Second");
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0].values["text3"], "NAMED.LST");
    EXPECT_EQ(snaps[0].values["text4"], "");
    EXPECT_EQ(snaps[1].values["text4"], "");
    EXPECT_EQ(last().name, "al_main");
}

TEST_F(Editor, SaveAsMakesTheNewFileTheListingEdited) {
    // Extra is added after Save As, so the plain Save that follows shows which file the editor now
    // regards as its own.
    edit({"[al_main]", "!button5", "[get_restricted_file]", "edit1=copy", "!accept",
          "[al_main]", "!button7", "[al_add]", "edit1=Extra", "!accept",
          "[al_main]", "!button4", "#snap", "!cancel"});
    // The original file does not receive the division added after the switch.
    EXPECT_EQ(listing_text("office.lst"), data("office.lst"));
    EXPECT_THAT(listing_text("copy.lst"), HasSubstr("\nDIV:Extra"));
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].values["text3"], "COPY.LST");
    EXPECT_EQ(snaps[0].values["text2"], "OFFICE.LST") << "the menu's tie is unchanged";
}

TEST_F(Editor, ACancelledSaveAsKeepsTheListingEdited) {
    // The change is made before Save As is cancelled, so both the old name and the unsaved state
    // have to survive. Closing still asks, and the script answers No.
    edit({"[al_main]", "!button7", "[al_add]", "edit1=Extra", "!accept",
          "[al_main]", "!button5", "[get_restricted_file]", "^C", "[al_main]", "#snap", "!cancel", "[px_yesd_no]",
          "!button2"});
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].values["text3"], "OFFICE.LST");
    EXPECT_EQ(snaps[0].values["text4"], "(edited)");
}

TEST_F(Editor, OpensAndLoadsTheStandardListingAfterAskingToSave) {
    // Opening another listing with unsaved changes asks first, and Yes writes office.lst. The
    // later load of old.lst asks a different question, the one about conversion, because the
    // standard listing has not been changed.
    edit({"[al_main]", "!button7", "[al_add]", "edit1=Extra", "!accept",
          "[al_main]", "!button1", "[px_yesd_no]", "!button1", "[al_main]", "#snap",
          "!button2", "[get_restricted_file]", "edit1=old", "!accept", "[px_yesd_no]", "!button1", "[al_main]", "#snap",
          "!cancel"});
    EXPECT_THAT(listing_text("office.lst"), HasSubstr("\nDIV:Extra")) << "saved before the standard was loaded";
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0].values["text3"], "STANDARD.LST");
    EXPECT_THAT(snaps[0].lists["list1"], ElementsAre("General"));
    // After a listing is opened from inside the editor its first division is shown selected,
    // unlike at the start, where ShowsWhereItStarted finds no selection.
    EXPECT_EQ(snaps[0].values["list1"], "0");
    EXPECT_THAT(snaps[0].lists["list3"], ElementsAre("WALLS"));
    EXPECT_EQ(snaps[0].values["text4"], "");
    EXPECT_EQ(snaps[1].values["text3"], "OLD.LST");
    EXPECT_THAT(snaps[1].lists["list1"], ElementsAre("Architectural", "Site"));
}

TEST_F(Editor, AnOldListingIsConvertedAndSavedInPlace) {
    // Conversion writes the file at once: no Save is pressed, yet old.lst holds the converted text
    // and closing asks nothing.
    edit({"[px_yesd_no]", "!button1", "[al_main]", "#snap", "!cancel"}, "old");
    EXPECT_EQ(listing_text("old.lst"), expected("old_converted.lst"));
    EXPECT_EQ(listing_text("old.old"), data("old.lst")) << "the old file is kept";
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].values["text4"], "");
}

// Refusing changes neither the file nor the tie: text2 still names OLD.LST while the editor works
// on STANDARD.LST.
TEST_F(Editor, RefusingTheConversionFallsBackToTheStandardListing) {
    edit({"[px_yesd_no]", "!button2", "[al_main]", "#snap", "!cancel"}, "old");
    EXPECT_EQ(listing_text("old.lst"), data("old.lst"));
    EXPECT_THAT(alerts(), Contains(HasSubstr("Could not convert layer listing\n")));
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].values["text3"], "STANDARD.LST");
    EXPECT_EQ(snaps[0].values["text2"], "OLD.LST");
}

TEST_F(Editor, AnUnreadableStandardListingLeavesAnUnnamedOneToSaveUnderANewName) {
    stdfs::copy_file(listing("old.lst"), listing("standard.lst"), stdfs::copy_options::overwrite_existing);
    // Tries to tie the unnamed listing, which is refused, then adds a division and closes. Yes to
    // the save question leads on to the file box because there is no file to write to, and the
    // editor closes once the name is given.
    edit({"[px_yesd_no]", "!button2", "[al_main]", "#snap", "!button3",
          "!button7", "[al_add]", "edit1=First", "!accept",
          "[al_main]", "!cancel", "[px_yesd_no]", "!button1", "[get_restricted_file]", "edit1=first", "!accept"},
         nullptr);
    const std::string std_path = dos(listings / "STANDARD.LST");
    EXPECT_THAT(alerts(), Contains("Could not initialize with layer file\n\"" + std_path + "\"."));
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].values["text3"], "");
    EXPECT_THAT(alerts(), Contains(HasSubstr("has no file yet"))) << "no menu tie to a listing without a file";
    // The map or its string may be null, and building a std::string from a null pointer is
    // undefined, so both are tested first and read as empty. The tie to standard must be as it was
    // before the refused button3.
    EXPECT_EQ(al_menu_map.get() && al_menu_map->STR2 ? std::string(al_menu_map->STR2) : "", "standard");
    EXPECT_EQ(listing_text("first.lst"), listing_header + "\nDIV:First");
    EXPECT_EQ(last().name, "al_main");
}

TEST_F(Editor, TiesTheListingEditedToTheMenu) {
    // The run starts tied to office and opens the standard listing. Opening alone does not move
    // the tie; button3 does, and text2 follows at once.
    edit({"[al_main]", "!button1", "[al_main]", "!button3", "#snap", "!cancel"});
    ASSERT_NE(al_menu_map.get(), nullptr);
    // Compared without regard to case, as the displays spell the same name in capitals.
    EXPECT_EQ(name_icmp(al_menu_map->STR2, "standard"), 0);
    EXPECT_THAT(alerts(), Contains("Layer listing for menu \"PLANXWIN\"\nin this drawing is now \"STANDARD.LST\"."));
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].values["text2"], "STANDARD.LST");
}

TEST_F(Editor, PrintsAHumanReadableCopy) {
    const std::string print = dos(root / "OFFICE.TXT");
    // The path in the script answers the request for an output file.
    edit({"[al_main]", "!button6", print, "!cancel"}, "empty");
    // A listing without divisions prints as two line breaks and a rule of 50 tildes. The file is
    // looked up without regard to case, since the case of its name on disk may differ from the
    // path typed.
    EXPECT_EQ(read_file(find_ci(root, "office.txt")), "\n\n" + std::string(50, '~'));
    EXPECT_THAT(alerts(), Contains("Human-readable layer listing saved to\n\"" + print + "\"."));
}

TEST_F(Editor, ShowsWhereItStarted) {
    // Help must leave the editor open, as !cancel is still needed to close it.
    edit({"[al_main]", "#snap", "!help", "!cancel"});
    ASSERT_EQ(snaps.size(), 1u);
    Snap& s = snaps[0];
    EXPECT_EQ(s.values["text2"], "OFFICE.LST");
    EXPECT_EQ(s.values["text3"], "OFFICE.LST");
    EXPECT_EQ(s.values["text4"], "");
    EXPECT_THAT(s.values["text1"], HasSubstr("AUTOLAYR"));
    // The folder shown is held to 30 characters, so a long path has to be shortened, but the
    // AUTOLAYR part must stay visible.
    EXPECT_LE(s.values["text1"].size(), 30u);
    EXPECT_THAT(s.lists["list1"], ElementsAre("Architectural", "Annotation"));
    EXPECT_EQ(s.values["list1"], "") << "the first division is current but not shown selected";
    EXPECT_THAT(s.lists["list2"], ElementsAre("Walls", "Doors"));
    EXPECT_THAT(s.lists["list3"], ElementsAre("A-WALL", "A-WALL-FULL"));
}

TEST_F(Editor, RunsAsTheProgramsCommand) {
    // Goes through the program's own command name instead of calling cmd_autolayer directly, which
    // also checks that the command is registered.
    run({"NRV_PLANX_AUTOLAYER", "[al_main]", "!cancel"});
    EXPECT_THAT(out(), Not(HasSubstr("not available")));
    EXPECT_EQ(last().name, "al_main");
}

// --- Edit Layers

TEST_F(Editor, EditLayersSpreadsColourAndLinetypeOverEveryGroup) {
    // Row 3 is A-WALL, which gets colour 3 and linetype DASHED. Then rows 0 and 4 are chosen
    // together, and colour 5 must reach A-WALL-FULL but not the "*" row. Snapshots 0 to 3 show
    // Edit Layers with nothing chosen, with one row, with two rows and after the colour change;
    // the last shows the main dialog.
    edit({"[al_main]", "!button14", "[al_edit]", "#snap", "list1=3", "#snap", "!button2", "3",
          "!button3", "[get_ltype]", "edit1=DASHED", "!accept",
          // The special row is passed over.
          "[al_edit]", "list1=0 4", "#snap", "!button2", "5", "#snap", "!accept",
          "[al_main]", "#snap", "!button4", "!cancel"});
    EXPECT_EQ(listing_text("office.lst"), expected("office_layers.lst"));
    ASSERT_EQ(snaps.size(), 5u);
    // A layer used in several groups has a single row: A-WALL is in both Walls and Grids. A change
    // to that row therefore reaches each place where the layer is used.
    EXPECT_THAT(snaps[0].lists["list1"],
                ElementsAre("*\tN/A\tN/A\tN/A", "?\tN/A\tN/A\tN/A", "A-DOOR\t1-RED\tCONTINUOUS\tNONE",
                            "A-WALL\t1-RED\tCONTINUOUS\tNONE", "A-WALL-FULL\t2-YELLOW\tDASHED\tBRICK"));
    // one means exactly one row is chosen, which Replace and Where Used need; some means at least
    // one is, which is enough for colour, linetype, material and Clear. With rows 0 and 4 chosen,
    // one is false and some is true. Select All stays available throughout.
    struct State {
        int snap;
        bool one, some;
    };
    for (const State& st : {State{0, false, false}, State{1, true, true}, State{2, false, true}}) {
        Snap& s = snaps[static_cast<std::size_t>(st.snap)];
        for (const char* k : {"button1", "button7"}) EXPECT_EQ(s.enabled[k], st.one) << st.snap << k;
        for (const char* k : {"button2", "button3", "button4", "button6"}) EXPECT_EQ(s.enabled[k], st.some) << st.snap << k;
        EXPECT_TRUE(s.enabled["button5"]);
    }
    // Only the colour changes, from 2-YELLOW to 5-BLUE; the linetype and material of the row are
    // kept.
    EXPECT_EQ(snaps[3].lists["list1"][4], "A-WALL-FULL\t5-BLUE\tDASHED\tBRICK");
    EXPECT_EQ(snaps[3].lists["list1"][0], "*\tN/A\tN/A\tN/A");
    EXPECT_EQ(snaps[3].values["list1"], "0 4") << "the selection stays";
    EXPECT_EQ(snaps[4].values["text4"], "(edited)");
    EXPECT_EQ(snaps[4].values["list1"], "0");
}

TEST_F(Editor, ReplacingALayerMergesItIntoTheNewOne) {
    // The new name already has a row, so A-WALL disappears into it and five rows become four.
    // A-DOOR keeps its own 1-RED and CONTINUOUS, and its capitals, although a-door was typed.
    edit({"[al_main]", "!button14", "[al_edit]", "list1=3", "!button1", "[get_layer]", "edit1=a-door", "!accept",
          "[al_edit]", "#snap", "!accept", "[al_main]", "!button4", "!cancel"});
    EXPECT_EQ(listing_text("office.lst"), expected("office_replaced.lst"));
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_THAT(snaps[0].lists["list1"], ElementsAre("*\tN/A\tN/A\tN/A", "?\tN/A\tN/A\tN/A",
                                                     "A-DOOR\t1-RED\tCONTINUOUS\tNONE",
                                                     "A-WALL-FULL\t2-YELLOW\tDASHED\tBRICK"));
    // The chosen row no longer exists, so nothing is selected and the buttons that need a
    // selection are off.
    EXPECT_EQ(snaps[0].values["list1"], "");
    EXPECT_FALSE(snaps[0].enabled["button2"]);
}

TEST_F(Editor, ACancelledEditLeavesTheTreeButShowsEdited) {
    // The colour change is dropped with ^C, but the editor still counts itself as edited and asks
    // on closing. The division and group chosen beforehand must be current again on return.
    edit({"[al_main]", "list1=1", "list2=2", "!button14", "[al_edit]", "list1=3", "!button2", "3", "^C",
          "[al_main]", "#snap", "!cancel", "[px_yesd_no]", "!button2"});
    EXPECT_EQ(listing_text("office.lst"), data("office.lst"));
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].values["text4"], "(edited)");
    EXPECT_THAT(snaps[0].lists["list3"], ElementsAre("A-WALL")) << "Grids of Annotation still shown";
}

TEST_F(Editor, SelectAllClearAndWhereUsed) {
    // The first two snapshots follow Select All and Clear. A-WALL is then chosen by itself because
    // Where Used works on one layer at a time.
    edit({"[al_main]", "!button14", "[al_edit]", "!button5", "#snap", "!button6", "#snap",
          "list1=3", "!button7", "[al_div_grp]", "#snap", "!accept", "[al_edit]", "^C", "[al_main]", "!cancel"});
    ASSERT_EQ(snaps.size(), 3u);
    EXPECT_EQ(snaps[0].values["list1"], "0 1 2 3 4");
    EXPECT_TRUE(snaps[0].enabled["button2"]);
    // Five rows are chosen, and Replace needs exactly one.
    EXPECT_FALSE(snaps[0].enabled["button1"]);
    EXPECT_EQ(snaps[1].values["list1"], "");
    EXPECT_FALSE(snaps[1].enabled["button2"]);
    EXPECT_EQ(snaps[2].dialog, "al_div_grp");
    EXPECT_EQ(snaps[2].values["dbox"], "Autolayer -- Layer Location");
    EXPECT_EQ(snaps[2].values["text1"], "Divisions/Groups for Layer \"A-WALL\"");
    // A row is a division and a group parted by a tab, in the order of the listing.
    EXPECT_THAT(snaps[2].lists["list1"], ElementsAre("Architectural\tWalls", "Annotation\tGrids"));
}

}  // namespace

namespace {

TEST_F(Editor, MaterialsComeFromTheMaterialFile) {
    // The keyword may be followed by a colon, and the names alone reach the chooser; the numbers
    // are not shown.
    write_file(install / "Defaults" / "rdxmat.dft", "mat_str: 12 BRICK_RED\nmat_str: 14 GLASS\n");
    settings().materials = 1;
    // Row 2 of Edit Layers is A-DOOR and row 1 of the chooser is GLASS. The material reaches the
    // file only after OK in Edit Layers and then Save.
    edit({"[al_main]", "!button14", "[al_edit]", "list1=2", "!button4", "[get_mat]", "#snap", "list1=1", "!accept",
          "[al_edit]", "#snap", "!accept", "[al_main]", "!button4", "!cancel"});
    EXPECT_THAT(listing_text("office.lst"), HasSubstr("\nGRP:Doors\n!A-DOOR!1!CONTINUOUS!GLASS\n"));
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_THAT(snaps[0].lists["list1"], ElementsAre("BRICK_RED", "GLASS"));
    EXPECT_FALSE(snaps[0].enabled["button1"]) << "no BY words for a listing";
    EXPECT_EQ(snaps[1].lists["list1"][2], "A-DOOR\t1-RED\tCONTINUOUS\tGLASS");
}

TEST_F(Editor, MaterialsSwitchedOffChangeNothing) {
    settings().materials = 0;
    // The script has no chooser to answer because the alert takes its place. Edit Layers stays
    // open after the alert and is closed with OK.
    edit({"[al_main]", "!button14", "[al_edit]", "list1=2", "!button4", "!accept", "[al_main]", "#snap", "!cancel"});
    EXPECT_THAT(alerts(), Contains("RDX-90 Materials are disabled.\nUse the PLANX Variables function to enable them."));
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].values["text4"], "(edited)") << "OK of Edit Layers counts as a change";
}

}  // namespace
