/*
 * Reads the record groups of objects, changes them in memory and writes them back as extended
 * data. The selecting steps go from picked entities to the objects behind them, while the
 * drawing-wide ones filter on the application's extended data. Both then use the same read, edit
 * and write sequence on one object at a time. Several functions unpack styles into the fields of
 * the tool, which serve as scratch space there, so whatever the tool held before is overwritten.
 * Modify relies on the groups that gathering left in the tool, so gathering has to come first.
 */
#include "records/rec_objects.h"

#include "app/objkind.h"
#include "core/context.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/report.h"
#include "core/selset.h"
#include "drawing/ade.h"
#include "drawing/dwgstate.h"
#include "drawing/entmake.h"
#include "drawing/layer.h"
#include "drawing/style_guard.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "records/rec_state.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <utility>

namespace {

using entity_key = std::pair<long, long>;

// Both halves of the entity name make the key, and the pair's ordering lets it go into a std::set.
entity_key key_of(const ads_name e) { return {e[0], e[1]}; }

// Gathering, modifying and updating pass over this group, so its content goes back with the object
// as it was read.
bool is_foreign(const nlist* group) { return group->STR1 && std::string(group->STR1) == ade_foreign_group; }

// One object's records as read: its data without extended data, and its groups.
struct object_records {
    rb_ptr entity;
    nlist_ptr groups;

    // 1, or 0 after the host's refusal was reported.
    int read(const ads_name e) {
        rb_ptr xdata;
        if (!ade_entget(e, slot_of(entity), slot_of(xdata))) return 0;
        ade_read_groups(xdata.get(), slot_of(groups));
        return entity != nullptr;
    }

    // The groups written as the entity's "ADE" data. 1 when the entity was modified.
    int write(nlist** reported) {
        rb_ptr xdata;
        ade_write_groups(groups.get(), slot_of(xdata));
        // The entity data must not be null here, so write may follow only a read that returned 1.
        resbuf* last = entity.get();
        while (last->rbnext) last = last->rbnext;
        // Joins the extended data to the tail of the entity data for the one call, because
        // entmod_list takes a single chain.
        last->rbnext = xdata.get();
        const int done = entmod_list(entity.get(), 0, reported);
        // Cuts the chain at the old tail again. Both parts have their own owner, and left joined
        // the extended data would be freed twice.
        last->rbnext = nullptr;
        return done;
    }
};

// The locked layers entmod_list reported, freed at the end of a batch.
struct reported_layers {
    nlist_ptr list;
};

nlist* field_node(const std::string& name, const std::string& value, int type) {
    return nlist_new(name.c_str(), value.c_str(), nullptr, type, 0, 0.0, nullptr, nullptr);
}

// Compares only whether both sides are numeric. A stored 0 suits a boolean or a text field, while
// a stored 1 suits neither of them.
bool numeric_marker_suits(int marker, int type) { return (marker == 1) == (type == REC_NUMERIC); }

// Every entity of a selection set, in order.
template <class F>
void each_in_set(const ads_name ss, F f) {
    int32_t n = 0;
    ss_length(ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(ss, i, e) == RTNORM) f(e);
    }
}

// The user's selection; 0 when none was made.
int ask_objects(ss_owner& set) {
    int none = 0;
    return ss_get(nullptr, nullptr, nullptr, nullptr, set.ss, 0, &none) && !none;
}

// Turns a picked entity into the object it belongs to (a tag's object, a wall piece's baseline, a
// marker's opening).
void resolve(ads_name e) {
    std::string kind;
    object_kind(e, kind, 1, 0);
}

// Calls f once per object behind the user's selection, with its records; 0 without a selection.
template <class F>
int each_selected_object(F f) {
    ss_owner set;
    if (!ask_objects(set)) return 0;
    std::set<entity_key> done;
    long progress = 0;
    each_in_set(set.ss, [&](const ads_name picked) {
        progress_count("Processing entities:", &progress);
        ads_name e;
        // resolve overwrites the name it is given, so it works on a copy of the picked one.
        ads_name_set(picked, e);
        resolve(e);
        // Tested after resolving, because two picks can lead to one object: an object and its tag,
        // both selected, give the same key, and the second is dropped before its records are read.
        if (!done.insert(key_of(e)).second) return;
        object_records obj;
        if (obj.read(e)) f(e, obj);
    });
    return 1;
}

