/*
 * Converts record styles between the extended data stored in the drawing and the field list that
 * the dialogs and object code work on. Reading clears the tool's style, walks the nested braces
 * and inserts the fields in name order; writing produces the same layout from that list. The
 * default value of a field is marked inside its stored text, so encoding and decoding have to stay
 * exact opposites. The field and value positions in the tool are indexes into the current list,
 * with -1 for none.
 */
#include "records/rec_style.h"

#include "core/mem.h"
#include "core/names.h"
#include "drawing/xitems.h"
#include "drawing/xtag.h"

#include <algorithm>

namespace {

resbuf* text_item(int type, const std::string& text) { return xitem_text(type, text.c_str()); }

bool is_string(const resbuf* rb, int type) { return rb && rb->restype == type && rb->resval.rstring; }

// Whether the text would read back as something else when stored as it is: a default marker, or
// the escape of one.
bool needs_escape(std::string_view text) {
    // A text of "!x" or "\!x" needs the escape, while "\x" does not, since decoding leaves that
    // one alone.
    if (text.empty()) return false;
    if (text[0] == '!') return true;
    return text[0] == '\\' && text.size() > 1 && (text[1] == '!' || text[1] == '\\');
}

}  // namespace

const char* rec_type_letter(int type) {
    switch (type) {
    case REC_NUMERIC:
        return "N";
    case REC_BOOLEAN:
        return "B";
    default:
        return "C";
    }
}

record_fields& record_tool::current_fields() {
    // A group position out of range falls back to the tool's own fields.
    if (mode == REC_MODE_MODIFY && group >= 0 && group < static_cast<int>(groups.size())) return groups[group].fields;
    return fields;
}

record_field* record_tool::current_field() {
    record_fields& f = current_fields();
    // Points into the vector, so inserting or removing a field makes the pointer invalid.
    return field >= 0 && field < static_cast<int>(f.size()) ? &f[field] : nullptr;
}

int rec_tool_begin(record_tool& tool, int mode) {
    tool.mode = mode;
    if (mode == REC_MODE_PLAIN && !style_kind_init(STYLE_RECORD, tool.kind)) return 0;
    tool.fields.clear();
    tool.field = tool.value = -1;
    tool.changed() = 0;
    return 1;
}

void rec_tool_end(record_tool& tool) {
    tool.fields.clear();
    tool.groups.clear();
    tool.field = tool.value = -1;
}

// Leaves mode, groups and loaded styles alone, so it can be called while groups are being
// gathered.
void rec_style_reset(record_tool& tool) {
    tool.fields.clear();
    tool.field = tool.value = -1;
    tool.description.clear();
}

std::string rec_value_encode(const record_value& value) {
    // The default marker goes in front of the escape. The text "!a" is stored as "\!a", and as
    // "!\!a" when it is the default.
    std::string out = value.is_default ? "!" : "";
    if (needs_escape(value.text)) out += '\\';
    return out + value.text;
}

record_value rec_value_decode(std::string_view stored) {
    record_value v;
    if (!stored.empty() && stored[0] == '!') {
        v.is_default = true;
        stored.remove_prefix(1);
    }
    // Drops one backslash, and only before "!" or another backslash. "!\!a" has lost its marker
    // above, becomes "!a" here and keeps is_default set.
    if (stored.size() > 1 && stored[0] == '\\' && (stored[1] == '!' || stored[1] == '\\')) stored.remove_prefix(1);
    v.text = stored;
    return v;
}

int rec_field_find(const record_fields& fields, std::string_view name) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (name_icmp(fields[i].name, name) == 0) return static_cast<int>(i);
    return -1;
}

int rec_field_insert(record_fields& fields, record_field field) {
    // Needs a list already sorted by name, and puts a name that compares equal after the existing
    // one. The returned position is where the field ended up.
    auto at = std::upper_bound(fields.begin(), fields.end(), field.name, [](const std::string& name, const record_field& f) {
        return name_icmp(name, f.name) < 0;
    });
    return static_cast<int>(fields.insert(at, std::move(field)) - fields.begin());
}

void rec_field_fill_default(record_field& field) {
    field.default_value.clear();
    // With several values marked default the last one counts; with none the default is empty.
    for (const record_value& v : field.values)
        if (v.is_default) field.default_value = v.text;
}

void rec_field_make_boolean(record_field& field) {
    field.values = {{"TRUE", false}, {"FALSE", true}};
    field.default_value = "FALSE";
}

void rec_style_from_xdata(record_tool& tool, const resbuf* xdata) {
    rec_style_reset(tool);
    resbuf* items = const_cast<resbuf*>(xdata);  // only read
    std::string description;
    if (xtag_get_string(items, STYLE_TAG_DESCRIPTION, description, 0)) tool.description = description;
    const resbuf* tag = xtag_find(items, rec_tag_fields, nullptr);
    const resbuf* cur = tag ? tag->rbnext : nullptr;
    // Data without a field list leaves the description set and the fields empty.
    if (!cur || !xcur_is_open(cur)) return;
    cur = cur->rbnext;
    while (cur && xcur_is_open(cur)) {
        cur = cur->rbnext;
        record_field f;
        // Malformed data ends the walk here, and the fields read so far are kept.
        if (!is_string(cur, 1000)) break;
        f.name = cur->resval.rstring;
        cur = cur->rbnext;
        if (!cur || cur->restype != 1070) break;
        const int code = cur->resval.rint;
        // An unknown type code is read as text.
        f.type = code == REC_NUMERIC || code == REC_BOOLEAN ? code : static_cast<int>(REC_CHAR);
        for (cur = cur->rbnext; is_string(cur, 1000); cur = cur->rbnext) f.values.push_back(rec_value_decode(cur->resval.rstring));
        rec_field_fill_default(f);
        rec_field_insert(tool.fields, std::move(f));
        // The field is inserted before its closing brace is checked, so a cut-off last field is
        // still kept.
        if (!cur || !xcur_is_close(cur)) break;
        cur = cur->rbnext;
    }
    if (!tool.fields.empty()) {
        tool.field = 0;
        tool.value = tool.fields[0].values.empty() ? -1 : 0;
    }
}

// One pair of braces encloses the list and another each field, as in { { name type value value } {
// name type } }, which is the order rec_style_from_xdata expects. The caller takes over the chain
// in *out.
void rec_style_to_xdata(const record_tool& tool, const char* name, resbuf** out) {
    xgroup_builder items;
    items.add(safe_newrb(-3));
    items.add(xitem_text(1001, xtag_default_app));
    items.add(xitem_int(STYLE_TAG_NAME));
    items.add(xitem_text(1000, name));
    items.add(xitem_int(STYLE_TAG_DESCRIPTION));
    items.add(text_item(1000, tool.description));
    items.add(xitem_int(rec_tag_fields));
    items.add(xitem_text(1002, "{"));
    for (const record_field& f : tool.fields) {
        items.add(xitem_text(1002, "{"));
        items.add(text_item(1000, f.name));
        items.add(xitem_int(f.type));
        for (const record_value& v : f.values) items.add(text_item(1000, rec_value_encode(v)));
        items.add(xitem_text(1002, "}"));
    }
    items.add(xitem_text(1002, "}"));
    *out = items.head.release();
}
