// The values reports and tags read off objects. A picked entity first resolves to the object it
// stands for (a tag to its object, a piece of wall to the baseline, a marker to its opening);
// then come our own fields (PLANX), the host's (ACAD), attribute values (ATTRIB), the fields a
// tag block's attributes want, and the text helpers report cells use.
//
// Value groups have the shape of an object's records: a name list of groups (STR1 the source),
// each holding in NESTED its values {STR1 field name, STR2 value}; new groups and values go in
// front. Each reader also fills the typed groups of rep_values.h, in the same order.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "records/rep_def.h"
#include "records/rep_values.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Bits of the ACAD mask: which host fields to compute.
enum {
    ACAD_LAYER = 0x1,
    ACAD_COLOR = 0x2,
    ACAD_COLOR_BL = 0x4,
    ACAD_COLOR_BLC = 0x8,
    ACAD_LINETYPE = 0x10,
    ACAD_LINETYPE_BL = 0x20,
    ACAD_ETYPE = 0x40,
    ACAD_THICKNESS = 0x80,
    ACAD_HANDLE = 0x100,
    ACAD_AREA = 0x200,
    ACAD_PERIMETER = 0x400,
    ACAD_BLOCKNAME = 0x800,
};

// The host fields by name with their mask bits, in bit order.
struct acad_field_name {
    const char* name;
    int bit;
};
extern const acad_field_name acad_field_names[12];
// The bit of an ACAD field name (without regard to case), 0 for none.
int acad_field_bit(const std::string& name);

// The object fields are taken from: its data list with the extended data of every application
// (owned), and the start of that extended data (the first 1001 item, null without any).
struct field_object {
    ads_name ename = {0, 0};
    resbuf* data = nullptr;
    resbuf* xdata = nullptr;

    field_object() = default;
    field_object(const field_object&) = delete;
    field_object& operator=(const field_object&) = delete;
    ~field_object();
    void release();
    // The section of one application, or null.
    resbuf* section(const char* app) const;
};

// Reads the entity and resolves it to the object that fields come from; ename becomes that
// object. 1 with its data and kind (empty for an entity without program data), 0 when it cannot
// be read or a link is stale or leads round in a circle. announce: say when a tag is followed.
int field_entity_kind(ads_name ename, field_object& object, std::string& kind, int announce);

// Field names found without regard to case.
class field_name_set {
public:
    void add(std::string_view name);
    bool has(std::string_view name) const;

private:
    static std::uint64_t length_bit(std::size_t n) { return std::uint64_t{1} << (n < 63 ? n : 63); }
    std::vector<std::string> names_;  // few: looked through in order
    std::uint64_t lengths_ = 0;       // a bit for each length of a name in names_
};

// The program's fields of the object (descriptions: groups "WALL", "DOOR", "WINDOW" of
// {style, description}, may be null). wanted: when given, only the names in it.
void field_object_values(const field_object& object, const std::string& kind, nlist** groups,
                         const nlist* descriptions, const field_name_set* wanted = nullptr);
void field_object_values(const field_object& object, const std::string& kind, field_value_groups& groups,
                         const nlist* descriptions, const field_name_set* wanted = nullptr);
// What the host fields need of a layer entry, kept per layer name over one collection.
struct field_layer_info {
    bool found = false;
    int color = 0;
    std::string ltype;
};
using field_layer_cache = std::unordered_map<std::string, field_layer_info>;

// The host fields chosen by the mask. layers: entries already looked up (may be null).
void field_acad_values(const field_object& object, const std::string& kind, nlist** groups, int mask,
                       field_layer_cache* layers = nullptr);
void field_acad_values(const field_object& object, const std::string& kind, field_value_groups& groups, int mask,
                       field_layer_cache* layers = nullptr);
// The attribute values of a block insert.
void field_attrib_values(const ads_name insert, nlist** groups);
void field_attrib_values(const ads_name insert, field_value_groups& groups);
// Attribute values from all tags that are linked to the object.
void field_tag_attrib_values(const field_object& object, nlist** groups);
void field_tag_attrib_values(const field_object& object, field_value_groups& groups);
// The record groups and other applications' fields of the object's "ADE" data, as
// ade_read_groups gives them; views into the data where nothing was escaped.
void field_record_values(const resbuf* xdata, field_value_groups& groups);
// Into key (emptied first), as bytes, what the readers above read of the object resolved to
// kind: the kind, the groups of its data they look at and its extended data, the values of its
// handles left out (no reader takes a field from them). Objects of equal keys give the same
// values. False when the values depend on more than that (attributes, the object's handle, its
// area or perimeter); key is then left empty.
bool field_values_key(const field_object& object, const std::string& kind, bool attrib, int acad_mask,
                      std::string& key);
// The fields the attribute definitions of a tag block ask for: {source, attribute tag}, source
// "ACAD", "PLANX" or "*". 1, or 0 when the block is not in the drawing.
int field_names_of_block(const std::string& block, std::vector<std::pair<std::string, std::string>>& names);

// The group of that source (found without regard to case, else made in front).
nlist* field_group(nlist** groups, const char* source);
// Puts {name, value} in front of the group's values.
void field_value_add(nlist* group, const char* name, const std::string& value);

// The earliest field with a source pattern that fits the group's name; null if none.
const report_field* field_source_match(const report_fields& fields, const std::string& group);
// The earliest field with a source pattern fitting the group's name and a name equal to name
// (case ignored); null if none.
const report_field* field_match(const report_fields& fields, const std::string& group, const std::string& name);
// The same, when the group is one: source patterns matched without regard to case.
bool source_matches(const std::string& pattern, const std::string& group);

// "\n" becomes a line break, "\x" gives x; a backslash that ends the text stays.
std::string text_unescape(std::string_view text);
// The first letter of every word upper case and the rest lower case; words end at blanks and
// punctuation.
std::string text_capitalize(std::string_view text);
// The lines of a text, in order; an empty text is one empty line.
std::vector<std::string> text_lines(std::string_view text);
