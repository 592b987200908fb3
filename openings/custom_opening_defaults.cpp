/*
 * Carries the Add dialog's values between the record and the running defaults file. Both
 * directions work from the same two tables, one for the two-value sizes and one for the checked
 * integers; OPENING_ONLY, JUSTIF and BLOCK are handled by name. Items are recognised by key when
 * read, so their order matters only for writing.
 */
#include "openings/custom_opening_defaults.h"

#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/rundefs.h"

#include <cstdlib>
#include <iterator>

namespace {

// The two-value items in the order written; OPENING_ONLY comes after the fifth.
constexpr opening_box_key pairs[] = {
    {"HEIGHT", CUSTOM_EB_HEIGHT}, {"WIDTH", CUSTOM_EB_WIDTH},         {"THICKNESS", CUSTOM_EB_THICKNESS},
    {"HDR_DIST", CUSTOM_EB_HEADER}, {"OFFSET", CUSTOM_EB_OFFSET},     {"OFFSET_IW", CUSTOM_EB_OFFSET_IW},
    {"SPRING", CUSTOM_EB_SPRING},
};
// OPENING_ONLY is written when the index reaches 5, that is between OFFSET and OFFSET_IW; a pair
// added before that point has to raise this number.
constexpr std::size_t pairs_before_opening_only = 5;

// An integer item: where it goes and the value that replaces one the check refuses.
struct int_key {
    const char* key;
    // A pointer to member, so one loop can read and write the integers of whichever record it is
    // given.
    int custom_opening_work::*field;
    int low, high, fallback;
};

// The fallback need not be the low end: HDR_TOG 3 becomes 1, while SCALE 3 becomes 0.
constexpr int_key int_keys[] = {
    {"TYPE", &custom_opening_work::shape, 1, 12, 1},
    {"SCALE", &custom_opening_work::scale, 0, 1, 0},
    {"HDR_TOG", &custom_opening_work::hdr_tog, 0, 1, 1},
    {"OFFSET_TOG", &custom_opening_work::offset_tog, 0, 1, 0},
};

}  // namespace

void custom_opening_defaults_read(custom_opening_work& rec) {
    std::string path;
    if (!dfl_read_path(custom_opening_dfl_id, path)) {
        // The record is not changed here, so the values it came with become the first defaults.
        custom_opening_defaults_write(rec, path);
        return;
    }
    dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        // Sizes are tried first; a key that is taken there or in the integer table goes no
        // further.
        if (opening_box_defaults_read(rec, pairs, key, value, path)) return;
        for (const int_key& k : int_keys)
            if (key == k.key) {
                const int v = dfl_int_or_zero(value);
                rec.*k.field = v >= k.low && v <= k.high ? v : k.fallback;
                return;
            }
        if (key == "OPENING_ONLY") {
            const int v = dfl_int_or_zero(value);
            // Anything but 1 counts as off.
            rec.opening_only = v == 1 ? 1 : 0;
        } else if (key == "JUSTIF") {
            rec.justification = dfl_int_or_zero(value);
        } else if (key == "BLOCK") {
            std::string name = value;
            strip_blanks(name);
            // A name INSERT would take for a redefinition or an explode is not kept.
            rec.block = custom_opening_block_ok(name, 0) ? name : std::string();
        }
    });
}

int custom_opening_defaults_write(custom_opening_work& rec, const std::string& path) {
    std::string text;
    for (std::size_t i = 0; i < std::size(pairs); ++i) {
        // Tested before the pair is added, so the item lands ahead of the sixth pair.
        if (i == pairs_before_opening_only) text += dfl_item("OPENING_ONLY", std::to_string(rec.opening_only));
        text += opening_box_defaults_item(rec, pairs[i]);
    }
    text += dfl_item("BLOCK", custom_opening_file_part(rec.block));
    for (const int_key& k : int_keys) text += dfl_item(k.key, std::to_string(rec.*k.field));
    text += dfl_item("JUSTIF", std::to_string(rec.justification));
    return dfl_write_file(path, text);
}
