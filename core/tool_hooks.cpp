/*
 * Holds one process-wide table of function and data pointers and forwards calls through it, so
 * callers need no link to the tool that does the work. Tools put their pointers in through
 * tool_hooks_provide, and each forwarding function looks its slot up again on every call, so a
 * hook given or cleared later takes effect at once. An empty slot leads to a neutral answer, in
 * some calls with a message to the user. The table does no locking and owns nothing its pointers
 * refer to, so the strings and lists behind them must outlive their registration.
 */
#include "core/tool_hooks.h"

namespace {

// The table is built on first use, so a hook can be given even while other files' static objects
// are still being initialised.
tool_hooks& table() {
    static tool_hooks hooks;
    return hooks;
}

// One hook: taken when given and still free, refused when another tool has it (the first
// refusal is the result).
template <class T>
void take(T& slot, T given, const char* name, reg_status& result) {
    // A null entry must not clear a slot, since a tool leaves null whatever it does not supply.
    // The same pointer given twice is no conflict.
    if (!given || slot == given) return;
    if (!slot) {
        slot = given;
        return;
    }
    // The slot keeps its first owner, and only the result records the clash.
    reg_status refused = reg_refuse(reg_status::duplicate, "The hook", name);
    if (result == reg_status::ok) result = refused;
}

// Callers receive a reference, so the empty string must be static; a local one would be gone on
// return.
const std::string& empty_text() {
    static const std::string none;
    return none;
}

// The finished text goes through "%s", so a percent sign in a tool name would not be read as a
// format.
void missing(const char* tool) {
    ads_printf("%s", ("\nThe " + std::string(tool) + " tool is not available in this build.").c_str());
}

}  // namespace

// Registration is not all or nothing: if casings_update is refused but wall_layer is free,
// wall_layer is still taken and the result is the refusal. A hook added to the struct needs its
// own line here, or it never reaches the table.
reg_status tool_hooks_provide(const tool_hooks& given) {
    tool_hooks& t = table();
    reg_status r = reg_status::ok;
    take(t.casings_update, given.casings_update, "casings_update", r);
    take(t.walls_project, given.walls_project, "walls_project", r);
    take(t.pouche_hatch, given.pouche_hatch, "pouche_hatch", r);
    take(t.parl_update, given.parl_update, "parl_update", r);
    take(t.parl_casing_recut, given.parl_casing_recut, "parl_casing_recut", r);
    take(t.wall_baseline, given.wall_baseline, "wall_baseline", r);
    take(t.wall_layer, given.wall_layer, "wall_layer", r);
    take(t.record_styles, given.record_styles, "record_styles", r);
    take(t.record_defaults, given.record_defaults, "record_defaults", r);
    take(t.tags.run_begin, given.tags.run_begin, "tags.run_begin", r);
    take(t.tags.attach, given.tags.attach, "tags.attach", r);
    take(t.tags.run_end, given.tags.run_end, "tags.run_end", r);
    // Groups are merged member by member rather than assigned whole, so two tools can each fill
    // part of one group without wiping the other's entries.
    const multilevel_hooks& m = given.multilevel;
    take(t.multilevel.template_name, m.template_name, "multilevel.template_name", r);
    take(t.multilevel.level_format, m.level_format, "multilevel.level_format", r);
    take(t.multilevel.check_level, m.check_level, "multilevel.check_level", r);
    take(t.multilevel.format_layer, m.format_layer, "multilevel.format_layer", r);
    const material_hooks& a = given.materials;
    take(t.materials.names, a.names, "materials.names", r);
    take(t.materials.layers, a.layers, "materials.layers", r);
    take(t.materials.load, a.load, "materials.load", r);
    take(t.materials.choose, a.choose, "materials.choose", r);
    take(t.materials.layer_list, a.layer_list, "materials.layer_list", r);
    take(t.materials.read_record, a.read_record, "materials.read_record", r);
    take(t.materials.save_record, a.save_record, "materials.save_record", r);
    take(t.materials.notify_record, a.notify_record, "materials.notify_record", r);
    const swap_hooks& s = given.swaps;
    take(t.swaps.doors, s.doors, "swaps.doors", r);
    take(t.swaps.windows, s.windows, "swaps.windows", r);
    take(t.swaps.casings, s.casings, "swaps.casings", r);
    take(t.swaps.custom_openings, s.custom_openings, "swaps.custom_openings", r);
    take(t.swaps.stairs, s.stairs, "swaps.stairs", r);
    return r;
}

const tool_hooks& tool_hooks_now() { return table(); }

// Resets the pointers only; the lists and strings they pointed to keep their contents. A reference
// from tool_hooks_now stays valid and then shows empty slots.
void tool_hooks_clear() { table() = tool_hooks{}; }

void casings_update(const ads_name casings) {
    if (auto f = table().casings_update) f(casings);
}

void swap_doors(const ads_name set) {
    if (auto f = table().swaps.doors) f(set);
    else missing("Doors");
}

void swap_windows(const ads_name set) {
    if (auto f = table().swaps.windows) f(set);
    else missing("Windows");
}

void swap_casings(const ads_name set) {
    if (auto f = table().swaps.casings) f(set);
    else missing("Casings");
}

