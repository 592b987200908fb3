// The program's life in a host session: loads, saves, ends, unloads, the broken link and the
// registration of the command table.
#include "app/cmdtable.h"
#include "core/mem.h"
#include "core_session.h"
#include "host/session/link_state.h"
#include "support/dxf_out.h"

#include <gmock/gmock.h>

using planx::dirs;

using namespace core_test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Printed once for each load request, so the tests count it to tell how often the program was
// loaded.
const char* const banner_version = "Version 13.0b";

// Turns the host's log into pairs of request and answer, so a test can compare a whole session
// with one ==.
std::vector<std::pair<int, int>> requests() {
    std::vector<std::pair<int, int>> r;
    for (const auto& rec : host::request_log()) r.emplace_back(rec.request, rec.answer);
    return r;
}

struct Lifecycle : CoreSession {};

TEST_F(Lifecycle, LoadRegistersTheWholeTableInOrder) {
    auto r = run({});
    EXPECT_EQ(r.how, host::RunEnd::EndOfInput);
    auto names = host::link::function_names();
    ASSERT_EQ(names.size(), 140u);
    // The loop below compares the host with the table itself and would not notice a reordered
    // table; these fixed codes do.
    EXPECT_EQ(host::link::find_function("NRV_PLANX_GETVAR"), 132);
    EXPECT_EQ(host::link::find_function("C:NRV_PLANX_BRAND"), 139);
    EXPECT_EQ(host::link::find_function("C:NRV_PLANX_NAV"), 0);
    for (int code = 0; code < cmd_table_size; ++code) {
        // The code under which the host knows a function is its index in the table, so an entry
        // inserted in the middle shifts the codes of those after it.
        EXPECT_EQ(host::link::find_function(cmd_table[code].name), code) << cmd_table[code].name;
        EXPECT_TRUE(host::link::has_handler(code)) << code;
    }
    EXPECT_EQ(requests(), (std::vector<std::pair<int, int>>{{RQXLOAD, RSRSLT}, {RQEND, RSRSLT}}));
}

TEST_F(Lifecycle, TableNamesFollowTheNamingRules) {
    int lisp = 0;
    for (const auto& e : cmd_table) {
        std::string n = e.name;
        bool command = n.rfind("C:", 0) == 0;
        // The prefix is taken off before the length is checked, so the limit of 20 applies to the
        // bare name. Names without it are LISP functions.
        if (command) n.erase(0, 2);
        else ++lisp;
        EXPECT_EQ(n.rfind("NRV_PLANX_", 0), 0u) << e.name;
        EXPECT_LE(n.size(), 20u) << e.name;
    }
    EXPECT_EQ(lisp, 20);
    // Codes 117 to 136 are 20 entries, as many as the LISP functions counted above, so these form
    // one unbroken block.
    for (int code = 117; code <= 136; ++code) EXPECT_NE(std::string(cmd_table[code].name).rfind("C:", 0), 0u);
}

TEST_F(Lifecycle, BannersAndSetUpOnLoad) {
    run({});
    std::string o = out();
    EXPECT_EQ(count(o, banner_version), 1);
    EXPECT_THAT(o, HasSubstr("\n\n" + std::string(73, '*') + "\nPLANX "));
    // No nav.dcl in the tree: the navigator is off, and the load goes on.
    EXPECT_EQ(alerts(), std::vector<std::string>{"The Navigator has been disabled."});
}

TEST_F(Lifecycle, MissingDefaultsFilesAreWrittenAtLoad) {
    stdfs::remove(install / "Defaults" / "planxprf.dfl");
    stdfs::remove(install / "Defaults" / "baseunit.dfl");
    run({});
    // The order of the alerts shows the order of the set-up: base units, then the navigator, then
    // the preferences.
    ASSERT_EQ(alerts().size(), 3u);
    EXPECT_THAT(alerts()[0], HasSubstr("\"BASEUNIT.DFL\" was not found"));
    EXPECT_EQ(alerts()[1], "The Navigator has been disabled.");
    EXPECT_THAT(alerts()[2], HasSubstr("\"PLANXPRF.DFL\" was not found"));
    const std::string shipped = std::string(PLANX_SOURCE_DIR) + "/support/defaults/";
    // The files written at load must match the shipped ones exactly, so a default changed in one
    // place has to be changed in the other too.
    EXPECT_EQ(read_file(install / "Defaults" / "planxprf.dfl"), read_file(shipped + "planxprf.dfl"));
    EXPECT_EQ(read_file(install / "Defaults" / "baseunit.dfl"), read_file(shipped + "baseunit.dfl"));
}

