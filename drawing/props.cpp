/*
 * Carries component lists between nlist nodes and two stored forms, comma-separated PROPS lines
 * and a brace group of extended-data items. Writer and reader of each form share one fixed field
 * order, so a change to one side needs the same change on the other. Merging finds a component by
 * its id, while adding tells components apart by name. Only the extended data carries the marks; a
 * PROPS line leaves them out.
 */
#include "drawing/props.h"

#include "core/dfl.h"
#include "core/mem.h"
#include "core/settings.h"
#include "drawing/xtag.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

using planx::settings;

namespace {

resbuf* text_item(int type, const char* text) {
    resbuf* rb = safe_newrb(type);
    rb->resval.rstring = safe_strdup(text ? text : "");
    return rb;
}

// A 1070 item holds a 16-bit integer, so the value is narrowed to short here.
resbuf* int_item(int value) {
    resbuf* rb = safe_newrb(1070);
    rb->resval.rint = static_cast<short>(value);
    return rb;
}

// The tail is the address of the last link, not of the last item, so an empty chain needs no
// special case.
void append(resbuf**& tail, resbuf* rb) {
    *tail = rb;
    tail = &rb->rbnext;
}

const char* text_or_empty(const char* s) { return s ? s : ""; }

// Drops the fraction toward zero: 12.9 gives 12 and -12.9 gives -12.
int whole(double id) { return static_cast<int>(std::trunc(id)); }

// Text without a leading number gives 0, and only the low 16 bits are kept, so "40000" becomes
// -25536.
int short_int(const char* text) { return static_cast<int16_t>(std::atoi(text_or_empty(text))); }

}  // namespace

nlist* props_node_new(const char* name, int mode, const char* group, const char* layer, int color,
                      const char* ltype, const char* material, double id, const ads_real* marks) {
    nlist* n = nlist_new(text_or_empty(name), text_or_empty(group), text_or_empty(layer), static_cast<int16_t>(mode),
                         static_cast<int16_t>(color), id, marks, nullptr);
    // nlist_new takes only the first three texts, so linetype and material are set on the finished
    // node.
    nlist_set_str(&n->STR4, text_or_empty(ltype));
    nlist_set_str(&n->STR5, text_or_empty(material));
    return n;
}

void props_write(std::ostream& out, const nlist* list) {
    for (const nlist* n = list; n; n = n->NEXT) {
        auto esc = [](const char* s) { return escape_sep(text_or_empty(s), ','); };
        // The id goes last and as a whole number, because props_merge looks for it in field 7.
        std::string value = esc(n->STR1) + "," + std::to_string(n->INT1) + "," + esc(n->STR2) + "," + esc(n->STR3) +
                            "," + std::to_string(n->INT2) + "," + esc(n->STR4) + "," + esc(n->STR5) + "," +
                            std::to_string(whole(n->REAL));
        out << dfl_item("PROPS", value);
    }
}

void props_merge(char** fields, nlist* list) {
    double id = 0.0;
    // Without a readable id there is nothing to match, so the whole line is ignored.
    if (!dfl_real_parse(text_or_empty(fields[7]), id)) return;
    nlist* n = list;
    while (n && n->REAL != id) n = n->NEXT;
    if (!n) return;
    // A null field leaves the component's present value alone; an empty text is not null and
    // overwrites it.
    if (fields[0]) nlist_set_str(&n->STR1, fields[0]);
    if (fields[1]) n->INT1 = short_int(fields[1]);
    if (fields[2]) nlist_set_str(&n->STR2, fields[2]);
    if (fields[3]) nlist_set_str(&n->STR3, fields[3]);
    if (fields[4]) n->INT2 = short_int(fields[4]);
    if (fields[5]) nlist_set_str(&n->STR4, fields[5]);
    if (fields[6]) nlist_set_str(&n->STR5, fields[6]);
}

void props_to_xdata(resbuf** chain, int tag, const nlist* list) {
    // Walk to the empty link at the end, so that items already in the caller's chain stay in
    // front.
    resbuf** tail = chain;
    while (*tail) tail = &(*tail)->rbnext;
    if (tag != -1) append(tail, int_item(tag));
    append(tail, text_item(1002, "{"));
    // Each component is nine items in a row with no braces of its own; props_from_xdata relies on
    // this exact order and count.
    for (const nlist* n = list; n; n = n->NEXT) {
        append(tail, text_item(1000, n->STR1));
        append(tail, int_item(n->INT1));
        append(tail, text_item(1000, n->STR2));
        append(tail, text_item(1000, n->STR3));
        append(tail, int_item(n->INT2));
        append(tail, text_item(1000, n->STR4));
        append(tail, text_item(1000, n->STR5));
        resbuf* marks = safe_newrb(1010);
        for (int i = 0; i < 3; ++i) marks->resval.rpoint[i] = n->POINT[i];
        append(tail, marks);
        append(tail, int_item(whole(n->REAL)));
    }
    append(tail, text_item(1002, "}"));
}

void props_from_xdata(resbuf* xdata, int tag, nlist** list, int merge) {
    resbuf* at = xtag_find(xdata, tag, nullptr);
    // The tag must be followed by the opening brace and at least one more item; reading starts
    // after the brace.
    if (!at || !at->rbnext || !at->rbnext->rbnext) return;
    resbuf* cur = at->rbnext->rbnext;
    for (;;) {
        std::string name, group, layer, ltype, material;
        int mode = 0, color = 0, id = 0;
        ads_point marks = {0, 0, 0};
        // The reads run left to right and stop at the first that fails. That ends the loop, so a
        // component cut short is dropped whole and those before it stay.
        if (!xcur_string(&cur, name) || !xcur_int(&cur, &mode) || !xcur_string(&cur, group) ||
            !xcur_string(&cur, layer) || !xcur_int(&cur, &color) || !xcur_string(&cur, ltype) ||
            !xcur_string(&cur, material) || !xcur_point(&cur, marks) || !xcur_int(&cur, &id))
            break;
        if (merge) {
            nlist* own = *list;
            while (own && !(std::fabs(own->REAL - id) <= settings().fuzzreal_tol)) own = own->NEXT;
            if (!own) continue;
            // The name is copied because the new node is built from it and the old node is then
            // deleted. The stored name is not used when merging.
            std::string own_name = text_or_empty(own->STR1);
            nlist* n = props_node_new(own_name.c_str(), mode, group.c_str(), layer.c_str(), color, ltype.c_str(),
                                      material.c_str(), id, marks);
            // The component is replaced, not edited: the old node leaves first, then the new one
            // is inserted by name.
            nlist_delete_node(list, own, nullptr, nullptr, 0);
            nlist_insert(list, n, NLIST_STR1_UP);
        } else {
            // The cursor is already past this component's nine items, so skipping a known name
            // goes on with the next one.
            if (nlist_find_str(*list, name.c_str(), 1)) continue;
            nlist_insert(list, props_node_new(name.c_str(), mode, group.c_str(), layer.c_str(), color, ltype.c_str(),
                                              material.c_str(), id, marks),
                         NLIST_STR1_UP);
        }
    }
}