void swap_custom_openings(const ads_name set, long count) {
    if (auto f = table().swaps.custom_openings) f(set, count);
    else missing("Custom openings");
}

void swap_stairs(const ads_name set) {
    if (auto f = table().swaps.stairs) f(set);
    else missing("Stairs");
}

int roof_walls_project(nlist* groups) {
    if (auto f = table().walls_project) return f(groups);
    missing("Roofs");
    return 0;
}

// Stays silent without the hook, unlike the roof and parallel-line calls, so the caller learns of
// the absent hatch from the 0 alone.
int wall_pouche_hatch(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2,
                      const char* pattern, double scale, double angle, int angle_given, const ent_header& props) {
    auto f = table().pouche_hatch;
    return f ? f(a1, a2, b1, b2, pattern, scale, angle, angle_given, props) : 0;
}

int parl_recut_opening(const ent_insert& old_opening, ent_insert* new_opening, int sills) {
    if (auto f = table().parl_update) return f(old_opening, new_opening, sills);
    missing("Parallel Lines");
    return 0;
}

int parl_recut_casing(const ent_insert& opening, double old_width, double new_width, int sills) {
    if (auto f = table().parl_casing_recut) return f(opening, old_width, new_width, sills);
    missing("Parallel Lines");
    return 0;
}

int pick_wall_baseline(const ads_name entity, ads_name baseline_out) {
    auto f = table().wall_baseline;
    return f ? f(entity, baseline_out) : 0;
}

int pick_wall_layer(const ads_name entity, std::string& layer_out) {
    auto f = table().wall_layer;
    return f ? f(entity, layer_out) : 0;
}

// The output is set to null before the lookup, so the caller holds a valid empty list even without
// the hook. Whatever the pointer held is not freed, so pass one that owns nothing.
int recobmap_get_styles(const char* kind, nlist** names) {
    *names = nullptr;
    auto f = table().record_styles;
    return f ? f(kind, names) : 0;
}

int rec_load_default_records(const nlist* names, nlist** records) {
    *records = nullptr;
    auto f = table().record_defaults;
    return f ? f(names, records) : 0;
}

// A null run can be passed straight on to assoctag_attach and assoctag_run_end, so the caller
// needs no test of its own.
assoctag_run* assoctag_run_begin() {
    auto f = table().tags.run_begin;
    return f ? f() : nullptr;
}

int assoctag_attach(assoctag_run* run, const ads_name object, const ads_point point) {
    auto f = table().tags.attach;
    // The run is tested before it is dereferenced, because the hook takes it by reference.
    return f && run ? f(*run, object, point) : 0;
}

void assoctag_run_end(assoctag_run* run) {
    if (auto f = table().tags.run_end; f && run) f(run);
}

// With a hook this is the tool's own string, not a copy, so later changes to it show through the
// reference.
const std::string& multilevel_template() {
    const std::string* t = table().multilevel.template_name;
    return t ? *t : empty_text();
}

const std::string& multilevel_format() {
    const std::string* f = table().multilevel.level_format;
    return f ? *f : empty_text();
}

int multilevel_check_level() {
    auto f = table().multilevel.check_level;
    return f ? f() : 0;
}

// Without the hook the format is ignored: "A-%s" with "WALL" gives "WALL".
std::string multilevel_format_layer(const std::string& format, const std::string& name) {
    auto f = table().multilevel.format_layer;
    return f ? f(format, name) : name;
}

const material_name_list& material_names() {
    static const material_name_list none;
    const material_name_list* n = table().materials.names;
    return n ? *n : none;
}

const layer_material_list& material_layers() {
    static const layer_material_list none;
    const layer_material_list* l = table().materials.layers;
    return l ? *l : none;
}

// Swapping with an empty temporary releases the storage as well, which clear() need not do. The
// list objects remain the tool's and can be filled again, and a second call does no harm.
void material_lists_free() {
    const material_hooks& m = table().materials;
    if (m.names) material_name_list().swap(*m.names);
    if (m.layers) layer_material_list().swap(*m.layers);
}

// All three hooks are needed, since load fills the lists through references. If one is absent
// nothing is touched and 1 is returned, so absence does not look like a failed load.
int material_lists_load() {
    const material_hooks& m = table().materials;
    if (!m.load || !m.names || !m.layers) return 1;
    return m.load(*m.names, *m.layers);
}

int material_choose(const material_name_list& names, std::string& out, const char* def, int allow_by, int dcl_id,
                    const char* previous) {
    if (auto f = table().materials.choose) return f(names, out, def, allow_by, dcl_id, previous);
    missing("Materials");
    return 0;
}

void material_layer_list(layer_material_list& list) {
    if (auto f = table().materials.layer_list) f(list);
}

void material_read_record(layer_material_list& list, int skip) {
    if (auto f = table().materials.read_record) f(list, skip);
}

// Returns 0 both when the hook is absent and when the hook itself reports failure; the caller
// cannot tell them apart.
int material_save_record(const layer_material_list& list) {
    auto f = table().materials.save_record;
    return f ? f(list) : 0;
}

void material_notify_record() {
    if (auto f = table().materials.notify_record) f();
}