TEST_F(Lifecycle, NavigatorDialogFileIsLoadedWhenThere) {
    write_file(install / "DclsWin" / "nav.dcl", "nav_main : dialog { label = \"Navigator\"; ok_only; }\n");
    run({});
    EXPECT_TRUE(alerts().empty());
}

TEST_F(Lifecycle, TwoLoadsWithoutEndSetUpOnce) {
    // A second drawing opened while the program stays loaded.
    setenv("PLANXUSER", (root / "nowhere").c_str(), 1);
    // The application is started directly and not through run(), so the input has to be emptied
    // here.
    host::input::source().set_lines({});
    host::run_application(
        [](int argc, char** argv) {
            // Queued before planx_main() starts, so this load is handled with no quit or end in
            // between.
            host::link::state().queue.push_back({RQXLOAD, nullptr});
            return planx_main(argc, argv);
        },
        {program()});
    std::string o = out();
    // The banner counts loads, and the error about the bad PLANXUSER counts set-ups, because
    // setup_dirs() prints it each time it runs. Two of one and one of the other mean that the
    // second load kept the existing state.
    EXPECT_EQ(count(o, banner_version), 2);
    EXPECT_EQ(count(o, "\nERROR: PLANXUSER environment variable"), 1);
    EXPECT_EQ(count(alerts().empty() ? "" : alerts()[0], "Navigator"), 1);
    EXPECT_EQ(alerts().size(), 1u);
}

TEST_F(Lifecycle, QuitThenLoadSetsUpAgain) {
    // A directory that does not exist makes each set-up print an error, which is counted below.
    setenv("PLANXUSER", (root / "nowhere").c_str(), 1);
    // A new drawing sends a quit and then a load, and the quit releases the state; hence two
    // set-ups here, against one when no quit comes between.
    run({"NEW"});
    std::string o = out();
    EXPECT_EQ(count(o, banner_version), 2);
    EXPECT_EQ(count(o, "\nERROR: PLANXUSER environment variable"), 2);
    // The menu groups outlive the drawing: the second set-up loads the same file again, no error.
    EXPECT_EQ(count(o, "Menu group \"PLANX\" loaded."), 2);
    EXPECT_THAT(alerts(), Not(::testing::Contains("ERROR: Could not load menu. It may already be loaded.")));
    EXPECT_EQ(requests(), (std::vector<std::pair<int, int>>{
                              {RQXLOAD, RSRSLT}, {RQQUIT, RSRSLT}, {RQXLOAD, RSRSLT}, {RQEND, RSRSLT}}));
}

TEST_F(Lifecycle, EndThenLoadSetsUpAgain) {
    auto r = run({"END"});
    EXPECT_EQ(r.how, host::RunEnd::End);
    EXPECT_EQ(dirs().dir, "");  // released by the end
    // Clears the first session's output, so the single banner counted below belongs to the second
    // one.
    clear_output();
    run({"(NRV_PLANX_GETVAR \"dir\")"});
    EXPECT_EQ(count(out(), banner_version), 1);
    EXPECT_THAT(out(), HasSubstr(printed(dos(install))));
    // The navigator's notice and the material file this install lacks (the drawing holds the record
    // the end wrote); the menu group the first drawing left loaded is loaded again from its file.
    ASSERT_EQ(alerts().size(), 2u);
    EXPECT_EQ(alerts()[0], "The Navigator has been disabled.");
    EXPECT_THAT(alerts()[1], HasSubstr("\"RDXMAT.DFT\" was not found"));
    EXPECT_THAT(out(), HasSubstr("Menu group \"PLANX\" loaded."));
}

TEST_F(Lifecycle, SaveKeepsTheState) {
    // The query after the save needs the directories, so it would fail if the save released the
    // program's state as an end does.
    run({"SAVE " + planx::test::dxf_out("core-lifecycle-save.dxf"), "(NRV_PLANX_GETVAR \"tmp_dir\")"});
    EXPECT_THAT(out(), HasSubstr(printed(dos(install / "tmp"))));
    // Entry 0 is the load, so the save is entry 1.
    EXPECT_EQ(requests().at(1), std::make_pair(RQSAVE, RSRSLT));
}

