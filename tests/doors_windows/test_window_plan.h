// Windows on a plan: the window fixture with the layering list and the library's window parts
// in the install tree, the "standard" style loaded, the record set for adding (48 high, 36 wide,
// spring 12, header height 84), a wall along x from (0, 0) to (200, 0) and one along y from
// (300, 0) to (300, 200), and an empty walls set; readers of what the tests check.
#pragma once

#include "doors_windows/test_window_fixture.h"
#include "core/owned.h"
#include "drawing/ent.h"

#include <array>
#include <string>
#include <vector>

namespace windows_test {

using P = std::array<double, 3>;

// A number as the tests write it (10 significant digits).
std::string num(double v);
// The tagged values of one application's data in order, "tag value" each; a brace group of
// points as "{x,y,z x,y,z ...}".
std::vector<std::string> tagged(const ads_name e, const char* app);
std::string handle_of(const ads_name e);
// A wall baseline of the "standard" style, 96 high, from and to these WCS points.
void make_baseline(P from, P to, const char* layer, ads_name out);

// Records read with all their extended data, released with the list.
struct insert_list : std::vector<ent_insert> {
    void add(const ent_insert& r) {
        push_back(r);
        xdata.emplace_back(r.xdata);
    }
    void release() {
        clear();
        xdata.clear();
    }
    std::vector<rb_ptr> xdata;  // the records' chains
};
// The inserts of the drawing (WCS points) that are markers, or that are not.
insert_list inserts(bool markers);

class WindowPlan : public WindowTest {
protected:
    ads_name wall{}, wall_y{};
    ads_name walls{};
    insert_list windows_read, markers_read;

    void SetUp() override;
    void TearDown() override;
    stdfs::path library() const { return install / "Blks" / "08"; }
    static void baseline(P from, P to, ads_name out) { make_baseline(from, to, "A-WALL_BLINE", out); }
    // The one window and its marker the drawing holds.
    void only_window(ent_insert& window, ent_insert& marker);
    long walls_count() const;
};

}  // namespace windows_test
