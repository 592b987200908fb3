/*
 * Treats an entity's extended data as a chain of result buffers in which a top-level 1070 item is
 * a tag and the item or brace group after it is its value. The chain comes from xdata_entget or
 * xdata_get; tag lookups go through walk_tags, which stays in the first application section.
 * Getters copy the value out through the xcur cursor calls. Setters overwrite a text in place or
 * pass new items to xtag_put, which relinks them through xtag_exchange and releases the old value.
 * Edits can change the head, so they take its address, and they stay in the caller's chain:
 * nothing here writes them to the entity.
 */
#include "drawing/xtag.h"

#include "core/mem.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/report.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const char* app_or_default(const char* app) { return app && *app ? app : xtag_default_app; }

// The string must be the brace and nothing else; a longer 1002 string starting with a brace does
// not count.
bool is_brace(const resbuf* rb, char c) {
    return rb && rb->restype == 1002 && rb->resval.rstring && rb->resval.rstring[0] == c &&
           rb->resval.rstring[1] == '\0';
}

// The "}" that closes the group opened at open, or the last item when it is never closed.
resbuf* group_end(resbuf* open) {
    // For { a { b } } the depth runs 1, 1, 2, 2, 1, 0 and the sixth item is returned. The start
    // must be a "{": with any other item the depth is 0 at once and that item itself comes back.
    int depth = 0;
    resbuf* rb = open;
    for (;; rb = rb->rbnext) {
        if (is_brace(rb, '{')) ++depth;
        else if (is_brace(rb, '}')) --depth;
        if (depth == 0 || !rb->rbnext) return rb;
    }
}

// The last item of a tag's value: the item itself, or the group's closing brace.
resbuf* value_end(resbuf* value) { return is_brace(value, '{') ? group_end(value) : value; }

resbuf* new_text(int type, const char* text) {
    resbuf* rb = safe_newrb(type);
    rb->resval.rstring = safe_strdup(text ? text : "");
    return rb;
}

// Gives the whole entity list with the extended data of one application, which the caller has to
// release, or null after reporting both the failure and the host's error number.
resbuf* fetch(const ads_name ename, const char* app) {
    resbuf apps{};
    apps.restype = RTSTR;
    apps.resval.rstring = const_cast<char*>(app_or_default(app));
    resbuf* list = ads_entgetx(ename, &apps);
    if (!list) {
        report_u_error(msg_code::entget_failed, nullptr, 0);
        report_ads_errno();
    }
    return list;
}

// Reads the item after the tag through a cursor call; the warning when asked.
template <class F>
int get_at(resbuf* t, int tag, int warn, F read) {
    // The cursor is a local copy, so reading moves nothing in the list. A missing tag, a tag at
    // the end of the chain and a value of the wrong type all end in the same warning, and the
    // caller's output keeps its old content.
    resbuf* cur = t ? t->rbnext : nullptr;
    if (cur && read(&cur)) return 1;
    if (warn) report_warning(msg_code::xdata_format, nullptr, tag);
    return 0;
}

template <class F>
int get_with(resbuf* list, int tag, int warn, F read) {
    return get_at(xtag_find(list, tag, nullptr), tag, warn, read);
}

// Walks the tag items of the first application section at its top level, each tag's value
// stepped over (a group entered, so that its braces are counted), until on_tag(tag item, item
// in front) says it is done.
template <class OnTag>
void walk_tags(resbuf* list, OnTag on_tag) {
    int depth = 0, apps = 0;
    resbuf* prev = nullptr;
    resbuf* rb = list;
    while (rb) {
        if (rb->restype == 1001) {
            // Tag numbers belong to one application, so the walk must not run on into the next
            // section, where the same number can mean something else.
            if (++apps == 2) return;
        } else if (rb->restype == 1002) {
            if (is_brace(rb, '{')) ++depth;
            else if (is_brace(rb, '}')) --depth;
        } else if (rb->restype == 1070 && depth == 0) {
            // The tag is reported before its value is looked at, so a callback can receive a tag
            // that has no item after it.
            if (on_tag(rb, prev)) return;
            resbuf* value = rb->rbnext;
            if (!value) return;
            if (value->restype == 1002 || value->restype == 1001) {
                // A group is entered so that its braces are counted; the next section ends the walk.
                prev = rb;
                rb = value;
                continue;
            }
            // A plain value is jumped over because a 1070 value looks just like a tag. In 1070 5,
            // 1070 7, 1070 7, 1040 2.5 the tag 5 holds the integer 7 and the tag 7 holds 2.5;
            // without the jump a search for 7 would stop on the value of 5.
            prev = value;
            rb = value->rbnext;
            continue;
        }
        prev = rb;
        rb = rb->rbnext;
    }
}

