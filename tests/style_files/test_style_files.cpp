// The style files of every styled kind, by one suite: the shipped files and a style unlike the
// built-in one are written back byte for byte, what is written reads back to the same file, an
// out-of-range value is refused alike (a warning naming its key, the line's other values taken)
// and blanks inside names stay.
#include "core/dfl.h"
#include "core/dialogs/dlg_session.h"
#include "core/dlg.h"
#include "core/work_record.h"
#include "doors_windows/doors/door_style.h"
#include "doors_windows/doors/door_tool.h"
#include "doors_windows/windows/window_style.h"
#include "doors_windows/windows/window_tool.h"
#include "openings/casings/casing_style.h"
#include "openings/casings/casing_style_file.h"
#include "stairs/stair_style.h"
#include "stairs/stair_work.h"
#include "support/files.h"
#include "support/tool_session.h"
#include "wall_engine/wall_style.h"
#include "wall_engine/wall_tool.h"

#include <gmock/gmock.h>

#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using ::testing::HasSubstr;
namespace stdfs = std::filesystem;

std::string lines(std::initializer_list<std::pair<const char*, const char*>> items) {
    std::string text;
    for (const auto& [key, value] : items) text += dfl_item(key, value);
    return text;
}

// Each kind: its record made ready, its reader and writer, the folder of its shipped files, a
// style unlike the built-in one (every key but PROPS, as the writer writes it) and a file whose
// out-of-range value is refused, with the lines the record then writes.
struct casing_kind {
    using rec_type = casing_work;
    static constexpr const char* folder = "casing";
    static void prepare(rec_type& r) {
        ASSERT_EQ(casing_prepare(r, CASING_MODE_SETUP), 1);
        casing_eb_init(r);
        casing_style_reset(r);
    }
    static int read(rec_type& r, const std::string& p) { return casing_style_read_file(r, p.c_str()); }
    static int write(rec_type& r, const std::string& p) { return casing_style_write_file(r, p.c_str()); }
    static std::string sample() {
        return lines({{"UNIT", "mm"}, {"BACK_FACE", "0"}, {"WIDTH", "101.25"}, {"DEPTH", "230.5"},
                      {"WD_OFFSET", "-12.125"}, {"DP_OFFSET", "17.75"}, {"BL_OFFSET", "150.0625"},
                      {"ANGLE", "0.3"}, {"DESCRIPTION", "Walnut, with  a bead"}});
    }
    static std::string refused() { return lines({{"WIDTH", "7"}, {"DEPTH", "-1"}}); }
    static std::string refused_key() { return "DEPTH"; }
    static std::string kept() { return lines({{"WIDTH", "7"}, {"DEPTH", "8"}}); }
};

struct door_kind {
    using rec_type = door_tool_rec;
    static constexpr const char* folder = "door";
    static void prepare(rec_type& r) {
        ASSERT_EQ(door_tool_init(r, DOOR_MODE_TABLES), 1);
        door_style_reset(r);
    }
    static int read(rec_type& r, const std::string& p) { return door_style_read_file(r, p.c_str()); }
    static int write(rec_type& r, const std::string& p) { return door_style_write_file(r, p.c_str()); }
    static std::string sample() {
        return lines({{"UNIT", "mm"}, {"DOOR_TYPE", "62"}, {"TOP_TYPE", "2"}, {"TYPE_TYPE", "53"},
                      {"FRAME", "20.5,300,45"}, {"STOP", "20,50.25"}, {"HARDWARE", "1,0,81,2.5,38,1,82,3,40"},
                      {"DESCRIPTION", "Oak, two  leaves"}});
    }
    static std::string refused() { return lines({{"FRAME", "2,-1,0"}}); }
    static std::string refused_key() { return "FRAME"; }
    static std::string kept() { return lines({{"FRAME", "2,5.5,1.75"}}); }
};

struct window_kind {
    using rec_type = window_work;
    static constexpr const char* folder = "window";
    static void prepare(rec_type& r) {
        ASSERT_EQ(window_init_mode(r, WINDOW_MODE_TABLES), 1);
        window_style_reset(r);
    }
    static int read(rec_type& r, const std::string& p) { return window_style_read_file(r, p.c_str()); }
    static int write(rec_type& r, const std::string& p) { return window_style_write_file(r, p.c_str()); }
    static std::string sample() {
        return lines({{"UNIT", "mm"}, {"WINDOW_TYPE", "22"}, {"TOP_TYPE", "3"}, {"FRAME", "50,120.5"},
                      {"SASH", "40,45"}, {"DIVIDED_LITES", "1,20,25,300,350,1,0,1"},
                      {"DESCRIPTION", "Casement, two  sashes"}});
    }
    static std::string refused() { return lines({{"FRAME", "2,-1"}, {"TOP_TYPE", "13"}}); }
    static std::string refused_key() { return "FRAME"; }
    static std::string kept() { return lines({{"TOP_TYPE", "1"}, {"FRAME", "2,5.5"}}); }
};

