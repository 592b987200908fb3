// The console's help viewer: a topic of a help file printed as text, the contents page for an
// empty topic, and a line saying so for a topic the file does not have.
#include "host/session/in_help.h"
#include "host/session/in_output.h"
#include "platform/fs/fs_path.h"
#include "test_link_fixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

using namespace planx::host;
using namespace planx::host::testing;

namespace {

// A heading is a line underlined with = or -. The text holds near misses on purpose: "WALLS"
// begins two headings without being one, and "Choose a style" is a line of body text, so neither
// may be found as a topic.
constexpr const char* help_file =
    "PLANX help\n==========\n\nAn opening paragraph.\n\nContents\n--------\nThe menus.\n\n"
    "WALLSAdd\n--------\nChoose a style\nand the heights.\n\n\nWALLSModify\n-----------\nChange walls.\n";

TEST(HelpText, TopicsAreFoundByTheirHeadingWithoutCase) {
    const struct {
        const char* topic;
        // The heading comes in the file's own spelling, without its underline, and then the body.
        // Blank lines at the end are dropped, as after WALLSAdd, but one inside stays, as between
        // "PLANX help" and its paragraph.
        const char* text;  // null: no such topic
    } rows[] = {
        {"WALLSAdd", "WALLSAdd\nChoose a style\nand the heights."},
        {"wallsadd", "WALLSAdd\nChoose a style\nand the heights."},
        {"WALLSModify", "WALLSModify\nChange walls."},
        {"", "Contents\nThe menus."},
        {"PLANX help", "PLANX help\n\nAn opening paragraph."},
        {"WALLS", nullptr},
        {"Choose a style", nullptr},
    };
    for (const auto& r : rows) {
        const std::optional<std::string> got = help_topic_text(help_file, r.topic);
        if (r.text) {
            // Must stop the test here, because the next line reads the optional's value.
            ASSERT_TRUE(got.has_value()) << r.topic;
            EXPECT_EQ(*got, r.text) << r.topic;
        } else {
            EXPECT_FALSE(got.has_value()) << r.topic;
        }
    }
}

TEST_F(SessionTest, HelpCallsPrintTheTopicAtTheConsole) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "planx-help-test.hlp";
    {
        // The stream lives in a block of its own, so the file is flushed and closed before the
        // help calls read it.
        std::ofstream out(file);
        out << help_file;
    }
    const std::string dos = planx::fs::to_dos(file.string());
    EXPECT_EQ(ads_help(dos.c_str(), "WALLSAdd", 0), RTNORM);
    EXPECT_EQ(ads_help(dos.c_str(), "", 3), RTNORM);
    // A missing topic is not an error for the caller: the call returns RTNORM and the printed line
    // names the topic and the file.
    EXPECT_EQ(ads_help(dos.c_str(), "ROOFS", 0), RTNORM);
    EXPECT_EQ(out(), "WALLSAdd\nChoose a style\nand the heights.\nContents\nThe menus.\nNo help topic \"ROOFS\" in " +
                         dos + ".");
    EXPECT_EQ(screen().help_calls.size(), 3u) << "the calls are still recorded";
    std::filesystem::remove(file);
}

}  // namespace
