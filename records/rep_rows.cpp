/*
 * Turns the objects of a selection into report rows and then reshapes those rows: equal ones are
 * merged and counted or totalled, function fields are computed, rows are sorted with sub-totals
 * between them, and neighbouring fields are joined into one text. Cells are found by their column
 * index, not by their place in the row. In a cell, text is what is shown, value the full number
 * and rounded the number read back from the text, which matching and sorting use. Rows are spliced
 * between lists rather than copied, so pointers to them stay good while they are merged.
 * report_sort calls report_subtotals itself, as sub-totals need its order; the other steps are
 * started by the caller.
 */
#include "records/rep_rows.h"

#include "core/names.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/ade.h"
#include "drawing/dwgstate.h"
#include "records/rep_fields.h"
#include "records/rep_postfix.h"
#include "records/rep_sources.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <unordered_map>
#include <unordered_set>

using planx::settings;

namespace {

// The text goes through "%s" so that a percent sign in a field name or formula is printed and not
// read as a format.
void say(const std::string& text) { ads_printf("%s", text.c_str()); }

std::string upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 may have.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

int clamp_precision(int p) { return std::clamp(p, 0, 8); }

// Reads the text in the units it was written in. When ads_distof refuses it, strtod takes the
// leading number, or 0 when there is none.
double read_back(const std::string& text, int mode) {
    double v = 0.0;
    if (ads_distof(text.c_str(), mode, &v) == RTNORM) return v;
    return std::strtod(text.c_str(), nullptr);
}

const resbuf* group_of(const resbuf* list, int code) {
    // unused
    for (; list && list->restype != -3; list = list->rbnext)
        if (list->restype == code) return list;
    return nullptr;
}

// The first cell of the column holding text, or null.
const report_cell* present_in(const std::vector<report_cell>& cells, int index) {
    // The first cell of the column decides: when its text is empty the answer is null, even if a
    // later cell of the same index holds text.
    for (const report_cell& c : cells)
        if (c.index == index) return c.text.empty() ? nullptr : &c;
    return nullptr;
}

// What cells show in the compared columns, as one text: rows match exactly when these agree.
// key is the caller's room, emptied first.
void cells_key_into(const std::vector<report_cell>& cells, const report_fields& fields,
                    const std::vector<int>* excluded, std::string& key) {
    key.clear();
    for (const report_field& f : fields) {
        // A given list replaces the default rule entirely: the quantity column is then compared
        // like any other unless the list names it.
        if (excluded) {
            if (std::find(excluded->begin(), excluded->end(), f.index) != excluded->end()) continue;
        } else if (f.source == "PLANX" && f.name == "_quantity") {
            continue;
        }
        const report_cell* c = present_in(cells, f.index);
        if (!c) {
            // A missing cell still leaves its mark, so the following columns keep their place in
            // the key and a gap never equals a value.
            key += '\x01';
        } else if (f.type == "C" || f.type == "B") {
            key += '\x02';
            // The length in front keeps texts from running into each other, whatever bytes they
            // hold: "AB" is stored as the mark, "2:" and "AB".
            key += std::to_string(c->text.size());
            key += ':';
            key += c->text;
        } else {
            key += '\x03';
            char bits[sizeof(double)];
            // Numbers are compared as shown: with two decimals, 1.001 and 1.004 both have 1.00
            // here and their rows match.
            const double r = c->rounded == 0.0 ? 0.0 : c->rounded;  // -0 equals 0
            std::memcpy(bits, &r, sizeof r);
            key.append(bits, sizeof bits);
        }
    }
}

void match_key_into(const report_row& row, const report_fields& fields, const std::vector<int>* excluded,
                    std::string& key) {
    cells_key_into(row.cells, fields, excluded, key);
}

std::string match_key(const report_row& row, const report_fields& fields, const std::vector<int>* excluded) {
    std::string key;
    match_key_into(row, fields, excluded, key);
    return key;
}

void join_handles(report_row& into, const report_row& from) {
    into.handles.insert(into.handles.end(), from.handles.begin(), from.handles.end());
}

void format_cell(report_cell& c, const report_field* f) {
    const int mode = f ? f->spec.number_format : -1;
    const int prec = f ? f->spec.precision : -1;
    c.text = report_rtos(c.value, mode, prec);
    // A mode outside 1 to 5 was written by report_rtos in the drawing's units, so it has to be
    // read back with -1 as well.
    c.rounded = read_back(c.text, mode >= 1 && mode <= 5 ? mode : -1);
    c.empty = false;
}

bool is_func(const report_field& f) { return f.source == "FUNC"; }

}  // namespace

// Gives the first cell of the column, so a result that report_eval_functions inserts at the front
// wins over a later cell of the same index. Null when the row has none.
report_cell* report_row::cell(int index) {
    for (report_cell& c : cells)
        if (c.index == index) return &c;
    return nullptr;
}

const report_cell* report_row::cell(int index) const {
    for (const report_cell& c : cells)
        if (c.index == index) return &c;
    return nullptr;
}

// Treats a cell with empty text like a missing one. A cell that has only its value set, such as a
// sub-total, is therefore found by cell but not by this.
const report_cell* report_row::present(int index) const {
    const report_cell* c = cell(index);
    return c && !c->text.empty() ? c : nullptr;
}

std::string report_rtos(double value, int mode, int precision) {
    if (mode < 1 || mode > 5) mode = -1;
    // -1 passes through and means the drawing's precision; anything else is brought into 0 to 8,
    // so 12 becomes 8 and -3 becomes 0.
    if (precision != -1) precision = clamp_precision(precision);
    char text[ADS_MAXFMT + 1] = "";
    if (ads_rtos(value, mode, precision, text) != RTNORM) return std::to_string(value);
    return text;
}

const report_field* report_field_at(const report_fields& fields, int index) {
    for (const report_field& f : fields)
        if (f.index == index) return &f;
    return nullptr;
}

// With exact the names must agree to the letter, otherwise name_icmp decides. Condensing uses the
// loose form and report_quantity_factor the exact one.
const report_field* report_quantity_field(const report_fields& fields, bool exact) {
    for (const report_field& f : fields) {
        if (exact ? (f.source == "PLANX" && f.name == "_quantity")
                  : (name_icmp(f.source, "PLANX") == 0 && name_icmp(f.name, "_quantity") == 0))
            return &f;
    }
    return nullptr;
}