struct wall_kind {
    using rec_type = wall_tool_rec;
    static constexpr const char* folder = "wall";
    static void prepare(rec_type& r) { ASSERT_EQ(wall_tool_prepare(r, WALL_DLG_NONE), 1); }
    static int read(rec_type& r, const std::string& p) { return wall_style_read_file(r, p.c_str()); }
    static int write(rec_type& r, const std::string& p) { return wall_style_write_file(r, p.c_str()); }
    static std::string sample() {
        return lines({{"UNIT", "mm"},
                      {"DESCRIPTION", "Brick, cavity  and block"},
                      {"WALL_COMPONENT", "block,190,140,0,0,1,0,40"},
                      {"WALL_COMPONENT", "brick,0,90,-25.5,2400,0,1,60"},
                      {"COMPONENT_POUCHE", "block,0,,1,1,0,0,1"},
                      {"COMPONENT_POUCHE", "brick,1,ansi31,1,2.5,45,0.5,0"}});
    }
    static std::string refused() { return lines({{"WALL_COMPONENT", "a,2,-1"}}); }
    static std::string refused_key() { return "WALL_COMPONENT"; }
    static std::string kept() { return lines({{"WALL_COMPONENT", "a,2,1,0,0,1,0,50"}}); }
};

struct stair_kind {
    using rec_type = stair_work;
    static constexpr const char* folder = "stair";
    static void prepare(rec_type&) {
        stair_eb_init();
        stair_style_reset();
    }
    static int read(rec_type&, const std::string& p) { return stair_style_read_file(p.c_str()); }
    static int write(rec_type&, const std::string& p) { return stair_style_write_file(p.c_str()); }
    static std::string sample() {
        return lines({{"UNIT", "mm"}, {"TREADS", "30"}, {"NOSING", "2,10,20"}, {"KICKPLATES", "0,15,0.25"},
                      {"STRINGERS", "0"}, {"FINISH_STRINGERS", "2,3,40,250,5"}, {"SUPPORT_STRINGERS", "3,45,200"},
                      {"DESCRIPTION", "Oak, open  risers"}});
    }
    static std::string refused() { return lines({{"NOSING", "2,-1,3"}}); }
    static std::string refused_key() { return "NOSING"; }
    static std::string kept() { return lines({{"NOSING", "2,0.5,3"}}); }
};

template <class Kind>
class StyleFiles : public core_test::DlgSession {
protected:
    // Hung while a test runs: the stairs find their record there.
    typename Kind::rec_type rec;
    std::optional<work_scope> hang;

    void SetUp() override {
        DlgSession::SetUp();
        stdfs::create_directories(dir());
        ASSERT_NO_FATAL_FAILURE(planx::test::tool_session_start());
        planx::test::use_base_unit("in");
        hang.emplace(rec);
        ASSERT_NO_FATAL_FAILURE(Kind::prepare(rec));
        core_test::clear_output();
    }
    void TearDown() override {
        // The stair record's lists are the tool's to free.
        if constexpr (std::is_same_v<typename Kind::rec_type, stair_work>) stair_free_lists();
        hang.reset();
        planx::test::tool_session_end();
        DlgSession::TearDown();
    }

    stdfs::path dir() const { return install / "Styles" / Kind::folder; }
    std::string path(const char* name) const { return (dir() / name).string(); }
    // The text of a file written from what was read of body.
    std::string read_and_write(const std::string& body) {
        planx::test::write_file(dir() / "in.sty", body);
        EXPECT_EQ(Kind::read(rec, path("in.sty")), 1);
        EXPECT_EQ(Kind::write(rec, path("out.sty")), 1);
        return planx::test::read_file(dir() / "out.sty");
    }
    static std::string header() {
        std::ostringstream out;
        dfl_header(out);
        return out.str();
    }
};

using kinds = ::testing::Types<casing_kind, door_kind, window_kind, wall_kind, stair_kind>;
TYPED_TEST_SUITE(StyleFiles, kinds);

TYPED_TEST(StyleFiles, ShippedFilesAreWrittenBackByteForByte) {
    const stdfs::path shipped = stdfs::path(PLANX_SOURCE_DIR) / "support" / "styles" / TypeParam::folder;
    for (const auto& f : stdfs::directory_iterator(shipped)) {
        if (f.path().filename() == "README") continue;
        const std::string text = planx::test::read_file(f.path());
        EXPECT_EQ(this->read_and_write(text), text) << f.path();
        EXPECT_EQ(this->out(), "") << f.path();
    }
}

