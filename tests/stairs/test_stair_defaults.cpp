// The running defaults stairadd.dfl: read from the install tree, recreated when missing, written
// to the temporary copy and read back, the riser count held positive, and the values of each
// unit system.
#include "stair_fixture.h"

#include "core/rundefs.h"
#include "stairs/stair_defaults.h"

#include <gmock/gmock.h>

using namespace stair_test;
using ::testing::HasSubstr;

namespace {

// Feeds the defaults reader small files written over the installed one and checks what reaches the
// stair record. Reading and applying are two steps: stair_defaults_read takes in the file and
// already sets the riser count, while the lengths are compared after stair_defaults_to_values. The
// way back is stair_values_to_defaults followed by a write. Setup registers the defaults files and
// resets the stair values, so that each test starts from the built-ins; the registry is dropped
// before the base fixture is torn down.
class StairDefaults : public StairTest {
protected:
    void SetUp() override {
        StairTest::SetUp();
        dfl_registry_init(dfl_registry);
        stair_eb_init();
        stair_defaults_reset();
    }
    void TearDown() override {
        dfl_registry.reset();
        StairTest::TearDown();
    }
    stdfs::path shipped() const { return install / "Defaults" / "stairadd.dfl"; }
    void shipped(const std::string& lines) { write_file(shipped(), "##\n##\n##\n" + lines); }
};

TEST_F(StairDefaults, ShippedFileGivesTheBuiltInValues) {
    // A count other than the expected 17 shows that the value comes from the read and was not
    // simply left in place.
    rec.total_risers = 3;
    stair_defaults_read();
    stair_defaults_to_values();
    EXPECT_EQ(rec.total_risers, 17);
    EXPECT_DOUBLE_EQ(rec.total_rise(), 120);
    EXPECT_DOUBLE_EQ(rec.tread_run(), 10);
    EXPECT_DOUBLE_EQ(rec.max_tread_rise.value, 9);
    EXPECT_DOUBLE_EQ(rec.min_tread_rise.value, 4);
    EXPECT_DOUBLE_EQ(rec.max_tread_run.value, 18);
    EXPECT_DOUBLE_EQ(rec.min_tread_run.value, 9);
    EXPECT_DOUBLE_EQ(rec.min_stair_width.value, 24);
}

TEST_F(StairDefaults, RiserCountsThatAreNotPositive) {
    // Blanks around a number are accepted, so " 12 " gives 12; zero, a negative count and text
    // fall back to 17. Starting from 1 tells the fallback from an untouched field.
    for (const char* risers : {"0", "-4", " 12 ", "x"}) {
        shipped(std::string("TOTAL_RISERS        : ") + risers + "\n");
        rec.total_risers = 1;
        stair_defaults_read();
        EXPECT_EQ(rec.total_risers, std::string(risers) == " 12 " ? 12 : 17) << risers;
    }
}

// Lengths that are no size keep the built-in value with a warning; a range whose minimum is above
// its maximum is said so and the built-in range used.
TEST_F(StairDefaults, LengthsOutOfRangeAndRangesTurnedOverKeepTheBuiltIns) {
    // A length holds two values, the first for imperial and the second for metric units; the
    // imperial one is compared here. 1e400 is too large for a double. A minimum rise of 10 against
    // the maximum of 9 brings back the whole range 4 to 9, and a maximum run of 8 under the
    // minimum of 9 brings back 9 to 18. The last row is a valid range and must print no warning.
    const struct {
        const char* lines;
        double total_rise, min_rise, max_rise, min_run, max_run;
        const char* printed;
    } rows[] = {
        {"TOTAL_RISE : [-120][3050]\n", 120, 4, 9, 9, 18, "Value out of range for \"TOTAL_RISE\""},
        {"TOTAL_RISE : [1e400][3050]\n", 120, 4, 9, 9, 18, "Value out of range for \"TOTAL_RISE\""},
        {"MIN_TREAD_RISE : [0][75]\n", 120, 4, 9, 9, 18, "Value out of range for \"MIN_TREAD_RISE\""},
        {"MIN_TREAD_RISE : [10][75]\n", 120, 4, 9, 9, 18,
         "MIN_TREAD_RISE is greater than MAX_TREAD_RISE in defaults file"},
        {"MAX_TREAD_RUN : [8][500]\n", 120, 4, 9, 9, 18, "MIN_TREAD_RUN is greater than MAX_TREAD_RUN"},
        {"MIN_TREAD_RISE : [5][100]\nMAX_TREAD_RISE : [8][200]\n", 120, 5, 8, 9, 18, nullptr},
    };
    for (const auto& r : rows) {
        shipped(r.lines);
        // Cleared for each row, so that a message from the row before cannot satisfy this one.
        clear_output();
        stair_defaults_read();
        stair_defaults_to_values();
        EXPECT_DOUBLE_EQ(rec.total_rise(), r.total_rise) << r.lines;
        EXPECT_DOUBLE_EQ(rec.min_tread_rise.value, r.min_rise) << r.lines;
        EXPECT_DOUBLE_EQ(rec.max_tread_rise.value, r.max_rise) << r.lines;
        EXPECT_DOUBLE_EQ(rec.min_tread_run.value, r.min_run) << r.lines;
        EXPECT_DOUBLE_EQ(rec.max_tread_run.value, r.max_run) << r.lines;
        if (r.printed)
            EXPECT_THAT(output(), ::testing::HasSubstr(r.printed)) << r.lines;
        else
            EXPECT_THAT(output(), ::testing::Not(::testing::HasSubstr("WARNING"))) << r.lines;
    }
}

TEST_F(StairDefaults, WrittenFileReadsBack) {
    shipped(
        "TOTAL_RISE          : [96.5][2450]\nTREAD_RUN           : [11][280]\nDIRECTION           : 1.5\n"
        "TOTAL_RISERS        : 14\nMAX_TREAD_RISE      : [8][200]\nUNKNOWN_KEY         : 5\n");
    stair_defaults_read();
    std::string path;
    ASSERT_EQ(dfl_write_path(stair_defaults_id, path), 1);
    ASSERT_EQ(stair_defaults_write(path), 1);
    // Without this reset the values from the first read would still be there, and the checks would
    // pass even if the written file were not read.
    stair_defaults_reset();
    stair_defaults_read();
    stair_defaults_to_values();
    EXPECT_DOUBLE_EQ(rec.total_rise(), 96.5);
    EXPECT_DOUBLE_EQ(rec.tread_run(), 11);
    EXPECT_DOUBLE_EQ(rec.direction(), 1.5);
    EXPECT_EQ(rec.total_risers, 14);
    EXPECT_DOUBLE_EQ(rec.max_tread_rise.value, 8);
    std::string text;
    // Asked for again after the write, so the text compared is that of the file the next read
    // would use.
    ASSERT_EQ(dfl_read_path(stair_defaults_id, text), 1);
    EXPECT_THAT(read_file(stdfs::path(planx::fs::resolve(text).value_or(""))),
                HasSubstr("TOTAL_RISE          : [96.5][2450]\nTREAD_RUN           : [11][280]\n"
                          "DIRECTION           : 1.5\nTOTAL_RISERS        : 14\nMAX_TREAD_RISE      : [8][200]\n"));
}

TEST_F(StairDefaults, MissingFileIsRecreatedFromTheBuiltInValues) {
    stdfs::remove(shipped());
    stair_defaults_read();
    EXPECT_THAT(alerts(), ::testing::ElementsAre(HasSubstr("It will be recreated from defaults.")));
    // The recreated line carries the values of both unit systems, not just the one in use.
    EXPECT_THAT(read_file(shipped()), HasSubstr("TOTAL_RISE          : [120][3050]\n"));
}

TEST_F(StairDefaults, EachUnitSystemKeepsItsOwnDefault) {
    // The unit system is switched before the read, so the second value of each pair is applied:
    // 3050 over 17 risers is 179.41.
    metric();
    stair_defaults_read();
    stair_defaults_to_values();
    EXPECT_DOUBLE_EQ(rec.total_rise(), 3050);
    EXPECT_DOUBLE_EQ(rec.tread_run(), 250);
    EXPECT_NEAR(rec.total_rise() / rec.total_risers, 179.41, 0.005) << "a metric Add starts at this tread rise";
    rec.total_rise() = 2800;
    // Only the current system's half of the pair takes the new 2800.
    stair_values_to_defaults();
    const eb_dist& rise = rec.main_eb[STAIR_EB_TOTAL_RISE];
    EXPECT_DOUBLE_EQ(rise.metric_default, 2800);
    EXPECT_DOUBLE_EQ(rise.imperial_default, 120) << "the other system's default is kept";
}

}  // namespace