report_cell report_cell_make(const report_field& field, const std::string& value) {
    report_cell c;
    c.index = field.index;
    c.text = value;
    // An empty value leaves the cell without text or number, so present reports it as missing.
    if (value.empty()) return c;
    c.empty = false;
    if (field.type == "N") {
        c.value = std::strtod(value.c_str(), nullptr);
        // Always written in decimal mode here; the field's own number format comes later, in
        // format_cell or report_concatenate. "12.3456" with precision 2 keeps 12.3456 as value and
        // shows 12.35, which is also what rounded holds.
        c.text = report_rtos(c.value, 2, field.spec.precision);
        c.rounded = std::strtod(c.text.c_str(), nullptr);
    } else if (field.type == "B") {
        c.text = bool_text(value.c_str());
    } else {
        // Escapes are resolved before the letter case changes, as changing the case first would
        // alter the escape sequences themselves.
        c.text = text_unescape(value);
        switch (field.spec.letter_case) {
        case 1: c.text = upper(c.text); break;
        case 2: c.text = lower(c.text); break;
        case 3: c.text = text_capitalize(c.text); break;
        default: break;
        }
    }
    return c;
}

namespace {

// Lookups that give the same answer for every object of one collection, kept so that a schedule
// of thousands of objects matches patterns and formats each distinct value once.
struct collect_cache {
    // Held by reference, and cells are keyed by the address of their field, so the fields must not
    // be moved or resized while the cache is in use.
    const report_fields& fields;
    std::vector<std::pair<std::string, const report_field*>> sources;
    std::unordered_map<std::string, const report_field*> names;
    std::unordered_map<std::string, report_cell> cells;
    field_layer_cache layers;
    std::string key;  // room for the key of one look-up

    // Distinct values beyond this are formatted each time (handles, lengths): no unbounded table.
    static constexpr std::size_t max_cells = 1 << 14;
    static constexpr std::size_t max_sources = 64;

    explicit collect_cache(const report_fields& f) : fields(f) {}

    const report_field* source(std::string_view group) {
        // Few sources recur (the program's, the host's, a record style or two): looked through.
        for (const auto& [name, field] : sources)
            if (name == group) return field;
        // Past the limit the answer is still worked out, only no longer remembered.
        if (sources.size() >= max_sources) return field_source_match(fields, std::string(group));
        sources.emplace_back(std::string(group), field_source_match(fields, std::string(group)));
        return sources.back().second;
    }

    const report_field* name(std::string_view group, std::string_view value_name) {
        key.assign(group);
        // The separator keeps pairs apart that would otherwise join to the same key, such as "AB"
        // with "C" and "A" with "BC".
        key += '\x1f';
        key += value_name;
        auto it = names.find(key);
        if (it == names.end())
            it = names.emplace(key, field_match(fields, std::string(group), std::string(value_name))).first;
        return it->second;
    }

