// The open dialog as text for the console: the title, then every tile that has a key or shows a label,
// indented by cluster, with its kind, label, value, state and list rows.
#include "host/dcl/dcl_engine.h"
#include "host/dcl/dcl_kinds.h"

namespace planx::host::dcl {

namespace {

// Escapes keep each tile on one output line and the quotes unambiguous: a tab becomes \t and a
// quote becomes \".
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '"' || c == '\\') (out += '\\') += c;
        else out += c;
    }
    return out + "\"";
}

// Walks the tree depth first through child indexes into d.tiles, appending to out.
void put(const Dialog& d, const Tile& t, int depth, std::string& out) {
    const KindInfo* k = dcl_kind(t.kind);
    bool shown = !t.key.empty() || (t.kind != "spacer" && !t.attr("label").empty()) ||
                 (t.kind == "text" && !t.value.empty());
    // A tile that is not shown adds no indent, so children of an unnamed cluster line up with the
    // cluster's siblings.
    int inner = depth;
    // The root has no parent and gets no line here, as dcl_text_form has already written it as the
    // title.
    if (shown && t.parent >= 0) {
        std::string line(static_cast<size_t>(depth) * 2, ' ');
        line += t.key.empty() ? "-" : t.key;
        line += " (" + t.kind + ")";
        std::string label = t.attr("label");
        // For these kinds the value is printed where others have a label, without " = ". A radio
        // cluster is not among them, so its value is shown.
        bool value_is_label = t.kind == "text" || t.kind == "button" || (k && k->cls == KindClass::Cluster);
        if (value_is_label) {
            if (!t.value.empty()) line += " " + quoted(t.value);
        } else {
            if (!label.empty()) line += " " + quoted(label);
            if (t.kind != "image" && t.kind != "image_button") line += " = " + quoted(dcl_tile_value(d, t));
        }
        if (!dcl_tile_enabled(d, t)) line += " [disabled]";
        if (t.flag("is_default")) line += " [default]";
        if (t.flag("is_cancel")) line += " [cancel]";
        // Without the key test, tiles without a key would be marked while no tile has the focus.
        if (d.focus == t.key && !t.key.empty()) line += " [focus]";
        if (t.flag("multiple_select")) line += " [multiple]";
        out += line + "\n";
        for (size_t i = 0; i < t.list.size(); ++i)
            out += std::string(static_cast<size_t>(depth) * 2 + 4, ' ') + std::to_string(i) + ": " + t.list[i] + "\n";
        inner = depth + 1;
    }
    for (int c : t.children) put(d, *d.tiles[c], inner, out);
}

}  // namespace

// The root's value is the title; its children start at depth 1, two blanks in.
std::string dcl_text_form(const Dialog& d) {
    std::string out = "== dialog " + d.name;
    if (!d.root().value.empty()) out += ": " + quoted(d.root().value);
    out += " ==\n";
    put(d, d.root(), 1, out);
    return out;
}

}  // namespace planx::host::dcl
