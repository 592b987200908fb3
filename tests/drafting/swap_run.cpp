/*
 * Adds more block libraries and support folders to the install tree, and reads inserts back with
 * all three scales, the rotation and the program's extended data. inserts walks the main entity
 * sequence and builds a record for each matching INSERT; placed::tag then looks up values in the
 * data gathered there. The base SetUp has to run first, because it creates the directories copied
 * into here.
 */
#include "swap_run.h"
#include "core/owned.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <strings.h>

namespace dr_test {

namespace {

const resbuf* group(const resbuf* list, int code) {
    for (; list; list = list->rbnext)
        if (list->restype == code) return list;
    return nullptr;
}

// The caller supplies the value for an absent group, since a missing scale means 1 while a missing
// rotation means 0.
double real(const resbuf* list, int code, double dflt) {
    const resbuf* rb = group(list, code);
    return rb ? rb->resval.rreal : dflt;
}

std::string text(const resbuf* list, int code) {
    const resbuf* rb = group(list, code);
    return rb && rb->resval.rstring ? rb->resval.rstring : "";
}

std::string item(const resbuf* rb) {
    char buf[64];
    switch (rb->restype) {
    case 1070: return std::to_string(rb->resval.rint);
    case 1071: return std::to_string(rb->resval.rlong);
    case 1040: std::snprintf(buf, sizeof buf, "%.15g", rb->resval.rreal); return buf;
    default: return rb->resval.rstring ? rb->resval.rstring : "";
    }
}

}  // namespace

// The data is read as pairs, an integer item 1070 followed by its value. With (1070, "5"), (1000,
// "A") in the list, tag(5) gives "A". The loop stops one short of the end, so a tag in last place
// has no value and gives "".
std::string placed::tag(int code) const {
    for (std::size_t i = 0; i + 1 < xdata.size(); ++i)
        if (xdata[i].first == 1070 && xdata[i].second == std::to_string(code)) return xdata[i + 1].second;
    return "";
}

void SwapRun::SetUp() {
    DraftRun::SetUp();
    const stdfs::path shipped = stdfs::path(PLANX_SOURCE_DIR) / "support";
    // A folder that is not in the source tree is passed over; copying it would throw and fail
    // every test of the fixture.
    for (const char* d : {"blks/08", "blks/10", "blks/12", "blks/15", "styles", "nav"})
        if (stdfs::exists(shipped / d)) stdfs::copy(shipped / d, install / d, stdfs::copy_options::recursive);
}

std::string SwapRun::block_file(const char* folder, const char* name) const {
    return (install / "blks" / folder / (std::string(name) + ".dxf")).string();
}

std::vector<placed> SwapRun::inserts(const char* block) {
    std::vector<placed> out;
    ads_name e;
    if (ads_entnext(nullptr, e) != RTNORM) return out;
    resbuf app{nullptr, RTSTR, {}};
    app.resval.rstring = const_cast<char*>("_NRV_PLANX");
    for (;;) {
        const rb_ptr list{ads_entgetx(e, &app)};
        // Block names are compared without regard to case, as the host treats them, and a null
        // block accepts every insert.
        if (text(list.get(), 0) == "INSERT" && (!block || strcasecmp(text(list.get(), 2).c_str(), block) == 0)) {
            placed p;
            p.block = text(list.get(), 2);
            p.handle = text(list.get(), 5);
            p.layer = text(list.get(), 8);
            if (const resbuf* rb = group(list.get(), 10)) p.at = {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]};
            p.xs = real(list.get(), 41, 1);
            p.ys = real(list.get(), 42, 1);
            p.zs = real(list.get(), 43, 1);
            p.rotation = real(list.get(), 50, 0) * 180 / std::numbers::pi;
            bool in = false;
            // Items count only while the latest 1001 name is the program's, so the flag is set
            // anew at each name.
            for (const resbuf* rb = group(list.get(), -3); rb; rb = rb->rbnext) {
                if (rb->restype == 1001) {
                    in = rb->resval.rstring && std::strcmp(rb->resval.rstring, "_NRV_PLANX") == 0;
                    continue;
                }
                if (in) p.xdata.emplace_back(rb->restype, item(rb));
            }
            out.push_back(std::move(p));
        }
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        e[0] = next[0];
        e[1] = next[1];
    }
    return out;
}

}  // namespace dr_test