    // The result may refer to made, which the next call overwrites, so the caller has to copy it
    // at once, as collect_each does.
    const report_cell& cell(const report_field& f, std::string_view value) {
        const report_field* at = &f;
        // The field's address goes in as raw bytes. Its length is fixed, so no separator is needed
        // before the value.
        key.assign(reinterpret_cast<const char*>(&at), sizeof at);
        key += value;
        if (auto it = cells.find(key); it != cells.end()) return it->second;
        made = report_cell_make(f, std::string(value));
        if (cells.size() < max_cells) return cells.emplace(key, made).first->second;
        return made;
    }

private:
    report_cell made;
};

// The cells an object's values give, kept by those values (sources, names and texts in their
// order): objects of a schedule mostly repeat a few such sets, and the matching and the checks
// for duplicates are then done once per set. Sets whose cells needed a warning are not kept.
struct row_shape {
    std::vector<report_cell> cells;
    std::size_t slot = SIZE_MAX;  // for the caller: the merged row these cells went to
};

// A hash of the texts of an object's values, so that a set met before is found without building
// its key. Short texts are one word with their length.
class text_hash {
public:
    void add(std::string_view text) {
        const char* p = text.data();
        const std::size_t n = text.size();
        if (n >= 8) {
            // The length, whole words, and the tail as one word read from the end.
            mix(n);
            std::size_t i = 0;
            for (; i + 8 <= n; i += 8) mix(word(p + i));
            // The tail word overlaps bytes already mixed, which avoids a loop over single bytes:
            // for 11 bytes the words start at 0 and at 3.
            if (i < n) mix(word(p + n - 8));
        } else if (n >= 4) {
            std::uint32_t a, b;
            std::memcpy(&a, p, 4);
            std::memcpy(&b, p + n - 4, 4);
            // For 4 to 7 bytes the first four and the last four cover the whole text between them.
            // The second word ends at bit 55, which leaves the top byte for the length.
            mix((std::uint64_t{a} | std::uint64_t{b} << 24) ^ std::uint64_t{n} << 56);
        } else {
            const auto u = [&](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
            // First, middle and last byte are the whole text for up to 3 bytes: with 2 bytes the
            // second is simply taken twice. An empty text gives only its length.
            mix((n ? u(0) | u(n / 2) << 8 | u(n - 1) << 16 : 0) ^ std::uint64_t{n} << 56);
        }
    }
    // Marks the border between groups, so that the same values divided differently among groups
    // normally hash differently.
    void end_group() { mix(0x9e3779b97f4a7c15ull); }
    std::uint64_t value() const { return h_ ^ (h_ >> 29); }

private:
    static std::uint64_t word(const char* p) {
        std::uint64_t w;
        // Copied with memcpy because p may point anywhere in a text and need not be aligned for a
        // 64-bit read.
        std::memcpy(&w, p, 8);
        return w;
    }
    void mix(std::uint64_t w) {
        h_ = (h_ ^ w) * 0xff51afd7ed558ccdull;
        h_ ^= h_ >> 32;
    }
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// The hash covers only the values and picks a chain of candidates; same then compares every
// source, name and value, so a collision costs time but cannot give wrong cells. For one object
// find has to come before keep, since keep files the entry under the hash that find left behind.
class row_shapes {
public:
    // The shape kept for the groups' values (the matching sources only), or null; its hash stays
    // for keep.
    // matched: by group, whether a field's source pattern fits its name.
    row_shape* find(const field_value_groups& groups, const std::vector<char>& matched) {
        // Values and group ends: names and sources mostly repeat, and the check compares them.
        text_hash h;
        for (std::size_t gi = 0; gi < groups.size(); ++gi) {
            if (!matched[gi]) continue;
            for (const field_value& v : groups[gi].values) h.add(v.value);
            h.end_group();
        }
        hash_ = h.value();
        auto it = first_.find(hash_);
        // Walks from the newest shape with this hash to the oldest.
        for (std::size_t at = it == first_.end() ? npos : it->second; at != npos; at = shapes_[at].next)
            if (same(shapes_[at].key, groups, matched)) return &shapes_[at].shape;
        return nullptr;
    }
    // Keeps the cells for the groups last given to find; null when the table is full. The
    // reference lasts as long as the table.
    row_shape* keep(const field_value_groups& groups, const std::vector<char>& matched,
                    const std::vector<report_cell>& cells) {
        // The caller goes on with its own cells when it gets null, so a full table only means that
        // later sets are worked out each time.
        if (shapes_.size() >= max_shapes) return nullptr;
        entry& e = shapes_.emplace_back();
        e.shape.cells = cells;
        for (std::size_t gi = 0; gi < groups.size(); ++gi) {
            const field_value_groups::group& g = groups[gi];
            if (!matched[gi]) continue;
            add(e.key, g.source);
            for (const field_value& v : g.values) {
                add(e.key, v.name);
                add(e.key, v.value);
            }
            e.key += '\x02';
        }
        auto [it, fresh] = first_.emplace(hash_, shapes_.size() - 1);
        if (!fresh) {
            // The hash is already in use: the new entry becomes the head of the chain and points
            // to the former head.
            e.next = it->second;
            it->second = shapes_.size() - 1;
        }
        return &e.shape;
    }

private:
    static constexpr std::size_t npos = SIZE_MAX;
    struct entry {
        row_shape shape;
        std::string key;  // the texts, each with its length in front, a 2 after each group
        std::size_t next = npos;  // the next shape of the same hash
    };

    // Short texts (most values) compared in place rather than through a call.
    static bool equal_bytes(const char* a, const char* b, std::size_t n) {
        if (n > 16) return std::memcmp(a, b, n) == 0;
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    static void add(std::string& key, std::string_view text) {
        const std::uint32_t n = static_cast<std::uint32_t>(text.size());
        key.append(reinterpret_cast<const char*>(&n), sizeof n);
        key += text;
    }
    // Whether the key holds exactly the groups' texts.
    static bool same(const std::string& key, const field_value_groups& groups, const std::vector<char>& matched) {
        std::size_t at = 0;
        // Compares one text with the next one in the key and moves past it. Every read is first
        // checked against the bytes left, and a false ends same at once, so at need not be put
        // back.
        auto take = [&](std::string_view text) {
            std::uint32_t n = 0;
            if (key.size() - at < sizeof n) return false;
            std::memcpy(&n, key.data() + at, sizeof n);
            at += sizeof n;
            if (n != text.size() || key.size() - at < n || !equal_bytes(key.data() + at, text.data(), n)) return false;
            at += n;
            return true;
        };
        for (std::size_t gi = 0; gi < groups.size(); ++gi) {
            const field_value_groups::group& g = groups[gi];
            if (!matched[gi]) continue;
            if (!take(g.source)) return false;
            for (const field_value& v : g.values)
                if (!take(v.name) || !take(v.value)) return false;
            if (at == key.size() || key[at] != '\x02') return false;
            ++at;
        }
        // The key must be used up as well, otherwise a kept shape with further groups would match
        // an object that has only the first of them.
        return at == key.size();
    }

    static constexpr std::size_t max_shapes = 1 << 12;
    std::deque<entry> shapes_;  // a deque: shapes handed out do not move
    std::unordered_map<std::uint64_t, std::size_t> first_;  // by hash: the latest shape of it
    std::uint64_t hash_ = 0;
};

// Shapes by the key of what the value readers read of an object (field_values_key): an object
// stored like one met before gives that one's cells without its values being read again.
class keyed_shapes {
public:
    // collect_each stops building keys once this is true, so from then on objects go through the
    // value readers again.
    bool full() const { return keys_.size() >= max_keys; }
    row_shape* find(const std::string& key) {
        text_hash h;
        h.add(key);
        hash_ = h.value();
        auto it = first_.find(hash_);
        for (std::size_t at = it == first_.end() ? npos : it->second; at != npos; at = keys_[at].next)
            if (keys_[at].key == key) return keys_[at].shape;
        return nullptr;
    }
    // Keeps the shape for the key last given to find.
    void keep(const std::string& key, row_shape* shape) {
        // Leaving a key out loses nothing but speed, as the object's cells come from the shapes
        // themselves.
        if (full()) return;
        keys_.push_back({key, shape, npos});
        auto [it, fresh] = first_.emplace(hash_, keys_.size() - 1);
        if (!fresh) {
            keys_.back().next = it->second;
            it->second = keys_.size() - 1;
        }
    }

private:
    static constexpr std::size_t npos = SIZE_MAX;
    static constexpr std::size_t max_keys = 1 << 12;
    struct entry {
        std::string key;
        // Points into the deque of row_shapes, whose entries do not move; that table has to live
        // at least as long as this one.
        row_shape* shape;
        std::size_t next;  // the next key of the same hash
    };
    std::vector<entry> keys_;
    std::unordered_map<std::uint64_t, std::size_t> first_;
    std::uint64_t hash_ = 0;
};

// The entities met, by name: open addressing over a table kept at most half full.
class ename_set {
public:
    // The size is a power of two, which the mask in slot_of needs, and at least twice the expected
    // count: 100 names give 256 slots.
    explicit ename_set(std::size_t expected) {
        std::size_t n = 16;
        while (n < 2 * expected) n *= 2;
        slots_.assign(n, {});
    }
    // False when the name was there already.
    bool insert(const ads_name e) {
        const std::pair<int64_t, int64_t> key{e[0], e[1]};
        // This pair marks a free slot in the table, so a name with the same two numbers is
        // remembered in a flag instead.
        if (key == empty_key) {
            const bool fresh = !has_empty_;
            has_empty_ = true;
            return fresh;
        }
        // Grows before the table gets more than half full: with 16 slots the ninth name makes it
        // 32. The free slots left are what ends the search in place.
        if (2 * (count_ + 1) > slots_.size()) grow();
        return place(key);
    }

private:
    static constexpr std::pair<int64_t, int64_t> empty_key{0, 0};

    std::size_t slot_of(const std::pair<int64_t, int64_t>& k) const {
        std::uint64_t h = static_cast<std::uint64_t>(k.first) * 0x9e3779b97f4a7c15ull ^
                          static_cast<std::uint64_t>(k.second) * 0xc2b2ae3d27d4eb4full;
        // Only the low bits choose the slot, so the high ones are folded into them first.
        h ^= h >> 31;
        return static_cast<std::size_t>(h) & (slots_.size() - 1);
    }
    bool place(const std::pair<int64_t, int64_t>& k) {
        // Steps from the hashed slot to the next, around the end, until it meets the name or a
        // free slot. Names are never removed, so a free slot proves that the name is absent.
        for (std::size_t i = slot_of(k);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == k) return false;
            if (slots_[i] == empty_key) {
                slots_[i] = k;
                ++count_;
                return true;
            }
        }
    }
    void grow() {
        std::vector<std::pair<int64_t, int64_t>> old(slots_.size() * 2, empty_key);
        // The larger table has to be in slots_ before the names are placed again, because slot_of
        // takes its mask from the size.
        old.swap(slots_);
        // place counts each name again as it moves over.
        count_ = 0;
        for (const auto& k : old)
            if (k != empty_key) place(k);
    }

    std::vector<std::pair<int64_t, int64_t>> slots_;
    std::size_t count_ = 0;
    bool has_empty_ = false;
};

// Reads the objects of the selection into cells and hands each object's non-empty cells to
// take(shape, cells, handle, row number), the handle a view lasting during the call: shape, when
// not null, holds those cells and is met again by every later object with the same values. 1
// with a row, else -1 with a message.
template <class Take>
int collect_each(const ads_name selection, const report_fields& fields, std::vector<std::string>& handles,
                 const ads_name picked, Take&& take) {
    handles.clear();
    field_sources sources;
    // Finds out which kinds of values the fields ask for, so that the readers of the others can be
    // skipped for every object.
    field_sources_scan(fields, sources);
    collect_cache cache(fields);
    row_shapes shapes;
    keyed_shapes by_data;
    std::string data_key;            // of one object
    std::vector<report_cell> cells;  // of an object whose values are not kept
    // Program values no field asks for are not gathered at all.
    field_name_set planx_names;
    for (const report_field& f : fields)
        if (source_matches(f.source, "PLANX")) planx_names.add(f.name);
    field_value_groups groups;  // one object's, its room reused from object to object
    std::vector<char> matched;  // by group: whether a field's source fits it
    long progress = 0, filtered = 0, without = 0;
    int32_t n = 0;
    // A selection that cannot be counted is treated as empty and ends with the message and -1
    // below.
    if (ads_sslength(selection, &n) != RTNORM) n = 0;
    ename_set reported(static_cast<std::size_t>(n));
    int made = 0;
    for (int32_t i = 0; i < n; ++i) {
        ads_name as_picked;
        if (ads_ssname(selection, i, as_picked) != RTNORM) continue;
        progress_count("Processing entities:", &progress);
        ads_name e;
        // The name as selected is kept apart from e, because the test against picked needs the one
        // the selection set holds.
        ads_name_set(as_picked, e);
        field_object object;
        std::string kind;
        if (!field_entity_kind(e, object, kind, 0)) {
            ++filtered;
            continue;
        }
        // Checked after field_entity_kind, on e as that call leaves it. A second meeting with the
        // same entity adds no row and is counted as filtered.
        if (!reported.insert(e)) {
            ++filtered;
            continue;
        }
        // Building a key is pointless once by_data takes no more. The mask is 0 when no drawing
        // properties are asked for, so it plays no part in the key then.
        const bool keyed =
            !by_data.full() && field_values_key(object, kind, sources.attrib, sources.acad ? sources.mask : 0, data_key);
        if (keyed) {
            if (row_shape* shape = by_data.find(data_key)) {
                // Its values are those of the object that left this shape: some, so a row.
                const resbuf* h = group_of(object.data, 5);
                // The view points into object's data and ends with this pass of the loop, which is
                // why take has to copy it.
                const std::string_view handle = h && h->resval.rstring ? h->resval.rstring : "";
                // The handles of picked objects are gathered even when no cells follow, so this
                // list can be longer than the rows.
                if (picked && ads_ssmemb(as_picked, picked) == RTNORM) handles.emplace_back(handle);
                // made rises only when a row is handed out, so the row numbers have no gaps.
                if (!shape->cells.empty()) take(shape, shape->cells, handle, made++);
                continue;
            }
        }
        groups.clear();
        // The order of these readers is a priority: when two values fit the same field, the first
        // one gathered is kept below and the later one is dropped.
        if (object.xdata) field_record_values(object.xdata, groups);
        if (sources.attrib) {
            field_attrib_values(e, groups);
            field_tag_attrib_values(object, groups);
        }
        if (sources.planx) field_object_values(object, kind, groups, sources.descriptions.get(), &planx_names);
        if (sources.acad) field_acad_values(object, kind, groups, sources.mask, &cache.layers);
        if (groups.empty()) {
            ++without;
            continue;
        }
        const resbuf* h = group_of(object.data, 5);
        const std::string_view handle = h && h->resval.rstring ? h->resval.rstring : "";
        if (picked && ads_ssmemb(as_picked, picked) == RTNORM) handles.emplace_back(handle);
        matched.clear();
        // Groups whose source fits no field are left out of the look-up, the key and the cells, so
        // values that do not matter cannot split shapes.
        for (std::size_t gi = 0; gi < groups.size(); ++gi)
            matched.push_back(cache.source(groups[gi].source) != nullptr);
        row_shape* shape = shapes.find(groups, matched);
        if (!shape) {
            cells.clear();
            bool warned = false;
            for (std::size_t gi = 0; gi < groups.size(); ++gi) {
                const field_value_groups::group& g = groups[gi];
                if (!matched[gi]) continue;
                for (const field_value& v : g.values) {
                    const report_field* f = cache.name(g.source, v.name);
                    if (!f) continue;
                    // The first value of a field stands. Duplicates are dropped silently unless
                    // verbose is set.
                    if (std::any_of(cells.begin(), cells.end(), [&](const report_cell& c) { return c.index == f->index; })) {
                        if (settings().verbose) {
                            say("\nWARNING: Duplicate entry found in row " + std::to_string(made + 1) + ", field \"" +
                                f->source + ":" + f->name + "\".\n");
                            warned = true;
                        }
                        continue;
                    }
                    cells.push_back(cache.cell(*f, v.value));
                }
            }
            // A kept shape skips the loop above, so keeping one that warned would silence the
            // warning for later objects with the same values.
            if (!warned) shape = shapes.keep(groups, matched, cells);
        }
        // find was called with this very key earlier in the pass, and keep relies on the hash it
        // left.
        if (keyed && shape) by_data.keep(data_key, shape);
        // shape is null after a warning or when the table is full; the cells built in this pass
        // are used then.
        const std::vector<report_cell>& got = shape ? shape->cells : cells;
        if (!got.empty()) take(shape, got, handle, made++);
    }
    if (filtered == 1) say("\n1 PLANX sub-entity filtered out.");
    else if (filtered > 1) say("\n" + std::to_string(filtered) + " PLANX sub-entities filtered out.");
    if (without == 1) say("\n1 entity without any of the specified fields was filtered out.");
    else if (without > 1)
        say("\n" + std::to_string(without) + " entities without any of the specified fields were filtered out.");
    if (made == 0) {
        say("\nNo entities selected contained the specified fields.");
        return -1;
    }
    return 1;
}

void condense_message(const report_fields& fields) {
    for (const report_field& f : fields)
        if (f.spec.totals_in_place) {
            show_alert("One or more fields are marked to \"Add Totals in Place\",\nwhich cannot be done when a "
                       "quantity field is used.\n\"Add Totals in Place\" settings will be ignored.");
            // One warning is enough, however many fields have the setting.
            break;
        }
    say("\nCondensing quantity list ...");
}

// Each kept row's quantity cell (the first of its column) shows how many rows went into it.
void quantities_set(report_rows& kept, const report_field& q, const std::vector<int>& counts) {
    std::size_t pos = 0;
    for (report_row& r : kept) {
        report_cell* c = r.cell(q.index);
        // Relies on counts being in the order of the rows. The cell is there because both callers
        // append a quantity cell to every row they keep.
        const int count = counts[pos++];
        c->text = std::to_string(count);
        c->empty = false;
        c->value = c->rounded = count;
    }
}

}  // namespace

int report_collect_rows(const ads_name selection, const report_fields& fields, report_rows& rows,
                        std::vector<std::string>& handles, const ads_name picked) {
    rows.clear();
    return collect_each(selection, fields, handles, picked,
                        [&](row_shape*, const std::vector<report_cell>& cells, std::string_view handle, int index) {
                            // Both the handle and the cells last only during the call, so the row
                            // takes copies.
                            rows.push_back(report_row{REP_ROW_DATA, index, {std::string(handle)}, cells});
                        });
}

int report_collect_condensed(const ads_name selection, const report_fields& fields, report_rows& rows,
                             std::vector<std::string>& handles, const ads_name picked) {
    const report_field* q = report_quantity_field(fields, false);
    // Without a quantity field rows cannot be counted as they arrive, so all are collected first
    // and report_condense_quantity makes the totals in place.
    if (!q) {
        const int got = report_collect_rows(selection, fields, rows, handles, picked);
        if (got == 1) report_condense_quantity(fields, rows);
        return got;
    }
    rows.clear();
    std::unordered_map<std::string, std::size_t> by_key;  // the position of the row in kept
    // Pointers into the list stay good, as rows are only added at its end while these are in use.
    std::vector<report_row*> kept;
    std::vector<int> counts;
    std::string key;
    // Each object's handle and row, in order; the rows take their handles at the end, with room
    // for exactly as many.
    std::vector<std::string> object_handles;
    std::vector<std::uint32_t> object_rows;
    int32_t n = 0;
    if (ads_sslength(selection, &n) == RTNORM && n > 0) {
        object_handles.reserve(static_cast<std::size_t>(n));
        object_rows.reserve(static_cast<std::size_t>(n));
    }
    const int got = collect_each(
        selection, fields, handles, picked,
        [&](row_shape* shape, const std::vector<report_cell>& cells, std::string_view handle, int index) {
            // A shape remembers the merged row its cells went to, so later objects with the same
            // values skip the building of the key.
            std::size_t at = shape ? shape->slot : SIZE_MAX;
            if (at == SIZE_MAX) {
                // No exclusion list means that the quantity column is ignored, so rows that differ
                // only there are merged.
                cells_key_into(cells, fields, nullptr, key);
                auto it = by_key.find(key);
                if (it == by_key.end()) {
                    rows.push_back(report_row{REP_ROW_DATA, index, {}, cells});
                    report_cell qc;
                    qc.index = q->index;
                    // Stays empty until quantities_set writes the count, once all objects have
                    // been seen.
                    rows.back().cells.push_back(qc);
                    it = by_key.emplace(key, kept.size()).first;
                    kept.push_back(&rows.back());
                    counts.push_back(0);
                }
                at = it->second;
                // Several shapes can lead to one row, when their values differ but the cells show
                // the same.
                if (shape) shape->slot = at;
            }
            object_handles.emplace_back(handle);
            object_rows.push_back(static_cast<std::uint32_t>(at));
            ++counts[at];
        });
    if (got != 1) {
        rows.clear();
        return got;
    }
    for (std::size_t at = 0; at < kept.size(); ++at)
        kept[at]->handles.reserve(static_cast<std::size_t>(counts[at]));
    for (std::size_t i = 0; i < object_handles.size(); ++i)
        kept[object_rows[i]]->handles.push_back(std::move(object_handles[i]));
    condense_message(fields);
    quantities_set(rows, *q, counts);
    return got;
}

// Compares what the rows show, so numbers that differ only beyond their displayed digits still
// match. Without a list the quantity column is ignored.
int report_rows_match(const report_row& a, const report_row& b, const report_fields& fields,
                      const std::vector<int>* excluded) {
    return match_key(a, fields, excluded) == match_key(b, fields, excluded);
}

int report_quantity_factor(const report_fields& fields, const report_row& row, const report_field& field) {
    const report_field* q = report_quantity_field(fields, true);
    // The quantity field is recognised by address, so field has to be an element of fields and not
    // a copy. Its own total, like that of a function field, is not multiplied again.
    if (is_func(field) || (q && q == &field)) return 1;
    if (!q) return 1;
    const report_cell* c = row.present(q->index);
    // A row without a quantity counts once; otherwise the whole number at the start of the text is
    // used.
    return c ? std::atoi(c->text.c_str()) : 1;
}

void report_totals_in_place(const report_fields& fields, report_rows& rows, const std::vector<int>& columns) {
    // With no columns to total, the key would cover every field and rows that are wholly alike
    // would be merged, so this leaves them as they are.
    if (columns.empty()) return;
    say("\nGenerating totals in place ...");
    report_rows kept;
    std::unordered_map<std::string, report_row*> by_key;
    std::string key;
    while (!rows.empty()) {
        match_key_into(rows.front(), fields, &columns, key);
        auto it = by_key.find(key);
        if (it == by_key.end()) {
            // splice moves the row itself without copying it, which keeps the address stored in
            // by_key good.
            kept.splice(kept.end(), rows, rows.begin());
            by_key.emplace(key, &kept.back());
            continue;
        }
        report_row& into = *it->second;
        const report_row& taken = rows.front();
        for (int col : columns) {
            const report_cell* t = taken.cell(col);
            if (!t) continue;
            if (report_cell* k = into.cell(col)) {
                // Adds the full values, and the text is made only at the end: 1.004 and 1.004 give
                // 2.01 with two decimals, where adding the shown numbers would give 2.00.
                k->value += t->value;
            } else {
                report_cell c;
                c.index = col;
                c.value = t->value;
                c.empty = false;
                into.cells.insert(into.cells.begin(), c);
            }
        }
        // The handles must be copied before pop_front, which destroys the row taken refers to.
        join_handles(into, taken);
        rows.pop_front();
    }
    // Rows that absorbed no other are formatted too, so that the whole column appears in the
    // field's number format.
    for (report_row& r : kept)
        for (int col : columns)
            if (report_cell* c = r.cell(col)) format_cell(*c, report_field_at(fields, col));
    rows.swap(kept);
}

// Does for rows already collected what report_collect_condensed does while collecting. With a
// quantity field equal rows are counted; without one only the totals in place are made.
void report_condense_quantity(const report_fields& fields, report_rows& rows) {
    std::vector<int> in_place;
    for (const report_field& f : fields)
        if (f.spec.totals_in_place) in_place.push_back(f.index);
    const report_field* q = report_quantity_field(fields, false);
    if (!q) {
        report_totals_in_place(fields, rows, in_place);
        return;
    }
    condense_message(fields);
    report_rows kept;
    struct merged {
        report_row* row;
        std::size_t at;  // in counts
    };
    std::unordered_map<std::string, merged> by_key;
    std::vector<int> counts;  // by position in kept
    std::string key;
    while (!rows.empty()) {
        match_key_into(rows.front(), fields, nullptr, key);
        auto it = by_key.find(key);
        if (it != by_key.end()) {
            ++counts[it->second.at];
            join_handles(*it->second.row, rows.front());
            rows.pop_front();
            continue;
        }
        report_cell qc;
        qc.index = q->index;
        rows.front().cells.push_back(qc);
        kept.splice(kept.end(), rows, rows.begin());
        // counts does not hold this row yet, so its size is the position that the push_back below
        // fills.
        by_key.emplace(key, merged{&kept.back(), counts.size()});
        counts.push_back(1);
    }
    quantities_set(kept, *q, counts);
    rows.swap(kept);
}

void report_eval_functions(report_fields& fields, report_rows& rows) {
    bool first = true;
    for (report_field& f : fields) {
        // Functions are computed in field order and their results stored as cells, so a later
        // function can read an earlier one.
        if (f.source != "FUNC" || !f.spec.function || f.spec.function->postfix.empty()) continue;
        const report_function& fn = *f.spec.function;
        if (first) say("\nEvaluating function fields ...");
        first = false;
        if (settings().spy) say("\nSPY: FUNC \"" + fn.postfix + "\"");
        std::vector<postfix_var> vars;
        bool invalid = false;
        for (const report_function_var& v : fn.vars) {
            // Stays -1 when no field has the variable's source and name.
            int column = -1;
            for (const report_field& g : fields)
                if (name_icmp(g.source, v.source) == 0 && name_icmp(g.name, v.field) == 0) {
                    // Another function may be read only when its index is lower, as its cells
                    // exist by then. A function that names itself is refused by the same test.
                    if (name_icmp(g.source, "FUNC") != 0 || g.index < f.index) {
                        column = g.index;
                    } else {
                        invalid = true;
                    }
                    break;
                }
            if (invalid) break;
            vars.push_back({v.name, column});
        }
        if (invalid) {
            show_alert(("WARNING: Function fields cannot reference other function\nfields whose value has not yet "
                        "been computed.\nResults for field " +
                        std::to_string(f.index + 1) + " are invalid.")
                           .c_str());
            // The column now holds a message, so it becomes text; a later function that reads it
            // gets no number, since only fields of type N give one.
            f.type = "C";
            for (report_row& r : rows) {
                if (r.kind != REP_ROW_DATA) continue;
                report_cell c;
                c.index = f.index;
                c.text = "*INVALID*";
                c.empty = false;
                r.cells.insert(r.cells.begin(), c);
            }
            continue;
        }
        for (report_row& r : rows) {
            if (r.kind != REP_ROW_DATA) continue;
            const postfix_cell number = [&](int column) -> std::optional<double> {
                const report_field* g = report_field_at(fields, column);
                const report_cell* c = r.present(column);
                if (!g || !c || g->type != "N") return std::nullopt;
                // Passes the full value, so formulas do not compute with rounded numbers.
                return c->value;
            };
            double value = 0.0;
            const int got = postfix_eval_row(fn.postfix, vars, number, &value);
            // The error has been shown in an alert already, and stopping here keeps it from coming
            // up again for every further row. Rows done before keep their results.
            if (got == 0) break;
            // A variable had no number in this row, so the row gets no cell and the column stays
            // blank there.
            if (got != 1) continue;
            report_cell c;
            c.index = f.index;
            c.value = value;
            format_cell(c, &f);
            r.cells.insert(r.cells.begin(), c);
        }
    }
}

namespace {

struct bucket_key {
    std::string text;
    double value;
};

struct sub_bucket {
    bucket_key key;
    report_rows rows;
};

// Divides one bucket by a key field and appends the parts to out in sorted order. Rows without
// text for the key come last, whether the field sorts up or down. The bucket given is used up.
void split(const report_field& key, report_rows& bucket, std::vector<report_rows>& out) {
    // Nothing to order, so the bucket is passed on whole.
    if (bucket.size() <= 1) {
        out.push_back(std::move(bucket));
        return;
    }
    const bool numeric = key.type == "N";
    auto before = [&key, numeric](const bucket_key& a, const bucket_key& b) {
        if (numeric) return key.spec.ascending ? a.value < b.value : a.value > b.value;
        const int c = key.spec.case_sensitive ? a.text.compare(b.text) : name_icmp(a.text, b.text);
        return key.spec.ascending ? c < 0 : c > 0;
    };
    using sub_list = std::list<sub_bucket>;
    sub_list subs;
    // The map finds the place for a new key and the list holds the rows in that order; list
    // iterators stay good as more parts are inserted.
    std::multimap<bucket_key, sub_list::iterator, decltype(before)> ordered(before);
    std::unordered_map<std::string, sub_list::iterator> by_text;  // upper-case text
    report_rows none;
    while (!bucket.empty()) {
        const report_cell* c = bucket.front().present(key.index);
        if (!c) {
            none.splice(none.begin(), bucket, bucket.begin());
            continue;
        }
        std::string folded = upper(c->text);
        auto it = by_text.find(folded);
        if (it == by_text.end()) {
            // A new sub-bucket goes after every one that does not sort after it.
            const bucket_key k{c->text, c->rounded};
            auto after = ordered.upper_bound(k);
            auto at = subs.insert(after == ordered.end() ? subs.end() : after->second, sub_bucket{k, {}});
            ordered.emplace(k, at);
            it = by_text.emplace(std::move(folded), at).first;
        }
        report_rows& into = it->second->rows;
        // Rows go in at the front, so rows with the same text leave this split in reverse: 1, 2, 3
        // become 3, 2, 1.
        into.splice(into.begin(), bucket, bucket.begin());
    }
    for (sub_bucket& s : subs) out.push_back(std::move(s.rows));
    if (!none.empty()) out.push_back(std::move(none));
}

}  // namespace

int report_sort(const report_fields& fields, report_rows& rows) {
    std::vector<const report_field*> keys;
    for (const report_field& f : fields) {
        if (!f.spec.sort_on) continue;
        const int n = f.spec.sort_priority - 1;
        // The priority is a place in the list, cut to its present length. With field A at 2 and B
        // at 1, A enters the empty list at 0 and B then goes before it. Of two fields with
        // priority 1 the later one leads.
        const auto at = n <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), keys.size());
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), &f);
    }
    // Without sort fields the rows keep their order and no sub-totals are made.
    if (keys.empty()) return 1;
    std::vector<report_rows> buckets(1);
    buckets[0].swap(rows);
    for (const report_field* k : keys) {
        if (settings().verbose || settings().spy)
            say("\nSorting by field \"" + k->source + ":" + k->name + "\" ...");
        std::vector<report_rows> next;
        // Each key divides only the buckets left by the keys before it, so an earlier key always
        // outranks a later one.
        for (report_rows& b : buckets) split(*k, b, next);
        buckets.swap(next);
    }
    for (report_rows& b : buckets) rows.splice(rows.end(), b);
    // Needs the rows in the order of these same keys, because a group's end is recognised by
    // comparing neighbouring rows.
    report_subtotals(fields, keys, rows);
    return 1;
}

