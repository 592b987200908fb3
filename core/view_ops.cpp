/*
 * Forwards calls through two tables of pointers, so that callers need not know the code that fills
 * them. Each forwarder tests its own pointer at every call and otherwise gives a neutral result,
 * which lets a table be empty or only partly filled.
 */
#include "core/view_ops.h"

#include "ads.h"

namespace {

multilevel_ops& levels() {
    // Built on first use, so a registration made during another file's static initialisation
    // already finds the table.
    static multilevel_ops ops;
    return ops;
}

material_ops& mats() {
    static material_ops ops;
    return ops;
}

const std::string& empty_text() {
    // Static because callers receive a reference, which must outlive the call.
    static const std::string none;
    return none;
}

}  // namespace

// The table is copied, so ops may be a temporary; the strings and lists it points to must stay
// alive.
void multilevel_register(const multilevel_ops& ops) { levels() = ops; }
void material_register(const material_ops& ops) { mats() = ops; }

const std::string& multilevel_template() {
    return levels().template_name ? *levels().template_name : empty_text();
}

const std::string& multilevel_format() { return levels().level_format ? *levels().level_format : empty_text(); }

int multilevel_check_level() { return levels().check_level ? levels().check_level() : 0; }

std::string multilevel_format_layer(const std::string& format, const std::string& name) {
    return levels().format_layer ? levels().format_layer(format, name) : name;
}

nlist* material_names() { return mats().names ? *mats().names : nullptr; }
nlist* material_layers() { return mats().layers ? *mats().layers : nullptr; }

void material_lists_free() {
    if (mats().names) nlist_free(mats().names);
    if (mats().layers) nlist_free(mats().layers);
}

int material_lists_load() {
    const material_ops& m = mats();
    // A load function without both lists is treated like no tool at all.
    if (!m.load || !m.names || !m.layers) return 1;
    return m.load(m.names, m.layers);
}

int material_choose(const nlist* names, std::string& out, const char* def, int allow_by, int dcl_id,
                    const char* previous) {
    if (mats().choose) return mats().choose(names, out, def, allow_by, dcl_id, previous);
    ads_printf("%s", "\nThe Materials tool is not available in this build.");
    return 0;
}

void material_layer_list(nlist** list) {
    if (mats().layer_list) mats().layer_list(list);
}

void material_read_record(nlist* list, int skip) {
    if (mats().read_record) mats().read_record(list, skip);
}

int material_save_record(const nlist* list) { return mats().save_record ? mats().save_record(list) : 0; }

void material_notify_record() {
    if (mats().notify_record) mats().notify_record();
}
