/*
 * Supplies the fixed texts of each styled kind and implements the ordered list of loaded styles,
 * along with the code that shows it in a dialog. Descriptors are filled from a table indexed by
 * kind code. The store keeps its entries in a linked list and searches it from the front; filling
 * a list tile also writes each entry's row into its index, which find_index later relies on.
 */
#include "drawing/style_kind.h"

#include "core/dlg.h"
#include "core/names.h"
#include "core/settings.h"

#include <array>

namespace {

struct kind_texts {
    const char* display;
    const char* object_kind;
    const char* folder;
    const char* extension;
    const char* mesh;
};

// By code, 10 to 15.
constexpr std::array<kind_texts, 6> kinds{{
    {"Window", "WINDOW", "window", "WIN", "WINSTYLE"},
    {"Door", "DOOR", "door", "DOR", "DOORSTYLE"},
    {"Wall", "", "wall", "WAL", "WALLSTYLE"},
    {"Stair", "STAIR", "stair", "STR", "STAIRSTYLE"},
    {"Record", "", "record", "REC", "RECORDSTYLE"},
    {"Casing", "CASING", "casing", "CAS", "CASINGSTYLE"},
}};

// The rows must follow the order of the kind codes: 13 gives index 3, the stair row. Codes outside
// the range give null, which the callers test.
const kind_texts* texts_of(int code) {
    return code >= STYLE_WINDOW && code <= STYLE_CASING ? &kinds[code - STYLE_WINDOW] : nullptr;
}

}  // namespace

int style_kind_init(int code, style_kind& kind) {
    kind.code = code;
    kind.list_pos = "0";
    kind.flag1 = 0;
    kind.flag2 = 0;
    const kind_texts* t = texts_of(code);
    if (!t) return 0;
    kind.display_name = t->display;
    kind.object_kind = t->object_kind;
    kind.folder = t->folder;
    kind.extension = t->extension;
    return 1;
}

const char* style_mesh_kind_name(int code) {
    const kind_texts* t = texts_of(code);
    return t ? t->mesh : "";
}

int style_kind_has_blocks(int code) {
    return code == STYLE_WINDOW || code == STYLE_DOOR || code == STYLE_STAIR || code == STYLE_CASING;
}

style_entry* style_store::find(std::string_view name) {
    for (style_entry& e : entries_)
        if (name_icmp(e.name, name) == 0) return &e;
    return nullptr;
}

const style_entry* style_store::find(std::string_view name) const {
    // The shared search changes nothing, so casting const away here is only a way to reuse it.
    return const_cast<style_store*>(this)->find(name);
}

style_entry& style_store::insert(style_entry entry) {
    auto at = entries_.begin();
    // Equality steps past the first entry only; later entries are passed only while strictly
    // smaller. Inserting "b" into "a", "c" passes "a", stops at "c" and lands between them. An
    // empty store or a smaller name inserts at the front.
    if (at != entries_.end() && name_icmp(entry.name, at->name) >= 0) {
        ++at;
        while (at != entries_.end() && name_icmp(entry.name, at->name) > 0) ++at;
    }
    return *entries_.insert(at, std::move(entry));
}

style_entry& style_store::push_back(style_entry entry) {
    entries_.push_back(std::move(entry));
    return entries_.back();
}

style_entry* style_store::at(int n) {
    if (entries_.empty()) return nullptr;
    auto it = entries_.begin();
    // With two entries, n = 1 gives the second, while n = 2 runs into the end and gives null.
    for (int i = 0; i < n; ++i)
        if (++it == entries_.end()) return nullptr;
    return &*it;
}

// Matches the numbers from the last style_list_fill; entries added or erased since then make them
// out of date.
style_entry* style_store::find_index(int v) {
    for (style_entry& e : entries_)
        if (e.index == v) return &e;
    return nullptr;
}

int style_store::position(const style_entry* entry) const {
    int pos = 0;
    for (const style_entry& e : entries_) {
        // Compared by address, not by name.
        if (&e == entry) break;
        ++pos;
    }
    return pos;
}

int style_store::position_text(const char* value, std::string& out) const {
    int pos = 0;
    int found = 0;
    if (value) {
        for (const style_entry& e : entries_) {
            if (e.name == value) {
                found = 1;
                break;
            }
            ++pos;
        }
    }
    if (!found) {
        // The text becomes "0" even on a miss, so it still names a row; only the result tells the
        // two cases apart.
        pos = 0;
        if (planx::settings().spy) ads_printf("%s", "\nSPY: nlist_value_2_index(), never found specified value!");
    }
    out = std::to_string(pos);
    return found;
}

bool style_store::erase(const style_entry* entry) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (&*it == entry) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

int style_list_fill(ads_hdlg dlg, const char* key, style_store& styles, int index, const char* name) {
    ads_start_list(dlg, key, LIST_NEW, 0);
    int i = 0;
    for (style_entry& e : styles) {
        e.index = i++;
        ads_add_list(e.name.c_str());
    }
    ads_end_list();
    // An empty store clears the tile before name is looked at, so a missing name is not reported
    // as 0 here.
    if (styles.empty()) return ads_set_tile(dlg, key, "");
    if (name) {
        const style_entry* hit = styles.find(name);
        // The list is already filled at this point, but no selection has been sent.
        if (!hit) return 0;
        return ads_set_tile(dlg, key, std::to_string(hit->index).c_str());
    }
    if (index >= 0) return ads_set_tile(dlg, key, std::to_string(index).c_str());
    return ads_set_tile(dlg, key, "");
}