void report_subtotals(const report_fields& fields, const std::vector<const report_field*>& keys, report_rows& rows) {
    struct level {
        const report_field* field;
        bool numeric;
        std::vector<double> sums;
    };
    std::vector<level> levels;
    // The levels follow the sort keys, so level 0 is the outermost group.
    for (const report_field* k : keys)
        if (k->spec.subtotals) levels.push_back({k, k->type == "N", {}});
    if (levels.empty()) return;
    std::vector<const report_field*> totals;
    for (const report_field& f : fields)
        if (f.spec.totals) totals.push_back(&f);
    if (totals.empty()) {
        say("\nNo fields require totals, sub-totals skipped.");
        return;
    }
    say("\nGenerating sub-totals ...");
    for (level& l : levels) l.sums.assign(totals.size(), 0.0);
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (it->kind != REP_ROW_DATA) continue;
        auto next = std::next(it);
        // The last row has no follower, which counts as a break for each level it has a value for
        // and so closes the final groups.
        const report_row* following = next != rows.end() ? &*next : nullptr;
        std::size_t first_break = levels.size();
        for (std::size_t li = 0; li < levels.size(); ++li) {
            level& l = levels[li];
            const report_cell* a = it->present(l.field->index);
            const report_cell* b = following ? following->present(l.field->index) : nullptr;
            if (!a && !b) continue;
            for (std::size_t t = 0; t < totals.size(); ++t)
                if (const report_cell* c = it->cell(totals[t]->index))
                    l.sums[t] += c->value * report_quantity_factor(fields, *it, *totals[t]);
            const bool breaks = !a || !b || (!l.numeric && a->text != b->text) || a->rounded != b->rounded;
            // Remembers the outermost level that breaks. All levels inside it are closed as well,
            // even when their own value stays the same.
            if (breaks && first_break == levels.size()) first_break = li;
        }
        if (first_break == levels.size()) continue;
        // The deepest level's row directly after the data row, the first breaking level's last.
        auto at = next;
        for (std::size_t li = first_break; li < levels.size(); ++li) {
            level& l = levels[li];
            report_row sub;
            sub.kind = REP_ROW_SUBTOTAL;
            sub.index = -1;
            for (std::size_t t = 0; t < totals.size(); ++t) {
                report_cell c;
                c.index = totals[t]->index;
                // Only the number is set and the text stays empty, so these cells are found by
                // cell and not by present.
                c.value = l.sums[t];
                c.empty = false;
                sub.cells.push_back(c);
            }
            // Each insert goes before the one made just before it, which is what puts the
            // innermost level first.
            at = rows.insert(at, std::move(sub));
            // Only the closed levels start again from 0; the outer ones go on adding.
            std::fill(l.sums.begin(), l.sums.end(), 0.0);
        }
        // Steps to the last sub-total inserted, so that the loop's increment lands on the next
        // data row.
        it = std::prev(next);
    }
}