// A style unlike the built-in one in every value, with a component on a layer whose name holds
// blanks: written back as it was read, and read again to the same file.
TYPED_TEST(StyleFiles, AStyleReadsAndWritesBackTheSame) {
    const std::string first = this->read_and_write(this->header() + TypeParam::sample());
    ASSERT_EQ(first.rfind(this->header() + TypeParam::sample(), 0), 0u) << first;
    // The first PROPS line with its layer (the fourth field) named with blanks.
    std::string text = first;
    const std::size_t props = text.find("PROPS               : ");
    ASSERT_NE(props, std::string::npos);
    std::size_t at = props;
    for (int comma = 0; comma < 3; ++comma) at = text.find(',', at) + 1;
    text.replace(at, text.find(',', at) - at, "A LAYER  WITH BLANKS");
    EXPECT_EQ(this->read_and_write(text), text);
    EXPECT_EQ(this->read_and_write(text), text);
    EXPECT_EQ(this->out(), "");
}

// The built-in style as written (a wall style gets its default component when read).
TYPED_TEST(StyleFiles, TheBuiltInStyleReadsBackTheSame) {
    ASSERT_EQ(TypeParam::write(this->rec, this->path("standard.sty")), 1);
    const std::string read = this->read_and_write(planx::test::read_file(this->dir() / "standard.sty"));
    EXPECT_EQ(this->read_and_write(read), read);
    EXPECT_EQ(this->out(), "");
}

// An out-of-range value keeps the record's value, with one warning that names its key and the
// file; the line's and the file's other values are taken.
TYPED_TEST(StyleFiles, AnOutOfRangeValueIsRefusedAlike) {
    const std::string text = this->read_and_write(this->header() + TypeParam::refused());
    const std::string kept = TypeParam::kept();
    for (std::size_t at = 0, end; at < kept.size(); at = end + 1) {
        end = kept.find('\n', at);
        EXPECT_THAT(text, HasSubstr(kept.substr(at, end - at + 1)));
    }
    EXPECT_THAT(this->out(), HasSubstr(" for \"" + TypeParam::refused_key() + "\" in style file \"" +
                                       (this->dir() / "in.sty").string() + "\", ignored ..."));
}

}  // namespace

namespace {

const double probe_values[] = {-1e11, -2, -0.25, 0, 1e-9, 0.5, 1.5, 1e10, 2e10};

// A size from a file is taken exactly when the styles dialog's box would take it.
using CasingFiles = StyleFiles<casing_kind>;
TEST_F(CasingFiles, ASizeIsTakenWhenItsBoxTakesIt) {
    const struct {
        const char* key;
        int box;
    } sizes[] = {{"WIDTH", CASING_EB_WIDTH},         {"DEPTH", CASING_EB_DEPTH},
                 {"WD_OFFSET", CASING_EB_WD_OFFSET}, {"DP_OFFSET", CASING_EB_DP_OFFSET},
                 {"BL_OFFSET", CASING_EB_BL_OFFSET}, {"ANGLE", CASING_EB_ANGLE}};
    for (const auto& s : sizes)
        for (double v : probe_values) {
            casing_style_reset(rec);
            const double before = rec.size(s.box);
            planx::test::write_file(dir() / "one.cas", dfl_item(s.key, dfl_real(v)));
            ASSERT_EQ(casing_style_read_file(rec, path("one.cas").c_str()), 1);
            EXPECT_EQ(rec.size(s.box), casing_size_ok(s.box, v) ? v : before) << s.key << " " << v;
        }
}

using DoorFiles = StyleFiles<door_kind>;
TEST_F(DoorFiles, ASizeIsTakenWhenItsBoxTakesIt) {
    const int frame[] = {DOOR_SB_FRAME_WIDTH, DOOR_SB_FRAME_DEPTH, DOOR_SB_THICKNESS};
    // The boxes as the styles dialog sets them up.
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_STYLES), 1);
    for (double v : probe_values) {
        door_style_reset(rec);
        double before[3];
        for (int i = 0; i < 3; ++i) before[i] = rec.style_boxes[frame[i]].value;
        const std::string t = dfl_real(v);
        planx::test::write_file(dir() / "one.dor", dfl_item("FRAME", t + "," + t + "," + t));
        ASSERT_EQ(door_style_read_file(rec, path("one.dor").c_str()), 1);
        for (int i = 0; i < 3; ++i) {
            const eb_dist& box = rec.style_boxes[frame[i]];
            EXPECT_EQ(box.value, eb_dist_accepts(box, v) ? v : before[i]) << i << " " << v;
        }
    }
}

}  // namespace
