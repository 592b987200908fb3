// The material chooser, dialog "get_mat" of props.dcl.
#include "views/mat_load.h"

#include "adsdlg.h"
#include "core/dfl.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/names.h"
#include "core/report.h"
#include "core/settings.h"
#include "views/mat_state.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

using planx::settings;

namespace {

// The longest material name the tools keep.
constexpr std::size_t mat_name_max = 49;

// State of one run of the dialog. items is borrowed from get_mat's caller, and chosen is written
// only when accept_cb takes a name, so get_mat never hands back a half-typed one.
struct mat_dialog {
    const material_name_list* items = nullptr;
    int allow_by = 0;
    std::string current;
    std::string chosen;
};
// The callbacks receive only a packet, so they find their state here. It is valid only while
// get_mat runs the dialog.
mat_dialog* mat_ctx = nullptr;

std::string tile_text(ads_hdlg dlg, const char* key) {
    char buf[256] = {};
    // A tile that cannot be read counts as empty, which accept_cb refuses as a blank name.
    if (ads_get_tile(dlg, key, buf, sizeof buf) != RTNORM) return {};
    return buf;
}

std::string upper(std::string s) { return upcase(s); }

// The list position of a name (case-insensitive), or -1.
int position_of(std::string_view name) {
    const material_name_list& items = *mat_ctx->items;
    // The first match wins when names differ only in case.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (name_icmp(items[i], name) == 0) return static_cast<int>(i);
    return -1;
}

// The names into the list tile, the named one selected when it is listed.
void fill_list(ads_hdlg dlg, const char* name) {
    ads_start_list(dlg, "list1", LIST_NEW, 0);
    for (const std::string& n : *mat_ctx->items) ads_add_list(n.c_str());
    ads_end_list();
    if (!name) {
        ads_set_tile(dlg, "list1", "");
        return;
    }
    if (const int at = position_of(name); at >= 0) ads_set_tile(dlg, "list1", std::to_string(at).c_str());
}

// Shows a name as the current one, selecting it in the list when the list holds it.
void show_name(ads_hdlg dlg, const std::string& name) {
    mat_ctx->current = name;
    ads_set_tile(dlg, "edit1", name.c_str());
    // BYLAYER, BYBLOCK and NONE need not be in the list; the edit box shows them either way.
    if (const int at = position_of(name); at >= 0) ads_set_tile(dlg, "list1", std::to_string(at).c_str());
}

void list_cb(ads_callback_packet* p) {
    const material_name_list& items = *mat_ctx->items;
    char* end = nullptr;
    const long at = p->value ? std::strtol(p->value, &end, 10) : -1;
    // Comparing end with the start tells an empty value from a real "0", since strtol returns 0
    // for both. The upper bound keeps the index inside items.
    if (!p->value || end == p->value || at < 0 || static_cast<std::size_t>(at) >= items.size()) {
        if (settings().spy) ads_printf("%s", "\nSPY: nlist_index_2_value(), never found specified index!");
        return;
    }
    const std::string v = items[static_cast<std::size_t>(at)];
    mat_ctx->current = v;
    ads_set_tile(p->dialog, "edit1", v.c_str());
}

void bylayer_cb(ads_callback_packet* p) { show_name(p->dialog, "BYLAYER"); }
void byblock_cb(ads_callback_packet* p) { show_name(p->dialog, "BYBLOCK"); }
void none_cb(ads_callback_packet* p) { show_name(p->dialog, "NONE"); }

void help_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    std::string topic = "MATERIALS";
    show_help(nullptr, &topic);
}

void refuse(ads_hdlg dlg, const std::string& text) {
    show_alert(text.c_str());
    // The dialog is not closed here, so the user can correct the entry where the focus now stands.
    ads_mode_tile(dlg, "edit1", MODE_SETFOCUS);
}

