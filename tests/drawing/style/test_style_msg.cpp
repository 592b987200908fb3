// The numbered style messages: where each goes, its text, the counting forms and unknown codes.
#include "drawing/style_msg.h"
#include "style_fixture.h"

#include <gmock/gmock.h>

namespace {

using namespace style_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One call of style_message and its expected result; the first four fields are passed on
// unchanged, in this order.
struct msg_row {
    int code;
    const char* text;
    const char* text2;
    // Picks the wording in counting messages and is 0 in rows that don't count. For -3001 with
    // "Door", 0 gives "No existing Doors were", 1 gives "1 Door was" and 12 gives "12 Doors were";
    // -3003 instead prints the zero, as "0 Windows were modified."
    long count;
    bool alert;
    // The entire expected text, compared exactly: command-line rows include their leading newline,
    // alert rows have none.
    const char* shown;
};

// A counting message needs a row each for zero, one and several, since each can take its own
// wording.
const msg_row msg_rows[] = {
    {-3000, "Door", nullptr, 0, true, "ERROR: Could not update all Doors using this style."},
    {-3001, "Door", nullptr, 0, false, "\nNo existing Doors were affected by the style changes."},
    {-3001, "Door", nullptr, 1, false, "\n1 Door was updated to reflect the style changes."},
    {-3001, "Door", nullptr, 12, false, "\n12 Doors were updated to reflect the style changes."},
    {-3003, "Window", nullptr, 0, false, "\n0 Windows were modified."},
    {-3003, "Window", nullptr, 1, false, "\n1 Window was modified."},
    {-3003, "Window", nullptr, 3, false, "\n3 Windows were modified."},
    {-3005, nullptr, nullptr, 0, true, "ERROR: Near point does not intersect the baseline."},
    {-3010, nullptr, nullptr, 0, false, "\nPausing the dialogue box to obtain a style ..."},
    {-3013, "Stair", nullptr, 0, true, "ERROR: Could not save Stair styles in drawing."},
    {-3014, "Door", "oak", 0, false, "\nCould not save Door style \"oak\" in the drawing."},
    {-3017, nullptr, nullptr, 0, true, "ERROR: Could not retrieve style polymesh to set handle."},
    {-3018, "Wall", "brick", 0, false, "\nDuplicate Wall style \"brick\" found, ignored ..."},
    {-3021, "oak", nullptr, 0, false, "\nUBLOCKS for style: oak                             --->>>"},
    {-3026, "Casing", "plain", 0, false, "\nUpdating Casings using style \"plain\" ..."},
    // A file in no folder that exists is named as given.
    {-3030, "COLOUR", "/none/OAK.DOR", 0, false, "\nInvalid tag \"COLOUR\" in style file \"/none/OAK.DOR\", ignored ..."},
    {-3032, "*U1", "*U2", 0, false, "\nSPY: Replacing all instances of block \"*U1\" with \"*U2\""},
    {-3033, "Record", nullptr, 0, false, "\nNo existing Records were affected by the style merge."},
    {-3033, "Record", nullptr, 1, false, "\n1 Record was updated to accomplish the style merge."},
    {-3033, "Record", nullptr, 2, false, "\n2 Records were updated to accomplish the style merge."},
    // Texts are never taken as formats.
    {-3018, "Door", "%s%d%n", 0, false, "\nDuplicate Door style \"%s%d%n\" found, ignored ..."},
    // Codes that are no messages.
    {-3009, "Door", nullptr, 0, false, "\nP_ERROR: Unknown Style message -3009."},
    {-3019, "Door", nullptr, 0, false, "\nP_ERROR: Unknown Style message -3019."},
    {-2999, nullptr, nullptr, 0, false, "\nP_ERROR: Unknown Style message -2999."},
    {-3034, nullptr, nullptr, 0, false, "\nP_ERROR: Unknown Style message -3034."},
};

class StyleMessage : public StyleTest {};

TEST_F(StyleMessage, EachCodeGoesWhereItBelongs) {
    for (const msg_row& row : msg_rows) {
        // Several rows share a code, such as -3001 and -3018, so on a failure the mismatched text
        // tells which one it was.
        SCOPED_TRACE(row.code);
        // One fixture serves the whole table and the checks compare complete contents, so text
        // left from the previous row would fail the next.
        host::transcript().clear();
        clear_out();
        style_message(row.code, row.text, row.text2, row.count);
        if (row.alert) {
            // Requires exactly one alert; the command-line output is not checked for these rows.
            EXPECT_THAT(alerts(), ElementsAre(row.shown));
        } else {
            // Without this check, a message sent to both places would still pass.
            EXPECT_THAT(alerts(), IsEmpty());
            EXPECT_EQ(out(), row.shown);
        }
    }
}

}  // namespace
