// The style name rule in its two modes: names typed in a dialog and names taken from file names.
#include "core/ctx/ctx_fixture.h"
#include "drawing/style_name.h"

namespace {

using namespace ctx_test;

// Used for a typed name refused for its length or for its characters. The empty name has a text of
// its own, so the two kinds of refusal can be told apart.
const char* const typed_alert =
    "Style names cannot exceed 8 characters and can\nconsist only of letters, numbers, and '_'.";

// Quotes the name as the call leaves it, so callers pass the lower-cased form: "TOOLONG12" is
// reported as "toolong12".
std::string file_alert(const std::string& name) {
    return "The style file \"" + name +
           "\" cannot be imported.\nStyle names must be lowercase, cannot exceed 8 characters,\n"
           "and can consist only of letters, numbers, and '_'.";
}

class StyleName : public CtxTest {};

TEST_F(StyleName, TypedNames) {
    struct Case {
        const char* name;
        int ok;
        const char* alert;
    };
    const Case cases[] = {
        {"oak", 1, ""},
        {"a", 1, ""},
        {"12345678", 1, ""},
        {"x_1", 1, ""},
        {"_", 1, ""},
        {"", 0, "No name has been specified."},
        {"123456789", 0, typed_alert},
        {"Oak", 0, typed_alert},  // the dialog lower-cases before it asks
        {"o k", 0, typed_alert},
        {"oak-1", 0, typed_alert},
        {"oak.dor", 0, typed_alert},
        {"\xe9t\xe9", 0, typed_alert},
    };
    for (const auto& c : cases) {
        // Cleared for each row, since the alert of an earlier refused name would otherwise spoil
        // the count below.
        host::transcript().clear();
        // A string of its own, because the call may change it in place; the table's text stays for
        // the comparison.
        std::string name = c.name;
        EXPECT_EQ(style_name_valid(name, 0), c.ok) << c.name;
        EXPECT_EQ(name, c.name) << "dialog mode leaves the name as typed";
        const auto& alerts = host::transcript().alerts();
        // An empty expected text stands for no alert at all.
        if (*c.alert) {
            ASSERT_EQ(alerts.size(), 1u) << c.name;
            EXPECT_EQ(alerts[0], c.alert);
        } else {
            EXPECT_TRUE(alerts.empty()) << c.name;
        }
    }
}

TEST_F(StyleName, FileNamesAreLowerCasedFirst) {
    struct Case {
        const char* name;
        const char* after;
        int ok;
    };
    const Case cases[] = {
        {"OAK", "oak", 1},
        {"Pine_2", "pine_2", 1},
        {"STANDARD", "standard", 1},
        {"TOOLONG12", "toolong12", 0},
        {"A B", "a b", 0},
        {"", "", 0},  // a file named only by its extension
    };
    for (const auto& c : cases) {
        host::transcript().clear();
        std::string name = c.name;
        EXPECT_EQ(style_name_valid(name, 1), c.ok) << c.name;
        EXPECT_EQ(name, c.after);
        const auto& alerts = host::transcript().alerts();
        if (c.ok) {
            EXPECT_TRUE(alerts.empty()) << c.name;
        } else {
            ASSERT_EQ(alerts.size(), 1u) << c.name;
            // An empty name gets this alert too in file mode, not the "No name has been
            // specified." of dialog mode.
            EXPECT_EQ(alerts[0], file_alert(c.after));
        }
    }
}

}  // namespace