// Judges the text in edit1, whether typed or put there by the list or a button. The special names
// are tested before the list, so they pass without being listed, and they are stored in capitals:
// "bylayer" gives "BYLAYER".
void accept_cb(ads_callback_packet* p) {
    const std::string typed = tile_text(p->dialog, "edit1");
    if (is_blank_line(typed)) {
        refuse(p->dialog, "A material name must be entered.");
        return;
    }
    const std::string up = upper(typed);
    for (const char* by : {"BYLAYER", "BYBLOCK"}) {
        if (up != by) continue;
        // The buttons are disabled in this case, but the name can still be typed.
        if (!mat_ctx->allow_by) {
            refuse(p->dialog, "The \"" + std::string(by) + "\" designation is not allowed for this selection.");
            return;
        }
        mat_ctx->chosen = by;
        ads_done_dialog(p->dialog, 1);
        return;
    }
    // Every reader of a material compares "NONE" exactly.
    if (up == "NONE") {
        mat_ctx->chosen = "NONE";
        ads_done_dialog(p->dialog, 1);
        return;
    }
    // 49 characters pass and 50 are refused, even for a name that is listed.
    if (typed.size() > mat_name_max) {
        refuse(p->dialog, "A material name can have at most " + std::to_string(mat_name_max) + " characters.");
        return;
    }
    if (position_of(typed) >= 0) {
        // The match ignores case, and the spelling handed back is the typed one, not the list's.
        mat_ctx->chosen = typed;
        ads_done_dialog(p->dialog, 1);
        return;
    }
    refuse(p->dialog, "\"" + typed + "\" is not a valid material.");
}

// Runs before the user sees the dialog and needs mat_ctx already set. A null or empty def passes
// no name to fill_list, which clears the selection.
void setup(ads_hdlg dlg, const char* def, const char* previous) {
    const material_name_list& items = *mat_ctx->items;
    fill_list(dlg, def && *def ? def : nullptr);
    std::string v = tile_text(dlg, "list1");
    // The starting name is read back from the list tile. An empty value falls to index 0, so the
    // first material is shown, and max keeps a negative number from turning into a huge unsigned
    // index.
    const std::size_t at = v.empty() ? 0 : static_cast<std::size_t>(std::max(0, std::atoi(v.c_str())));
    mat_ctx->current = at < items.size() ? items[at] : "";
    ads_set_tile(dlg, "edit1", mat_ctx->current.c_str());
    ads_set_tile(dlg, "text1", path_abbrev(mat_file_path, 29).c_str());
    std::string note;
    // "*VARIES*" is a marker from the caller, not a material name, so it gets its own note.
    // Without previous the note is empty and clears the line.
    if (previous) note = std::string(previous) == "*VARIES*" ? "Original materials vary."
                                                             : "Original material: \"" + std::string(previous) + "\"";
    ads_set_tile(dlg, "error", note.c_str());
    tile_enable(dlg, "button1", mat_ctx->allow_by);
    tile_enable(dlg, "button2", mat_ctx->allow_by);
    ads_action_tile(dlg, "list1", list_cb);
    ads_action_tile(dlg, "button1", bylayer_cb);
    ads_action_tile(dlg, "button2", byblock_cb);
    ads_action_tile(dlg, "button3", none_cb);
    ads_action_tile(dlg, "help", help_cb);
    ads_action_tile(dlg, "accept", accept_cb);
}

}  // namespace

// Returns 1 with the name in out, or 0 with out unchanged when materials are disabled, the list is
// empty or the dialog does not end with OK.
int get_mat(const material_name_list& materials_list, std::string& out, const char* def, int allow_by, int dcl_id,
            const char* previous) {
    if (!settings().materials) {
        show_alert("RDX-90 Materials are disabled.\nUse the PLANX Variables function to enable them.");
        return 0;
    }
    if (materials_list.empty()) {
        show_alert("No material file has been specified,\nor no RDX-90 materials are available.");
        return 0;
    }
    mat_dialog st;
    st.items = &materials_list;
    st.allow_by = allow_by;
    int status = 0;
    {
        // The inner block limits how long mat_ctx refers to st, which is a local of this call.
        dlg_context<mat_dialog> ctx(mat_ctx, &st);
        // A dcl_id of -1 has props.dcl named for loading; any other id is passed on with no file
        // name.
        status = dlg_run({.file = dcl_id == -1 ? "props.dcl" : nullptr,
                          .dcl_id = dcl_id,
                          .name = "get_mat",
                          .setup = [&](ads_hdlg dlg) { setup(dlg, def, previous); }});
    }
    if (status != 1) return 0;
    out = st.chosen;
    return 1;
}