// Replaces each ^ by the next text, padded to an optional width: a positive one aligns right, a
// negative one left. "^-5|^3" with "AB" and "7" gives "AB   |  7".
std::string concat_format_apply(const std::string& format, const std::vector<std::string>& texts) {
    // Widths beyond a text's longest never come from a real template: they are cut there.
    constexpr long max_width = 255;
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A backslash before the mark makes it an ordinary character; neither takes a text from
        // the list.
        if (c == '\\' && i + 1 < format.size() && format[i + 1] == '^') {
            out += '^';
            ++i;
            continue;
        }
        if (c != '^') {
            out += c;
            continue;
        }
        const char after = i + 1 < format.size() ? format[i + 1] : '\0';
        const bool digit_after_sign = i + 2 < format.size() && std::isdigit(static_cast<unsigned char>(format[i + 2]));
        long width = 0;
        bool has_width = false;
        // A plus sign belongs to the width only when a digit follows, so "^+^" keeps its plus
        // between the two texts. A minus sign is always taken, with width 0 when no digits follow.
        if (after == '-' || (after == '+' && digit_after_sign) || std::isdigit(static_cast<unsigned char>(after))) {
            has_width = true;
            std::size_t j = i + 1;
            const bool negative = after == '-';
            if (after == '-' || after == '+') ++j;
            long w = 0;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) {
                // Cutting at every digit also keeps a long run of digits from overflowing.
                w = std::min(max_width, w * 10 + (format[j] - '0'));
                ++j;
            }
            width = negative ? -w : w;
            // Stands on the last character used, as the loop moves on by one itself.
            i = j - 1;
        }
        // Marks beyond the last text give nothing, and texts beyond the last mark are left out.
        if (next >= texts.size()) continue;
        const std::string& t = texts[next++];
        const std::size_t pad = static_cast<std::size_t>(std::labs(width));
        // A width only pads: a text that is longer than its width goes out whole.
        if (!has_width || t.size() >= pad) {
            out += t;
        } else if (width < 0) {
            out += t;
            out.append(pad - t.size(), ' ');
        } else {
            out.append(pad - t.size(), ' ');
            out += t;
        }
    }
    return out;
}