// The cursor moves on only after a successful read, so a caller can try another type on the same
// item.
int cur_point(resbuf** cur, ads_point out, int type) {
    if (!cur || !*cur || (*cur)->restype != type) return 0;
    ads_point_set((*cur)->resval.rpoint, out);
    *cur = (*cur)->rbnext;
    return 1;
}

int cur_text(resbuf** cur, std::string& out, int type) {
    if (!cur || !*cur || (*cur)->restype != type) return 0;
    out = (*cur)->resval.rstring ? (*cur)->resval.rstring : "";
    // Ordinary strings are cut to the 255 characters an extended-data string may hold; handles are
    // passed through whole.
    if (type == 1000 && out.size() > 255) out.resize(255);
    *cur = (*cur)->rbnext;
    return 1;
}

// Puts the text in an item's string, in its own room when it fits (the room of a string is at
// least its length and the end).
void set_text(resbuf* rb, const char* text) {
    const std::size_t n = std::strlen(text);
    // The room is judged by the present text, not by what was once allocated: "WALL1" can take
    // "DOOR" in place, but going back to five characters then needs a new allocation.
    if (rb->resval.rstring && std::strlen(rb->resval.rstring) >= n) {
        std::memcpy(rb->resval.rstring, text, n + 1);
        return;
    }
    std::free(rb->resval.rstring);
    rb->resval.rstring = safe_strdup(text);
}

// The tag's value when it is one item of the type: the item, else null.
resbuf* single_value(resbuf* list, int tag, int type) {
    resbuf* t = list ? xtag_find(list, tag, nullptr) : nullptr;
    resbuf* v = t ? t->rbnext : nullptr;
    return v && v->restype == type ? v : nullptr;
}

resbuf* new_point(int type, const ads_point p) {
    resbuf* rb = safe_newrb(type);
    ads_point_set(p, rb->resval.rpoint);
    return rb;
}

}  // namespace

// The caller releases whole only, since xdata points into it, just behind the -3 item. An entity
// without extended data still gives 1, with xdata null; on 0 neither output may be relied on.
int xdata_entget(const ads_name ename, const char* app, resbuf** whole, resbuf** xdata) {
    resbuf* list = fetch(ename, app);
    if (!list) return 0;
    *whole = list;
    *xdata = nullptr;
    for (resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == -3) {
            *xdata = rb->rbnext;
            break;
        }
    return 1;
}

// Unlike xdata_entget this hands over the extended data alone, owned by the caller, and gives 0
// when there is none.
int xdata_get(const ads_name ename, const char* app, resbuf** xdata) {
    *xdata = nullptr;
    const rb_ptr list{fetch(ename, app)};
    if (!list) return 0;
    resbuf* rb = list.get();
    while (rb && rb->restype != -3) rb = rb->rbnext;
    if (rb) {
        *xdata = rb->rbnext;
        // The chain is cut here because the rest of the entity list is released on return and
        // would otherwise take the extended data with it.
        rb->rbnext = nullptr;
    }
    return *xdata ? 1 : 0;
}

// Searches all sections, matching case exactly. The 1001 item returned can serve as the list of
// the tag getters, which then see that section as the first one.
resbuf* xdata_find_app(resbuf* chain, const char* app) {
    for (resbuf* rb = chain; rb; rb = rb->rbnext)
        if (rb->restype == 1001 && rb->resval.rstring && std::strcmp(rb->resval.rstring, app) == 0) return rb;
    return nullptr;
}

resbuf* rb_last(resbuf* chain) {
    if (!chain) return nullptr;
    while (chain->rbnext) chain = chain->rbnext;
    return chain;
}

