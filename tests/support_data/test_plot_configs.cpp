// The host's plotter configurations: the two the 2D projection plots through are listed, the
// HPGL one first, each with a sample of the plot settings the projection writes for it, line for
// line in that form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

const stdfs::path kData = stdfs::path(PLANX_SOURCE_DIR) / "host" / "data";

std::vector<std::string> lines_of(const stdfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in) << p;
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        EXPECT_TRUE(line.empty() || line.back() != '\r') << p;
        out.push_back(line);
    }
    return out;
}

struct Listed {
    std::string name, format, file;
};

std::vector<Listed> listed() {
    std::vector<Listed> out;
    for (const std::string& l : lines_of(kData / "plotters.txt")) {
        if (l.empty() || l[0] == '#') continue;
        std::size_t a = l.find(','), b = l.find(',', a + 1);
        EXPECT_NE(b, std::string::npos) << l;
        if (b == std::string::npos) continue;
        out.push_back({l.substr(0, a), l.substr(a + 1, b - a - 1), l.substr(b + 1)});
    }
    return out;
}

TEST(PlotConfigs, TheProjectionsTwoConfigurationsAreListedHpglFirst) {
    const std::vector<Listed> got = listed();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, "NRV_PLANX_HPGL");
    EXPECT_EQ(got[0].format, "HPGL");
    EXPECT_EQ(got[1].name, "NRV_PLANX_ASCII");
    EXPECT_EQ(got[1].format, "ASCII");
    for (const Listed& c : got) EXPECT_TRUE(stdfs::is_regular_file(kData / c.file)) << c.file;
}

// The value after "KEY = " on a line, or "" when the line has another key.
std::string value_of(const std::string& line, const std::string& key) {
    const std::string head = key + " = ";
    return line.compare(0, head.size(), head) == 0 ? line.substr(head.size()) : std::string("<") + line + ">";
}

TEST(PlotConfigs, EachSampleIsThePlotSettingsFileTheProjectionWrites) {
    for (const Listed& c : listed()) {
        SCOPED_TRACE(c.file);
        const bool hpgl = c.format == "HPGL";
        const std::vector<std::string> l = lines_of(kData / c.file);
        const int per_colour = hpgl ? 7 : 4;
        ASSERT_EQ(l.size(), 16u + 255u * per_colour);
        const std::vector<std::string> head{";NORVO", ";PLANX", ";Temporary", ";File", ""};
        EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 5), head);
        EXPECT_EQ(l[5], "VERSION = 1.0");
        EXPECT_EQ(l[6], "UNITS = _I");
        EXPECT_EQ(value_of(l[7], "ORIGIN"), "0.00,0.00");
        // The plot area and the plotted inches of the scale: 35 through HPGL, 65 through ASCII.
        const std::string size = hpgl ? "35.00" : "65.00";
        EXPECT_EQ(value_of(l[8], "SIZE"), "USER: " + size + "," + size);
        EXPECT_EQ(l[9], "ROTATE = 0");
        const std::string hide = value_of(l[10], "HIDE");
        EXPECT_TRUE(hide == "_Y" || hide == "_N") << hide;
        EXPECT_EQ(value_of(l[11], "PEN_WIDTH"), "0.010000");
        const std::string scale = value_of(l[12], "SCALE");
        EXPECT_EQ(scale.substr(0, size.size() + 1), size + "=");
        EXPECT_GT(std::atof(scale.substr(size.size() + 1).c_str()), 0) << "drawing units";
        EXPECT_FALSE(value_of(l[13], "PLOT_FILE").empty());
        EXPECT_EQ(l[14], "FILL_ADJUST = _N");
        const std::string level = value_of(l[15], "OPTIMIZE_LEVEL");
        EXPECT_TRUE(level == "0" || level == "5" || level == "6") << level;
        // One block a colour: HPGL's eight pens in turn, ASCII's pen the colour itself.
        for (int colour = 1; colour <= 255; ++colour) {
            const std::size_t at = 16 + (colour - 1) * per_colour;
            const int pen = hpgl ? (colour - 1) % 8 + 1 : colour;
            std::vector<std::string> want{"BEGIN_COLOR = " + std::to_string(colour),
                                          "  PEN_NUMBER = " + std::to_string(pen)};
            if (hpgl) want.insert(want.end(), {"  HW_LINETYPE = 0", "  PEN_SPEED = 36", "  PEN_WEIGHT = 0.010000"});
            want.insert(want.end(), {"END_COLOR", ""});
            EXPECT_EQ(std::vector<std::string>(l.begin() + at, l.begin() + at + per_colour), want) << colour;
        }
    }
}

}  // namespace
