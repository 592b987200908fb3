// The parts of the drawing-info record that the rest of the program registers: what one part
// keeps comes back through the record unchanged, a part left out loses nothing of a drawing's,
// and each part's reset and release run.
#include <gmock/gmock.h>

#include "app/dwginfo_rec.h"
#include "core/dwginfo_sections.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "drawing/xtag.h"
#include "dwginfo_session.h"
#include "navigator/nav_state.h"
#include "records/rec_state.h"
#include "views/multilvl.h"

using namespace dwginfo_test;
using ::testing::ElementsAre;

namespace {

// The record's extended data as lines of text, for comparing whole records.
std::vector<std::string> lines_of(const resbuf* chain) {
    std::vector<std::string> out;
    for (const resbuf* rb = chain; rb; rb = rb->rbnext) out.push_back(rb_to_text(rb, 0));
    return out;
}

// The record's items from its 1001 item on, as the readers get them.
resbuf* past_app(resbuf* x) {
    while (x && x->restype != 1001) x = x->rbnext;
    return x;
}

struct Sections : DwgInfoSession {
    void SetUp() override {
        DwgInfoSession::SetUp();
        planx::test::reset_program();
        settings_defaults();
        planx::settings().spy = planx::settings().verbose = 0;
        dwg_info_reset();
    }
    void TearDown() override {
        planx::test::register_program();
        dwg_info_sections_release();
        settings_free();
        DwgInfoSession::TearDown();
    }
    // The state every part keeps, set to values of its own.
    static void fill() {
        report_last_template = "quarterly";
        nav_last_choice = {"archlib", "doors", "single", "plan"};
        multilvl_template_name = "tower";
        multilvl_level_format = "Lv1-%s";
        planx::settings().user_s3 = "note";
    }
};

// Written, reset and read back, the record gives the same record again.
TEST_F(Sections, ARecordReadBackIsWrittenTheSame) {
    fill();
    rb_ptr first(dwg_info_xdata("plan"));
    dwg_info_reset();
    EXPECT_EQ(report_last_template, "standard");
    EXPECT_EQ(nav_last_choice[0], "");
    dwg_info_apply(past_app(first.get()));
    rb_ptr second(dwg_info_xdata("plan"));
    EXPECT_EQ(lines_of(second.get()), lines_of(first.get()));
    EXPECT_EQ(multilvl_level_format, "Lv1-%s");
}

// A drawing read without a part keeps that part's items, in their place, for the next save.
TEST_F(Sections, APartLeftOutLosesNothing) {
    for (const char* part : {"navigator", "records", "views", "drawing"}) {
        SCOPED_TRACE(part);
        planx::test::register_program();
        dwg_info_reset();
        fill();
        rb_ptr full(dwg_info_xdata("plan"));
        dwg_info_unregister(part);
        dwg_info_reset();
        dwg_info_apply(past_app(full.get()));
        rb_ptr again(dwg_info_xdata("plan"));
        EXPECT_EQ(lines_of(again.get()), lines_of(full.get()));
    }
}

// Without a part and without a record to read, the record simply lacks the part's tags.
TEST_F(Sections, APartLeftOutOfANewDrawingWritesNothing) {
    dwg_info_unregister("navigator");
    dwg_info_reset();
    rb_ptr x(dwg_info_xdata("plan"));
    EXPECT_EQ(xtag_find(past_app(x.get()), 12060, nullptr), nullptr);
    EXPECT_NE(xtag_find(past_app(x.get()), 12045, nullptr), nullptr);
}

std::vector<std::string> events;

// One part per name and one writer per tag: a second claim is refused with a message and the
// first part stays, the same part given again is no claim. Every load resets a part and shutdown
// releases it.
TEST_F(Sections, OnePartPerNameAndTagResetAndReleased) {
    events.clear();
    dwg_info_section part{.name = "probe",
                          .tags = {19990},
                          .reset = [] { events.push_back("reset 1"); },
                          .release = [] { events.push_back("release"); }};
    ASSERT_EQ(dwg_info_register(part), reg_status::ok);
    EXPECT_EQ(dwg_info_register(part), reg_status::ok);
    dwg_info_section other = part;
    other.reset = [] { events.push_back("reset 2"); };
    const dwg_info_section thief{.name = "thief", .tags = {19991, 12045}};
    planx::test::clear_transcript();
    EXPECT_EQ(dwg_info_register(other), reg_status::duplicate);
    EXPECT_EQ(dwg_info_register(thief), reg_status::duplicate);
    EXPECT_EQ(planx::test::transcript_text(),
              "\nP_ERROR: The drawing-info section \"probe\" is registered twice."
              "\nP_ERROR: The drawing-info tag 12045 is registered twice.");
    EXPECT_EQ(dwg_info_section_of(19991), nullptr);
    dwg_info_reset();
    dwg_info_sections_release();
    dwg_info_unregister("probe");
    dwg_info_reset();
    EXPECT_THAT(events, ElementsAre("reset 1", "release"));
}

}  // namespace