// Adds one entry per application with a copy of its section, 1001 item included, and then an entry
// "*" with a copy of everything. The source chain is left as it was.
void xdata_split_apps(const resbuf* xdata, nlist** list) {
    nlist* section = nullptr;
    resbuf* tail = nullptr;
    for (const resbuf* rb = xdata; rb; rb = rb->rbnext) {
        if (rb->restype == 1001) {
            section = nlist_new(rb->resval.rstring, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
            nlist_insert(list, section, NLIST_STR1_UP);
            tail = nullptr;
        }
        // Items in front of the first 1001 belong to no section, and a -3 item is only a header;
        // both appear in the "*" copy alone.
        if (!section || rb->restype == -3) continue;
        resbuf* copy = rb_dup(rb);
        if (!copy) continue;
        if (tail) tail->rbnext = copy;
        else section->RB = copy;
        tail = copy;
    }
    // Inserted after the sorted entries are in, so that it stands in front of them whatever their
    // names.
    nlist* all = nlist_new("*", nullptr, nullptr, 0, 0, 0.0, nullptr, rb_dup_chain(xdata));
    nlist_insert(list, all, NLIST_FIRST);
}

// A null chain becomes an empty group, "{" directly followed by "}". The items are linked in, not
// copied.
void xdata_wrap_group(resbuf** chain) {
    resbuf* open = new_text(1002, "{");
    resbuf* close = new_text(1002, "}");
    open->rbnext = *chain;
    if (resbuf* last = rb_last(*chain)) last->rbnext = close;
    else open->rbnext = close;
    *chain = open;
}

resbuf* xtag_find(resbuf* list, int tag, resbuf** before) {
    // Narrowed as xtag_exchange narrows a tag when it writes one, so both sides compare as 16-bit
    // values.
    const short wanted = static_cast<short>(tag);
    resbuf* found = nullptr;
    walk_tags(list, [&](resbuf* t, resbuf* prev) {
        if (t->resval.rint != wanted) return false;
        // Set only on a match; null then means that the tag is the head of the chain.
        if (before) *before = prev;
        found = t;
        return true;
    });
    return found;
}

// Finds several tags in one walk. Each slot gets the first tag item with its number or stays null,
// and a number listed twice fills both slots.
void xtag_find_each(resbuf* list, const int* tags, std::size_t count, resbuf** at) {
    std::fill(at, at + count, nullptr);
    std::size_t missing = count;
    // The tags' low six bits, so that most tags of the data not asked for are passed at once.
    uint64_t low_bits = 0;
    // Tag 70 sets bit 6, as tag 6 would, so the mask can only rule a tag out; the comparison in
    // the loop below decides.
    for (std::size_t i = 0; i < count; ++i) low_bits |= uint64_t{1} << (static_cast<short>(tags[i]) & 63);
    walk_tags(list, [&](resbuf* t, resbuf*) {
        if ((low_bits >> (t->resval.rint & 63) & 1) == 0) return false;
        for (std::size_t i = 0; i < count; ++i)
            if (!at[i] && t->resval.rint == static_cast<short>(tags[i])) {
                at[i] = t;
                --missing;
            }
        return missing == 0;
    });
}

// Puts value, a single item or a wrapped group, behind the tag and returns the old value for the
// caller to release. A null value removes the tag. The list takes over value, which must not be
// linked anywhere else.
resbuf* xtag_exchange(resbuf** list, int tag, resbuf* value, const char* app) {
    // A new list needs the -3 and 1001 items in front, so that the tag stands inside an
    // application section.
    if (!*list) {
        *list = safe_newrb(-3);
        (*list)->rbnext = new_text(1001, app_or_default(app));
    }
    resbuf* before = nullptr;
    resbuf* t = xtag_find(*list, tag, &before);
    if (!t) {
        if (!value) return nullptr;
        resbuf* item = safe_newrb(1070);
        item->resval.rint = static_cast<short>(tag);
        item->rbnext = value;
        rb_last(*list)->rbnext = item;
        return nullptr;
    }
    resbuf* old = t->rbnext;
    resbuf* old_end = old ? value_end(old) : nullptr;
    resbuf* after = old_end ? old_end->rbnext : nullptr;
    // The old value is cut off behind its last item; otherwise releasing it would also release the
    // rest of the list.
    if (old_end) old_end->rbnext = nullptr;
    if (value) {
        t->rbnext = value;
        rb_last(value)->rbnext = after;
        return old;
    }
    if (before) before->rbnext = after;
    else *list = after;
    // The tag item is unlinked before its release for the same reason: its link still leads to the
    // old value being returned.
    t->rbnext = nullptr;
    const rb_ptr cut{t};
    return old;
}

void xtag_put(resbuf** list, int tag, resbuf* value, const char* app) {
    const rb_ptr replaced{xtag_exchange(list, tag, value, app)};
}

// Removes tag and value and returns the value without its outer braces, owned by the caller. Null
// comes back for a missing tag or one without a value, with the list unchanged, and also for an
// empty group, whose tag and braces are removed.
resbuf* xtag_take(resbuf** list, int tag) {
    resbuf* before = nullptr;
    resbuf* t = xtag_find(*list, tag, &before);
    if (!t || !t->rbnext) return nullptr;
    resbuf* value = t->rbnext;
    resbuf* result;
    resbuf* after;
    if (!is_brace(value, '{')) {
        after = value->rbnext;
        value->rbnext = nullptr;
        t->rbnext = nullptr;
        result = value;
    } else {
        resbuf* close = group_end(value);
        after = close->rbnext;
        close->rbnext = nullptr;
        const bool closed = close != value && is_brace(close, '}');
        resbuf* inner = value->rbnext;
        // Each brace is released on its own, so its link has to be cleared first or the contents
        // would go with it.
        value->rbnext = nullptr;
        const rb_ptr open_brace{value};
        if (!closed) {
            result = inner;  // an unclosed group gives everything after its brace
        } else if (inner == close) {
            result = nullptr;  // an empty group
            const rb_ptr close_brace{close};
        } else {
            resbuf* last = inner;
            while (last->rbnext != close) last = last->rbnext;
            last->rbnext = nullptr;
            const rb_ptr close_brace{close};
            result = inner;
        }
        t->rbnext = nullptr;
    }
    if (before) before->rbnext = after;
    else *list = after;
    const rb_ptr cut{t};
    return result;
}

int xtag_delete(resbuf** list, int tag) {
    return rb_ptr{xtag_take(list, tag)} ? 1 : 0;
}

// Accepts the handle as a 1005 item or as a plain 1000 string. found is written only on success.
int xtag_entity(const ads_name ename, int tag, ads_name found, const char* app) {
    rb_ptr xd;
    if (!xdata_get(ename, app, slot_of(xd))) return 0;
    resbuf* t = xtag_find(xd.get(), tag, nullptr);
    if (!t || !t->rbnext || (t->rbnext->restype != 1005 && t->rbnext->restype != 1000) || !t->rbnext->resval.rstring)
        return 0;
    ads_name e;
    // The host can resolve a handle to an entity deleted in this session, hence the second test.
    if (ads_handent(t->rbnext->resval.rstring, e) != RTNORM || !ent_exists(e)) return 0;
    ads_name_set(e, found);
    return 1;
}

int xcur_int(resbuf** cur, int* out) {
    if (!cur || !*cur || (*cur)->restype != 1070) return 0;
    *out = (*cur)->resval.rint;
    *cur = (*cur)->rbnext;
    return 1;
}

// Distances (1041) are read like plain reals (1040).
int xcur_real(resbuf** cur, double* out) {
    if (!cur || !*cur || ((*cur)->restype != 1040 && (*cur)->restype != 1041)) return 0;
    *out = (*cur)->resval.rreal;
    *cur = (*cur)->rbnext;
    return 1;
}

int xcur_point(resbuf** cur, ads_point out) { return cur_point(cur, out, 1010); }
int xcur_wpos(resbuf** cur, ads_point out) { return cur_point(cur, out, 1011); }
int xcur_wdir(resbuf** cur, ads_point out) { return cur_point(cur, out, 1013); }
int xcur_string(resbuf** cur, std::string& out) { return cur_text(cur, out, 1000); }
int xcur_handle(resbuf** cur, std::string& out) { return cur_text(cur, out, 1005); }
int xcur_is_open(const resbuf* item) { return is_brace(item, '{') ? 1 : 0; }
int xcur_is_close(const resbuf* item) { return is_brace(item, '}') ? 1 : 0; }

int xtag_get_int(resbuf* list, int tag, int* out, int warn) {
    return get_with(list, tag, warn, [&](resbuf** c) { return xcur_int(c, out); });
}
int xtag_get_real(resbuf* list, int tag, double* out, int warn) {
    return get_with(list, tag, warn, [&](resbuf** c) { return xcur_real(c, out); });
}
int xtag_get_point(resbuf* list, int tag, ads_point out, int warn) {
    return get_with(list, tag, warn, [&](resbuf** c) { return xcur_point(c, out); });
}
int xtag_get_wdir(resbuf* list, int tag, ads_point out, int warn) {
    return get_with(list, tag, warn, [&](resbuf** c) { return xcur_wdir(c, out); });
}
int xtag_get_string(resbuf* list, int tag, std::string& out, int warn) {
    return get_with(list, tag, warn, [&](resbuf** c) { return xcur_string(c, out); });
}
// The _at getters take a tag item already located, such as one from xtag_find_each, and skip the
// search; tag serves only as the number shown in the warning. A null item counts as a missing tag.
int xtag_get_int_at(resbuf* item, int tag, int* out, int warn) {
    return get_at(item, tag, warn, [&](resbuf** c) { return xcur_int(c, out); });
}
int xtag_get_real_at(resbuf* item, int tag, double* out, int warn) {
    return get_at(item, tag, warn, [&](resbuf** c) { return xcur_real(c, out); });
}
int xtag_get_string_at(resbuf* item, int tag, std::string& out, int warn) {
    return get_at(item, tag, warn, [&](resbuf** c) { return xcur_string(c, out); });
}
int xtag_get_handle_at(resbuf* item, int tag, std::string& out, int warn) {
    return get_at(item, tag, warn, [&](resbuf** c) { return xcur_handle(c, out); });
}
int xtag_get_handle(resbuf* list, int tag, std::string& out, int warn) {
    return get_with(list, tag, warn, [&](resbuf** c) { return xcur_handle(c, out); });
}

// The value must fit 16 bits, -32768 to 32767, because a 1070 item holds no more.
void xtag_set_int(resbuf** list, int tag, int value, const char* app) {
    resbuf* rb = safe_newrb(1070);
    rb->resval.rint = static_cast<short>(value);
    xtag_put(list, tag, rb, app);
}
void xtag_set_real(resbuf** list, int tag, double value, const char* app) {
    resbuf* rb = safe_newrb(1040);
    rb->resval.rreal = value;
    xtag_put(list, tag, rb, app);
}
void xtag_set_point(resbuf** list, int tag, const ads_point value, const char* app) {
    xtag_put(list, tag, new_point(1010, value), app);
}
void xtag_set_wdir(resbuf** list, int tag, const ads_point value, const char* app) {
    xtag_put(list, tag, new_point(1013, value), app);
}
// An existing 1000 item is rewritten where it stands, so pointers to it stay valid and app is not
// used; any other value is replaced by a new item.
void xtag_set_string(resbuf** list, int tag, const char* value, const char* app) {
    if (resbuf* v = single_value(*list, tag, 1000)) return set_text(v, value ? value : "");
    xtag_put(list, tag, new_text(1000, value), app);
}
void xtag_set_handle(resbuf** list, int tag, const char* value, const char* app) {
    if (resbuf* v = single_value(*list, tag, 1005)) return set_text(v, value ? value : "");
    xtag_put(list, tag, new_text(1005, value), app);
}

void xtag_set_text_group(resbuf** list, int tag, int type, const std::vector<std::string>& texts, const char* app) {
    resbuf* t = *list ? xtag_find(*list, tag, nullptr) : nullptr;
    resbuf* open = t ? t->rbnext : nullptr;
    resbuf* close = is_brace(open, '{') ? group_end(open) : nullptr;
    // The group is reused only when it is closed and each item in it is a string of the wanted
    // type. A nested group fails the test through its 1002 braces, and everything is then built
    // anew.
    bool reuse = close && close != open && is_brace(close, '}');
    for (resbuf* rb = open; reuse && rb->rbnext != close; rb = rb->rbnext)
        reuse = rb->rbnext->restype == type && rb->rbnext->resval.rstring;
    if (!reuse) {
        resbuf* items = nullptr;
        resbuf** tail = &items;
        for (const std::string& text : texts) {
            *tail = new_text(type, text.c_str());
            tail = &(*tail)->rbnext;
        }
        xdata_wrap_group(&items);
        xtag_put(list, tag, items, app);
        return;
    }
    // The items there take the texts in order; more texts get new items, fewer drop the rest.
    resbuf* prev = open;
    // With A, B, C in the group and the texts X, Y, A and B are rewritten and prev ends on B,
    // leaving C as the rest. With four texts the last one is linked in before the closing brace.
    for (const std::string& text : texts) {
        if (prev->rbnext == close) {
            resbuf* item = new_text(type, text.c_str());
            item->rbnext = close;
            prev->rbnext = item;
        } else {
            set_text(prev->rbnext, text.c_str());
        }
        prev = prev->rbnext;
    }
    if (prev->rbnext == close) return;
    rb_ptr rest{prev->rbnext};
    resbuf* last = rest.get();
    while (last->rbnext != close) last = last->rbnext;
    // The surplus items are parted from the closing brace before rest releases them, since that
    // brace stays in the list.
    last->rbnext = nullptr;
    prev->rbnext = close;
}