// Counts the marks that concat_format_apply would fill, so a ^ straight after a backslash is left
// out here too.
int concat_format_count(const std::string& format) {
    int n = 0;
    for (std::size_t i = 0; i < format.size(); ++i)
        if (format[i] == '^' && (i == 0 || format[i - 1] != '\\')) ++n;
    return n;
}

void report_concatenate(report_fields& fields, report_rows& rows) {
    bool first = true;
    for (std::size_t h = 0; h < fields.size(); ++h) {
        if (fields[h].role != REP_CONCAT_HEAD) continue;
        // A head without a format joins nothing; its members stay columns of their own.
        if (!fields[h].concat_format || fields[h].concat_format->empty()) continue;
        if (first) say("\nConcatenating fields ...");
        first = false;
        // The head is joined with the unbroken run of members after it; the first field of another
        // role ends the run.
        std::size_t end = h + 1;
        while (end < fields.size() && fields[end].role == REP_CONCAT_MEMBER) ++end;
        for (report_row& r : rows) {
            if (r.kind != REP_ROW_DATA) continue;
            std::vector<std::string> texts;
            for (std::size_t m = h; m < end; ++m) {
                const report_field& f = fields[m];
                const report_cell* c = r.present(f.index);
                // An invisible field or a missing cell still gives an empty text, so it uses up
                // its own mark and the following texts keep theirs.
                if (f.spec.invisible || !c) texts.emplace_back();
                else if (f.type == "N") texts.push_back(report_rtos(c->value, f.spec.number_format, f.spec.precision));
                else texts.push_back(c->text);
            }
            const std::string joined = concat_format_apply(*fields[h].concat_format, texts);
            // The joined text replaces the head's own, which is already among the texts at this
            // point.
            if (report_cell* c = r.cell(fields[h].index)) {
                c->text = joined;
                c->empty = joined.empty();
            } else {
                report_cell c2;
                c2.index = fields[h].index;
                c2.text = joined;
                c2.empty = joined.empty();
                r.cells.insert(r.cells.begin(), c2);
            }
        }
        // The joined text is no longer a number, so later steps must compare and show the column
        // as text.
        fields[h].type = "C";
        // Only the field entries go; the members' cells stay in the rows. The remaining fields
        // keep their index, so their cells are still found, but pointers to fields after the head
        // no longer hold.
        fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(h + 1), fields.begin() + static_cast<std::ptrdiff_t>(end));
    }
}
