// Context help through the host's help call.
#include "core/help.h"
#include "core_session.h"

using namespace core_test;

namespace {

struct Help : CoreSession {
    void SetUp() override {
        CoreSession::SetUp();
        // show_help() looks for the help file in the program's directory, so the directories must
        // be known first. The output is cleared last, so that the tests see only what the help
        // call says.
        setup_dirs();
        write_file(install / "planxwin.hlp", "help");
        clear_output();
    }
    const std::vector<host::HelpCall>& calls() const { return host::screen().help_calls; }
};

TEST_F(Help, OwnHelpFileAtACleanedTopic) {
    struct Case {
        const char* file;
        const char* topic;
        const char* looked_up;
    };
    // A null file, an empty one and "PLANX" all mean the program's own help file. Commas,
    // underscores, blanks, slashes and line feeds are dropped from the topic, and the cleaned text
    // is written back to the caller's string.
    const Case cases[] = {
        {nullptr, "WINDOWS,Divided_Lites", "WINDOWSDividedLites"},
        {"PLANX", "LAYER,Select", "LAYERSelect"},
        {"", "a b/c\n", "abc"},
    };
    for (const auto& c : cases) {
        std::string topic = c.topic;
        EXPECT_EQ(show_help(c.file, &topic), RTNORM) << c.topic;
        EXPECT_EQ(topic, c.looked_up);
        ASSERT_FALSE(calls().empty());
        EXPECT_EQ(calls().back().file, dos(install) + "\\PLANXWIN.HLP");
        EXPECT_EQ(calls().back().topic, c.looked_up);
        EXPECT_EQ(calls().back().command, 0);
    }
    EXPECT_TRUE(alerts().empty());
}

TEST_F(Help, EmptyTopicOpensTheContents) {
    // Nothing is left of this topic after cleaning, so the host is asked for command 3 with no
    // topic instead of command 0.
    std::string topic = "_,";
    show_help(nullptr, &topic);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].topic, "");
    EXPECT_EQ(calls()[0].command, 3);
}

TEST_F(Help, NoTopicAtAll) {
    EXPECT_NE(show_help(nullptr, nullptr), RTNORM);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(alerts(), std::vector<std::string>{"No help is available for this topic."});
}

TEST_F(Help, AnotherProductsFileThatCannotBeFound) {
    std::string topic = "X";
    EXPECT_NE(show_help("render.hlp", &topic), RTNORM);
    EXPECT_TRUE(calls().empty());
    // The name is "render" plus "win" cut to eight characters, RENDERWI, and the host is not
    // called for a file that is not there.
    EXPECT_EQ(alerts(), std::vector<std::string>{"Cannot find help file \"RENDERWI.HLP\"."});
}

}  // namespace