TEST_F(Lifecycle, UnloadReleasesAndSaysSo) {
    // The command is typed after the unload and must not reach the program any more; its "not
    // available" line would show that it did.
    auto r = run({"UNLOAD", "NRV_PLANX_WALLS"});
    EXPECT_TRUE(r.unloaded);
    EXPECT_THAT(out(), HasSubstr("\nPLANX has been unloaded ... "));
    EXPECT_THAT(out(), Not(HasSubstr("not available in this build")));
    EXPECT_FALSE(program_state_ready());
    EXPECT_FALSE(mem_reserve_held());
}

TEST_F(Lifecycle, RefusedDefinitionAtFiftyAnswersError) {
    // The host takes definitions 0 to 49 and refuses number 50. Loading stops there: 50 names
    // stand, the last of them with its handler, and the load request is answered with an error.
    host::link::refuse_defun_at(50);
    run({});
    EXPECT_THAT(out(), HasSubstr("\nU_ERROR: Could not define function \"C:NRV_PLANX_SYSVAR_RST\" ..."));
    EXPECT_EQ(host::link::function_names().size(), 50u);
    EXPECT_TRUE(host::link::has_handler(49));
    EXPECT_EQ(requests().at(0), std::make_pair(RQXLOAD, RSERR));
}

TEST_F(Lifecycle, RefusedRegistrationAtFiftyAnswersError) {
    // The same place in the table, but the refusal comes one step later, when the handler is
    // attached; the message differs and code 50 is left without a handler.
    host::link::refuse_regfunc_at(50);
    run({});
    EXPECT_THAT(out(), HasSubstr("\nU_ERROR: Could not register function \"C:NRV_PLANX_SYSVAR_RST\" ..."));
    EXPECT_FALSE(host::link::has_handler(50));
    EXPECT_TRUE(host::link::has_handler(49));
    EXPECT_EQ(requests().at(0), std::make_pair(RQXLOAD, RSERR));
}

TEST_F(Lifecycle, BrokenLinkEndsWithStatusOne) {
    // Without a link the program cannot print through the host, so the message goes to standard
    // output, which is captured here, and must be missing from the host's transcript.
    host::break_link(-7);
    ::testing::internal::CaptureStdout();
    auto r = run({});
    // This local hides the helper function printed() for the rest of the test.
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.how, host::RunEnd::Exit);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(printed, "\nPLANX: U_ERROR: Bad status from ads_link() = -7\n");
    EXPECT_THAT(out(), Not(HasSubstr("Bad status")));
}

namespace {

// The host commands of the table no tool has taken in this build, in table order.
std::vector<std::string> unbuilt_commands() {
    // Worked out from the table at run time, so the tests built on it follow whatever the build
    // contains. The names come without the "C:" prefix.
    std::vector<std::string> names;
    for (int code = 0; code < cmd_table_size; ++code) {
        const std::string name = cmd_table[code].name;
        if (name.rfind("C:", 0) == 0 && !cmd_is_available(code)) names.push_back(name.substr(2));
    }
    return names;
}

// Takes the name without "C:", as unbuilt_commands() returns it, and gives -1 for one that the
// table lacks.
int code_of(const std::string& command) {
    for (int code = 0; code < cmd_table_size; ++code)
        if (cmd_table[code].name == "C:" + command) return code;
    return -1;
}

}  // namespace

// Commands whose tool is not in the build answer with one line, typed or called from LISP.
TEST_F(Lifecycle, ToolsNotBuiltAnswerWithOneLine) {
    const std::vector<std::string> names = unbuilt_commands();
    if (names.empty()) GTEST_SKIP() << "every command of the table is built";
    const std::string& typed = names.front();
    // The first and the last name are used, which are the same command when only one is left; the
    // two forms of call are still both tried.
    const std::string& called = names.back();
    run({typed, "(C:" + called + " 1)"});
    // The first copy of the name is the echo of what was typed; the answer follows on the next
    // line. The call from LISP has no such echo.
    EXPECT_THAT(out(), HasSubstr("Command: " + typed + "\n" + typed + " is not available in this build.\n"));
    EXPECT_THAT(out(), HasSubstr("\n" + called + " is not available in this build.\n"));
    EXPECT_TRUE(cmd_is_available(132));
    EXPECT_FALSE(cmd_is_available(code_of(typed)));
}

namespace {

// Prints a text that can be found in the output and returns no value to LISP.
int walls_probe() {
    ads_printf("%s", "\nwalls here");
    ads_retvoid();
    return RSRSLT;
}

// Needed only as a second, different handler for the same name.
int other_probe() { return RSRSLT; }

}  // namespace