// Brings one group of an object in line with its style's fields; true when anything changed.
bool update_group(nlist* group, const record_fields& fields) {
    bool changed = false;
    for (const record_field& f : fields) {
        nlist* have = nlist_find_str(group->NESTED, f.name.c_str(), 1);
        if (!have) {
            nlist_insert(&group->NESTED, field_node(f.name, f.default_value, f.type), NLIST_FIRST);
            changed = true;
        } else if (!numeric_marker_suits(have->INT1, f.type)) {
            // The stored text belongs to the other sort of field, so it gives way to the default,
            // and the marker is corrected so that the next update finds nothing to do.
            nlist_set_str(&have->STR2, f.default_value.c_str());
            have->INT1 = f.type;
            changed = true;
        }
    }
    for (nlist* f = group->NESTED; f;) {
        // Taken before the node may be deleted, since its link cannot be read afterwards.
        nlist* next = f->NEXT;
        // A field without a name is looked up as the empty string, so it goes too unless the style
        // has a field named that way.
        if (rec_field_find(fields, f->STR1 ? f->STR1 : "") < 0) {
            nlist_delete_node(&group->NESTED, f, nullptr, nullptr, 0);
            changed = true;
        }
        f = next;
    }
    return changed;
}

}  // namespace

void rec_each_object_with_records(const std::function<bool(const ads_name entity, const nlist* groups)>& visit) {
    rb_owner filter(ads_buildlist(-3, 1001, ade_app, 0));
    ss_owner set;
    int none = 1;
    if (!ss_get("_X", nullptr, nullptr, filter.get(), set.ss, 1, &none) || none) return;
    int32_t n = 0;
    ss_length(set.ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(set.ss, i, e) != RTNORM) continue;
        object_records obj;
        // An object that cannot be read is skipped and the walk goes on. The groups belong to obj
        // and are freed with it, so visit must copy whatever it wants to keep.
        if (obj.read(e) && !visit(e, obj.groups.get())) return;
    }
}

