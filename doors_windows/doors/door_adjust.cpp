/*
 * Corrects a door's leaf width, then its height, then its spring, in the record itself. The order
 * matters because the spring checks use the height already corrected. Turning messages off
 * silences the alerts but not the changes.
 */
#include "doors_windows/doors/door_adjust.h"

#include "core/report.h"

#include <cmath>
#include <string>

namespace {

void tell(int messages, const char* what, double value) {
    if (!messages) return;
    char text[64] = "";
    ads_rtos(value, -1, -1, text);
    show_alert((std::string(what) + " has been adjusted to " + text + ".").c_str());
}

}  // namespace

int door_size_adjust(door_tool_rec& rec, int messages) {
    double& height = rec.size_eb[DOOR_EB_HEIGHT].value;
    const double w = rec.size_eb[DOOR_EB_WIDTH].value;
    double& leaf = rec.size_eb[DOOR_EB_LEAF_WIDTH].value;
    double& spring = rec.size_eb[DOOR_EB_SPRING].value;
    int untouched = 1;
    auto adjust = [&](double& value, double to, const char* what) {
        value = to;
        untouched = 0;
        tell(messages, what, to);
    };
    const int type = rec.door_type;
    if (type == DOOR_UNEVEN || type == DOOR_UNEVEN_DHUNG || type == DOOR_UNEVEN_OPPOSING) {
        // With width 36 and leaf 40 the leaf becomes 18. For the other types the leaf is set to
        // half the width silently, which leaves the result at 1.
        if (leaf > w) adjust(leaf, w / 2, "Leaf door");
    } else {
        leaf = w / 2;
    }
    // The rise of an equilateral arch over the width.
    const double gothic_rise = std::sqrt(w * w - (w / 2) * (w / 2));
    switch (rec.top_type) {
    case 2:
        // For width 36 the rise is about 31.18, so a height of 30 becomes 72.
        if (gothic_rise > height) adjust(height, 2 * w, "Height");
        break;
    case 4:
        if (w > height) adjust(height, w / 0.8, "Height");
        break;
    case 3:
        if (w / 2 > height) adjust(height, 0.6 * w, "Height");
        break;
    default: break;
    }
    switch (rec.top_type) {
    case 4: spring = w; break;
    case 2:
        if (!door_type_free_top(type))
            spring = gothic_rise;
        else if (w / 1.5 > spring)
            adjust(spring, 2 * w, "Spring distance");
        break;
    case 5:
        // With width 36 a spring of 20 exceeds 18 and becomes 9, or half the height when the
        // height is 9 or less.
        if (spring > w / 2) adjust(spring, w / 4 < height ? w / 4 : height / 2, "Spring distance");
        break;
    case 12:
    case 9:
    case 8:
        if (spring > height) adjust(spring, height / 2, "Spring distance");
        break;
    default: break;
    }
    return untouched;
}