// A part of the program gives a name of the table its handler; the name is run by it from the
// next load on, and a null handler makes it unavailable again. Names outside the table, and a
// name another handler has, are refused with a message; the same handler given again is no claim.
TEST_F(Lifecycle, HandlersRegisteredByName) {
    const std::vector<std::string> names = unbuilt_commands();
    if (names.empty()) GTEST_SKIP() << "every command of the table is built";
    const std::string name = names.front();
    const std::string full = "C:" + name;
    // Differs from a valid table name only in case and must be refused like an unknown one.
    std::string lower = full;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const int code = code_of(name);
    // The refusals are compared as one whole text below, so nothing may be left from before.
    planx::test::clear_transcript();
    EXPECT_EQ(cmd_register("C:NRV_PLANX_NO_SUCH", walls_probe), reg_status::unknown);
    EXPECT_EQ(cmd_register(lower.c_str(), walls_probe), reg_status::unknown);  // names are exact
    ASSERT_EQ(cmd_register(full.c_str(), walls_probe), reg_status::ok);
    EXPECT_EQ(cmd_register(full.c_str(), walls_probe), reg_status::ok);
    EXPECT_EQ(cmd_register(full.c_str(), other_probe), reg_status::duplicate);
    // Five calls but three messages: the two accepted ones, including the repeat with the same
    // handler, print nothing.
    EXPECT_EQ(planx::test::transcript_text(),
              "\nP_ERROR: The command \"C:NRV_PLANX_NO_SUCH\" cannot be registered."
              "\nP_ERROR: The command \"" + lower + "\" cannot be registered."
              "\nP_ERROR: The command \"" + full + "\" is registered twice.");
    EXPECT_TRUE(cmd_is_available(code));
    run({name});
    EXPECT_THAT(out(), HasSubstr("Command: " + name + "\nwalls here"));
    // Takes the handler away again, so the name is once more listed by unbuilt_commands().
    ASSERT_EQ(cmd_register(full.c_str(), nullptr), reg_status::ok);
    EXPECT_FALSE(cmd_is_available(code));
}

TEST_F(Lifecycle, ReserveIsHeldOnceAcrossLoads) {
    host::input::source().set_lines({});
    bool held_between = false;
    host::run_application(
        [&](int argc, char** argv) {
            host::link::state().queue.push_back({RQXLOAD, nullptr});
            // This callback looks at the reserve at the save request, while the program is still
            // loaded; afterwards the end has already released it.
            host::link::state().queue.push_back({RQSAVE, [&](int) { held_between = mem_reserve_held(); }});
            return planx_main(argc, argv);
        },
        {program()});
    EXPECT_TRUE(held_between);
    EXPECT_FALSE(mem_reserve_held());  // the end released it
}

TEST_F(Lifecycle, ShutdownTwiceReleasesOnce) {
    setup_dirs();
    host::input::source().set_lines({});
    run({"END"});
    EXPECT_FALSE(program_state_ready());
    // The end has released everything, so this second call must find nothing to do and must not
    // free anything twice.
    shutdown();
    EXPECT_FALSE(program_state_ready());
}

}  // namespace

namespace {

TEST_F(Lifecycle, OutOfMemoryEndsInOrder) {
    host::input::source().set_lines({});
    auto r = host::run_application(
        [](int argc, char** argv) {
            // These three calls stand in for planx_main(): they bring the program to the loaded
            // state, so that there is something to release when memory runs out.
            ads_init(argc, argv);
            lifecycle_start(argv[0]);
            on_load();
            // What every allocator does when memory runs out.
            mem_out_of_memory();
            // Not reached: the exit status checked below is -1, not 0.
            return 0;
        },
        {program()});
    EXPECT_EQ(r.how, host::RunEnd::Exit);
    EXPECT_EQ(r.status, -1);
    ASSERT_FALSE(alerts().empty());
    // Loading may raise alerts of its own, so only the last one is compared.
    EXPECT_EQ(alerts().back(), "PLANX FATAL ERROR!\nOut of Memory. PLANX cannot continue.\nTerminating under protest!");
    // Even this fatal exit goes through the release of the program's state, the reserve and the
    // directories.
    EXPECT_FALSE(program_state_ready());
    EXPECT_FALSE(mem_reserve_held());
    EXPECT_EQ(dirs().dir, "");
}

}  // namespace
