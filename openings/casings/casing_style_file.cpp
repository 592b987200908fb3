/*
 * Describes a casing style file once, as a codec of keys, value rules and references into the
 * record, and uses that for both writing and reading. Reading first resets the record, so a key
 * the file leaves out still has a default.
 */
#include "openings/casings/casing_style_file.h"

#include "drawing/style_schema_keys.h"
#include "openings/casings/casing_style.h"

namespace {

std::string& description(casing_work& r) { return r.description; }
nlist* props(const casing_work& r) { return r.props.get(); }

// One key per size, each with the range of its box in the styles dialog.
schema_codec_key<casing_work> size_key(const char* key, int box, schema_field rule) {
    // box is captured by value because the lambda outlives this call inside the codec; the
    // reference is taken afresh from the record passed in.
    return {{key, {rule}}, [box](casing_work& r) { return std::vector<schema_ref>{&r.size(box)}; }};
}

const schema_codec<casing_work>& codec() {
    // Built on the first call and then shared. It holds no record, so one codec serves them all.
    // The angle has the same limits as casing_angle_ok.
    static const auto c = schema_style_codec<casing_work>(
        casing_style_unit, casing_style_set_unit,
        {{{"BACK_FACE", {schema_int("back face")}},
          [](casing_work& r) { return std::vector<schema_ref>{&r.back_face}; }},
         size_key("WIDTH", CASING_EB_WIDTH, schema_real("width", 0.0)),
         size_key("DEPTH", CASING_EB_DEPTH, schema_real("depth", 0.0)),
         size_key("WD_OFFSET", CASING_EB_WD_OFFSET, schema_real("width offset")),
         size_key("DP_OFFSET", CASING_EB_DP_OFFSET, schema_positive("depth offset")),
         size_key("BL_OFFSET", CASING_EB_BL_OFFSET, schema_real("baseline offset", 0.0)),
         size_key("ANGLE", CASING_EB_ANGLE, schema_real("approach angle", 0.0, casing_angle_max))},
        description, casing_description_max, props);
    return c;
}

}  // namespace

int casing_style_write_file(const casing_work& rec, const char* path) { return schema_codec_write(codec(), rec, path); }

int casing_style_read_file(casing_work& rec, const char* path) {
    casing_style_reset(rec);
    return schema_codec_read(codec(), rec, path);
}
