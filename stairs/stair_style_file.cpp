// The STR style file: the data-file header, one line per group of style fields, the description
// and the PROPS lines. Reals are written with 15 significant digits so that a style exported and
// imported again keeps its values; a value outside what the styles dialog accepts is reported
// and the default kept.
#include "core/dlg.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/style_schema_keys.h"
#include "platform/fs/fs_file.h"
#include "stairs/stair_style.h"
#include "stairs/stair_work.h"

#include <numbers>
#include <string>

using planx::settings;

namespace {

using refs = std::vector<schema_ref>;

constexpr std::size_t description_max = 255;

std::string unit_of(const stair_work&) { return stair_style_unit_abbrev(); }

// The record keeps the unit's position in the base-unit list and its format.
void set_unit(stair_work& w, const char* abbreviation) {
    nlist* unit = find_baseunit(abbreviation, 1);
    int pos = 0;
    for (const nlist* n = settings().baseunits.get(); n && n != unit; n = n->NEXT) ++pos;
    w.unit = std::to_string(pos);
    int mode = unit ? unit->INT2 : -1;
    unit_mode_check(&mode);
    w.unit_format = mode;
}

std::string& description(stair_work& w) { return w.description; }
nlist* props(const stair_work& w) { return w.props.get(); }

// The ranges of the styles dialog.
const schema_codec<stair_work>& codec() {
    static const schema_field length = schema_real("length", 0.0);
    static const schema_field toggle = schema_int("toggle", 0, 1);
    static const auto c = [] {
        auto k = schema_style_codec<stair_work>(
            unit_of, set_unit,
            {{{"TREADS", {length}}, [](stair_work& w) { return refs{&w.tread_thickness()}; }},
             {{"NOSING", {schema_int("nosing shape", 1, 2), length, length}},
              [](stair_work& w) { return refs{&w.nosing_shape, &w.nosing_width(), &w.nosing_thickness()}; }},
             {{"KICKPLATES", {toggle, length, schema_real("riser angle", 0.0, std::numbers::pi / 4)}},
              [](stair_work& w) { return refs{&w.risers, &w.riser_thickness(), &w.riser_angle()}; }},
             {{"STRINGERS", {toggle}}, [](stair_work& w) { return refs{&w.stringers}; }},
             {{"FINISH_STRINGERS", {schema_int("type", 1, 2), schema_int("sides", 1, 4), length, length, length}},
              [](stair_work& w) {
                  return refs{&w.finish_stringer_type, &w.finish_stringer_sides, &w.finish_width(), &w.finish_depth(),
                              &w.finish_extension()};
              }},
             {{"SUPPORT_STRINGERS", {schema_int("count", 0, 999), length, length}},
              [](stair_work& w) { return refs{&w.support_stringer_count, &w.support_width(), &w.support_depth()}; }}},
            description, description_max, props);
        // Each refused field is named in a warning of its own.
        k.warning = schema_warning::invalid_field;
        return k;
    }();
    return c;
}

}  // namespace

void stair_style_read_stream(std::istream& in, const char* path) {
    stair_style_reset();
    schema_codec_read_stream(codec(), stair_rec(), in, path ? path : "");
}

int stair_style_read_file(const char* path) {
    // The style is reset only once its file is open.
    std::ifstream in = planx::fs::open_in(path ? path : "", true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path, 0);
        return 0;
    }
    stair_style_read_stream(in, path);
    return 1;
}

int stair_style_write_file(const char* path) {
    stair_work& w = stair_rec();
    if (!schema_codec_write(codec(), w, path ? path : "")) return 0;
    w.kind.flag2 = 0;
    return 1;
}
