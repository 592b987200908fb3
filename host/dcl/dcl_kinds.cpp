/*
 * Answers what a tile name or attribute name means in the dialog language by searching two
 * constant tables. The parser uses the first lookup to refuse a definition that reuses a built-in
 * name, and the second to decide which check an attribute's value gets. Both compare the exact
 * spelling, including case, and neither changes any state.
 */
#include "host/dcl/dcl_kinds.h"

#include <array>
#include <utility>

namespace planx::host::dcl {

namespace {

// The array takes its size from the list, so a new kind needs just its own entry; from then on the
// parser refuses definitions with that name.
constexpr std::array kKinds{
    KindInfo{"dialog", KindClass::Cluster},
    KindInfo{"row", KindClass::Cluster},
    KindInfo{"column", KindClass::Cluster},
    KindInfo{"boxed_row", KindClass::Cluster},
    KindInfo{"boxed_column", KindClass::Cluster},
    KindInfo{"concatenation", KindClass::Cluster},
    KindInfo{"paragraph", KindClass::Cluster},
    KindInfo{"radio_row", KindClass::RadioCluster},
    KindInfo{"radio_column", KindClass::RadioCluster},
    KindInfo{"boxed_radio_row", KindClass::RadioCluster},
    KindInfo{"boxed_radio_column", KindClass::RadioCluster},
    KindInfo{"edit_box", KindClass::Input},
    KindInfo{"list_box", KindClass::Input},
    KindInfo{"popup_list", KindClass::Input},
    KindInfo{"radio_button", KindClass::Input},
    KindInfo{"toggle", KindClass::Input},
    KindInfo{"slider", KindClass::Input},
    KindInfo{"button", KindClass::Button},
    KindInfo{"image_button", KindClass::Button},
    KindInfo{"text", KindClass::Passive},
    KindInfo{"image", KindClass::Passive},
    KindInfo{"spacer", KindClass::Passive},
};

// The size is written out and must follow the list: an entry beyond it does not compile, while a
// missing one would leave an empty name of type Any at the end. The type decides how a value has
// to be written, so value, being a String, is accepted as "5" in quotes but not as a bare 5. An
// entry of type Any gives the same answer as no entry.
constexpr std::array<std::pair<std::string_view, AttrType>, 40> kAttrs{{
    {"action", AttrType::String},
    {"alignment", AttrType::Alignment},
    {"allow_accept", AttrType::Bool},
    {"aspect_ratio", AttrType::Number},
    {"big_increment", AttrType::Integer},
    {"children_alignment", AttrType::Alignment},
    {"children_fixed_height", AttrType::Bool},
    {"children_fixed_width", AttrType::Bool},
    {"color", AttrType::Color},
    {"edit_limit", AttrType::Integer},
    {"edit_width", AttrType::Number},
    {"fixed_height", AttrType::Bool},
    {"fixed_width", AttrType::Bool},
    {"fixed_width_font", AttrType::Bool},
    {"height", AttrType::Number},
    {"initial_focus", AttrType::String},
    {"is_bold", AttrType::Bool},
    {"is_cancel", AttrType::Bool},
    {"is_default", AttrType::Bool},
    {"is_enabled", AttrType::Bool},
    {"is_tab_stop", AttrType::Bool},
    {"key", AttrType::String},
    {"label", AttrType::String},
    {"layout", AttrType::Any},
    {"list", AttrType::String},
    {"max_value", AttrType::Integer},
    {"min_value", AttrType::Integer},
    {"mnemonic", AttrType::String},
    {"multiple_select", AttrType::Bool},
    {"password_char", AttrType::String},
    {"small_increment", AttrType::Integer},
    {"tabs", AttrType::String},
    {"tab_truncate", AttrType::Bool},
    {"value", AttrType::String},
    {"width", AttrType::Number},
    {"horizontal_margin", AttrType::Any},
    {"vertical_margin", AttrType::Any},
    {"is_error_tile", AttrType::Bool},
    {"initial_edit_width", AttrType::Number},
    {"audit_level", AttrType::Integer},
}};

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and is not to be
// freed.
const KindInfo* dcl_kind(std::string_view name) {
    for (const auto& k : kKinds)
        if (k.name == name) return &k;
    return nullptr;
}

AttrType dcl_attr_type(std::string_view attr) {
    for (const auto& [name, type] : kAttrs)
        if (name == attr) return type;
    // An unlisted name is no error: the parser then takes a string, a number or a name as its
    // value.
    return AttrType::Any;
}

}  // namespace planx::host::dcl
