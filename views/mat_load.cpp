/*
 * Fills the two lists a material dialog needs: the names offered by the material file and the
 * material currently held by each layer. mat_load drives it in a fixed order, building the layer
 * list, laying the drawing's record over it, settling the file path and finally parsing the file.
 * The path lives in the shared mat_file_path, so the next load starts from the one found last.
 */
#include "views/mat_load.h"

#include "ads.h"
#include "core/dfl.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "platform/fs/fs_file.h"
#include "views/mat_layers.h"
#include "views/mat_state.h"

#include <fstream>

using planx::settings;

namespace fs = planx::fs;

material_name_list mat_list;
layer_material_list layer_mat_list;

namespace {

constexpr const char* addon = "rdx90";
constexpr std::size_t mat_line_max = 499;

// The add-on's string answer to a call without arguments; false for any other answer.
bool ask_addon(const char* function, std::string& out) {
    const rb_ptr args{ads_buildlist(RTSTR, function, 0)};
    rb_ptr reply;
    int rc = ads_invoke(args.get(), slot_of(reply));
    bool ok = false;
    if (rc != RTNORM) {
        report_u_error(msg_code::invoke_failed, function, 0);
    } else if (reply && reply->restype == RTSTR && reply->resval.rstring) {
        out = reply->resval.rstring;
        ok = true;
    }
    return ok;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The second word of a "mat_str" value ("12 BRICK_RED"); false when there is none.
bool material_of(const std::string& value, std::string& name) {
    // For "12 BRICK_RED" the three skips leave i at 3 and end reaches 12, giving "BRICK_RED"; a
    // lone "12" gives an empty name and false. Stopping at '\r' keeps the line ending of a CRLF
    // file out of the name.
    std::size_t i = 0;
    while (i < value.size() && is_blank(value[i])) ++i;
    while (i < value.size() && !is_blank(value[i])) ++i;
    while (i < value.size() && is_blank(value[i])) ++i;
    std::size_t end = i;
    while (end < value.size() && !is_blank(value[end]) && value[end] != '\r') ++end;
    name = value.substr(i, end - i);
    return !name.empty();
}

}  // namespace

void mat_file_name(std::string& path) {
    if (app_loaded(addon, nullptr)) {
        if (settings().spy) ads_printf("%s", "\nSPY: Calling RDX-90 to get material file name ... ");
        std::string answer;
        // If the add-on fails to answer, the path passed in is kept; the support file is not tried
        // while the add-on is loaded.
        if (ask_addon("C:NRV_RDX90_GET_MATFILE", answer)) path = answer;
        return;
    }
    if (path.empty() || !fs::is_file(path)) {
        std::string found;
        path = support_file("defaults", "rdxmat.dft", found, 0) ? found : std::string();
    }
    if (settings().spy)
        ads_printf("%s", ("\nSPY: RDX-90 not loaded, PLANX using matfile \"" + path + "\" ... ").c_str());
}

int mat_read_file(const std::string& path, material_name_list& list) {
    std::ifstream in = fs::open_in(path, true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return 0;
    }
    std::string line, key, value, name;
    while (dfl_read_line(in, line, mat_line_max)) {
        if (line.empty() || line[0] == '#' || line[0] == '\n') continue;
        split_key_value(line, key, value);
        if (key != "mat_str" || value.empty() || value[0] == '#') continue;
        if (!material_of(value, name)) continue;
        // Upper case is applied before the insert, so the list is ordered on the spelling it
        // stores.
        upcase(name);
        material_name_insert(list, name);
    }
    return 1;
}

int mat_load(material_name_list& names, layer_material_list& layers) {
    names.clear();
    layers.clear();
    // Materials switched off counts as success, with both lists left empty.
    if (!settings().materials) return 1;
    matbylayer_layer_list(layers);
    // Needs the layer list filled first, because the record only sets materials on layers already
    // listed.
    matbylayer_read(layers, 0);
    mat_file_name(mat_file_path);
    if (mat_file_path.empty()) {
        show_alert("Cannot find an RDX-90 material file.\nNo materials are available.");
        // A missing file is not a failure: the names stay empty, but the layer materials remain
        // usable.
        return 1;
    }
    return mat_read_file(mat_file_path, names);
}