nlist* rec_group_from_style(const std::string& style, const record_fields& fields) {
    // The caller owns the returned group and has to free it.
    nlist* group = nlist_new(style.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
    for (const record_field& f : fields)
        nlist_insert(&group->NESTED, field_node(f.name, f.varies ? std::string() : f.value, f.type), NLIST_LAST);
    return group;
}

void rec_group_merge(nlist** groups, const nlist* group) {
    if (nlist* same = nlist_find_str(*groups, group->STR1, 1)) {
        // The whole field list is exchanged, so a field that only the old record had is lost. A
        // copy goes in because the same group is merged into one object after another, and each
        // object's list frees its own nodes.
        nlist_set_nested(same, nlist_copy(group->NESTED));
        return;
    }
    nlist_insert(groups, nlist_copy_node(group), NLIST_LAST);
}

int rec_add_to_objects(record_tool& tool) {
    // Built once, before the selection, from the fields current in the tool; the objects then
    // receive copies of it.
    const nlist_ptr group{rec_group_from_style(rec_current_style, tool.current_fields())};
    reported_layers reported;
    long count = 0;
    const int selected = each_selected_object([&](const ads_name, object_records& obj) {
        rec_group_merge(slot_of(obj.groups), group.get());
        // An object the host refuses to modify is left out of the count, so the message can read
        // "added to 0 entities".
        if (obj.write(slot_of(reported.list))) ++count;
    });
    if (!selected) return 0;
    const std::string text = count == 1 ? "\nRecord style \"" + rec_current_style + "\" added to 1 entity."
                                        : "\nRecord style \"" + rec_current_style + "\" added to " +
                                              std::to_string(count) + " entities.";
    ads_printf("%s", text.c_str());
    return 1;
}

int rec_gather_from_objects(record_tool& tool, ads_name objects) {
    tool.groups.clear();
    long filtered = 0;
    const int selected = each_selected_object([&](const ads_name e, object_records& obj) {
        if (!obj.groups) {
            ++filtered;
            return;
        }
        for (const nlist* g = obj.groups.get(); g; g = g->NEXT) {
            if (is_foreign(g)) continue;
            const std::string style = g->STR1 ? g->STR1 : "";
            auto at = std::find_if(tool.groups.begin(), tool.groups.end(),
                                   [&](const record_group& r) { return name_icmp(r.style, style) == 0; });
            if (at == tool.groups.end()) {
                record_group fresh;
                fresh.style = style;
                // A style the drawing knows supplies its own spelling, description and full field
                // list, including fields this object lacks.
                if (const style_entry* node = tool.styles.find(style.c_str())) {
                    fresh.style = node->name;
                    rec_style_from_xdata(tool, node->xdata.get());
                    fresh.description = tool.description;
                    fresh.fields = tool.fields;
                } else {
                    // Without the style, the fields come from the object's own record, so it can
                    // still be edited. The marker tells just numbers from the rest, hence the two
                    // types, and of fields with the same name the first is kept.
                    for (const nlist* f = g->NESTED; f; f = f->NEXT) {
                        record_field field;
                        field.name = f->STR1 ? f->STR1 : "";
                        field.type = f->INT1 == 1 ? REC_NUMERIC : REC_CHAR;
                        if (rec_field_find(fresh.fields, field.name) < 0) rec_field_insert(fresh.fields, field);
                    }
                }
                // Names and types are what is wanted from the style so far; the values must come
                // from the objects.
                for (record_field& f : fresh.fields) {
                    f.value.clear();
                    f.varies = false;
                }
                // Inserting before the first greater name keeps the groups sorted by style name.
                auto pos = std::find_if(tool.groups.begin(), tool.groups.end(),
                                        [&](const record_group& r) { return name_icmp(fresh.style, r.style) < 0; });
                at = tool.groups.insert(pos, std::move(fresh));
            }
            for (record_field& f : at->fields) {
                const nlist* have = nlist_find_str(g->NESTED, f.name.c_str(), 1);
                const std::string value = have && have->STR2 ? have->STR2 : "";
                // The first object sets the values and later ones are compared with them. With
                // "Oak", "OAK" and "Pine", the second agrees because case is ignored, and the
                // third makes the field vary. A field missing from the first object stays empty,
                // so a later non-empty value makes it vary, while one missing from a later object
                // changes nothing.
                if (at->count == 0) {
                    if (have) f.value = value;
                } else if (have && !f.varies && name_icmp(f.value, value) != 0) {
                    f.value = rec_varies;
                    f.varies = true;
                }
            }
            ++at->count;
        }
        // Added for having any group at all, so an object with nothing but a foreign group is in
        // the set too and is not counted as filtered.
        ads_ssadd(e, objects, objects);
    });
    // The fields were overwritten by the styles unpacked above, so they are cleared before the
    // dialog uses the tool.
    rec_style_reset(tool);
    if (!selected) return 0;
    if (filtered == 1)
        ads_printf("\n1 entity without Records was filtered out.");
    else if (filtered > 1)
        ads_printf("\n%ld entities without Records were filtered out.", filtered);
    if (tool.groups.empty()) {
        ads_printf("\nNo entities selected contained Records.");
        return -1;
    }
    return 1;
}

int rec_modify_objects(record_tool& tool, const ads_name objects, long* count) {
    *count = 0;
    reported_layers reported;
    long progress = 0;
    each_in_set(objects, [&](const ads_name e) {
        progress_count("Modifying record:", &progress);
        object_records obj;
        if (!obj.read(e)) return;
        for (nlist* g = obj.groups.get(); g;) {
            // Read first, because the group may be deleted below.
            nlist* next = g->NEXT;
            const std::string style = g->STR1 ? g->STR1 : "";
            bool removed = !is_foreign(g) && std::any_of(tool.removed.begin(), tool.removed.end(), [&](const std::string& r) {
                return name_icmp(r, style) == 0;
            });
            if (removed) {
                nlist_delete_node(slot_of(obj.groups), g, nullptr, nullptr, 0);
            } else if (!is_foreign(g)) {
                for (const record_group& r : tool.groups) {
                    if (name_icmp(r.style, style) != 0) continue;
                    for (const record_field& f : r.fields) {
                        // A varying field is left alone so that the objects keep their different
                        // values. The marker text is tested as well, so it never ends up stored as
                        // a value.
                        if (f.varies || name_icmp(f.value, rec_varies) == 0) continue;
                        if (nlist* have = nlist_find_str(g->NESTED, f.name.c_str(), 1))
                            nlist_set_str(&have->STR2, f.value.c_str());
                    }
                }
            }
            g = next;
        }
        // Written whether or not a value differed, so the count can include objects whose records
        // came out the same.
        if (obj.write(slot_of(reported.list))) ++*count;
    });
    return 1;
}

int rec_update_objects(record_tool& tool, long* count) {
    *count = 0;
    // Maps a style name to its fields and the number of records updated. The upper-cased key makes
    // a record stored under another case find its style.
    std::map<std::string, std::pair<record_fields, long>> changed;  // by upper-cased name
    for (const style_entry& s : tool.styles) {
        if (!s.changed) continue;
        rec_style_from_xdata(tool, s.xdata.get());
        std::string key = s.name;
        changed[upcase(key)] = {tool.fields, 0};
    }
    if (changed.empty()) return 1;
    reported_layers reported;
    rb_owner filter(ads_buildlist(-3, 1001, ade_app, 0));
    ss_owner set;
    int none = 1;
    if (!ss_get("_X", nullptr, nullptr, filter.get(), set.ss, 1, &none) || none) return 1;
    long progress = 0;
    each_in_set(set.ss, [&](const ads_name e) {
        progress_count("Processing entity:", &progress);
        object_records obj;
        if (!obj.read(e)) return;
        bool touched = false;
        for (nlist* g = obj.groups.get(); g; g = g->NEXT) {
            if (is_foreign(g) || !g->STR1) continue;
            std::string key = g->STR1;
            auto hit = changed.find(upcase(key));
            if (hit == changed.end() || !update_group(g, hit->second.first)) continue;
            // Counts records per style, while *count counts objects: one object with records of
            // two changed styles adds 1 to each style but 1 in all.
            ++hit->second.second;
            touched = true;
        }
        // Objects already in step are not written, which spares them a needless modification.
        if (touched && obj.write(slot_of(reported.list))) ++*count;
    });
    for (const style_entry& s : tool.styles) {
        if (!s.changed) continue;
        std::string key = s.name;
        const long n = changed[upcase(key)].second;
        if (n == 1)
            ads_printf("\nUpdated 1 entity using Record style \"%s\".", s.name.c_str());
        else if (n > 1)
            ads_printf("\nUpdated %ld entities using Record style \"%s\".", n, s.name.c_str());
    }
    return 1;
}

void rec_styles_drop_empty(record_tool& tool) {
    for (auto s = tool.styles.begin(); s != tool.styles.end();) {
        // The iterator is advanced before the erase, which would invalidate it.
        auto next = std::next(s);
        rec_style_from_xdata(tool, s->xdata.get());
        if (tool.fields.empty()) tool.styles.erase(&*s);
        s = next;
    }
    rec_style_reset(tool);
}

int rec_field_catalogue(nlist** list) {
    // A tool of its own keeps the caller's fields and selection out of this.
    record_tool tool;
    work_scope hang(tool);
    rec_tool_begin(tool, REC_MODE_PLAIN);
    control_layer_unlocked unlocked;
    const int loaded = style_load(tool);
    if (loaded)
        for (const style_entry& s : tool.styles) {
            rec_style_from_xdata(tool, s.xdata.get());
            // Pushing onto the front reverses the order: style A with fields x and y, then style B
            // with z, gives z, y, x.
            for (const record_field& f : tool.fields)
                nlist_insert(list, nlist_new(s.name.c_str(), f.name.c_str(), rec_type_letter(f.type), 0, 0, 0.0, nullptr, nullptr),
                             NLIST_FIRST);
        }
    tool.styles.clear();
    rec_tool_end(tool);
    return loaded;
}
