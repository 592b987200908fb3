#include "drawing/tbl.h"

#include "core/mem.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "drawing/ent.h"
#include "drawing/ent_read.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <utility>

namespace {

// Selects how fill copies a value. int16 is the kind for integers: the buffer holds a short, but
// the record field is a full int.
enum class tk : std::uint8_t { text, point, real, int16, ename, dashes };

// One row of a field map. Only text rows use size, as the capacity of the destination array; the
// others leave it 0. The offset has 16 bits, so a mapped field must start within the first 65535
// bytes of its record.
struct tbl_field {
    short code;
    tk kind;
    std::uint16_t off;
    std::uint16_t size;
};

#define OFF(T, m) static_cast<std::uint16_t>(offsetof(T, m))
#define T_TXT(T, c, m) {c, tk::text, OFF(T, m), sizeof(T::m)}
#define T_PT(T, c, m) {c, tk::point, OFF(T, m), 0}
#define T_DBL(T, c, m) {c, tk::real, OFF(T, m), 0}
#define T_INT(T, c, m) {c, tk::int16, OFF(T, m), 0}
#define T_NAME(T, c, m) {c, tk::ename, OFF(T, m), 0}
// Row for element i of an array member. Code 42 with index 2, for instance, points two doubles
// past the start of r40.
#define T_RARR(T, c, m, i) {c, tk::real, static_cast<std::uint16_t>(offsetof(T, m) + (i) * sizeof(double)), 0}
#define T_IARR(T, c, m, i) {c, tk::int16, static_cast<std::uint16_t>(offsetof(T, m) + (i) * sizeof(int)), 0}

const tbl_field appid_f[] = {T_TXT(tbl_appid, 2, name), T_INT(tbl_appid, 70, flags)};
const tbl_field block_f[] = {T_NAME(tbl_block, -2, first), T_TXT(tbl_block, 1, xref), T_TXT(tbl_block, 2, name),
                             T_PT(tbl_block, 10, base), T_INT(tbl_block, 70, flags)};
// The frozen, off and locked members have no row here because tbl_read_layer derives them from
// color and flags after the fill.
const tbl_field layer_f[] = {T_TXT(tbl_layer, 2, name), T_TXT(tbl_layer, 6, ltype), T_INT(tbl_layer, 62, color),
                             T_INT(tbl_layer, 70, flags)};
// Code 49 can occur many times in one entry, so it has a kind of its own that collects the values
// in a list instead of overwriting one field.
const tbl_field ltype_f[] = {T_TXT(tbl_ltype, 2, name),    T_TXT(tbl_ltype, 3, description),
                             T_DBL(tbl_ltype, 40, length), {49, tk::dashes, OFF(tbl_ltype, dashes), 0},
                             T_INT(tbl_ltype, 70, flags),  T_INT(tbl_ltype, 72, alignment),
                             T_INT(tbl_ltype, 73, dash_count)};
const tbl_field style_f[] = {T_TXT(tbl_style, 2, name),   T_TXT(tbl_style, 3, font),      T_TXT(tbl_style, 4, bigfont),
                             T_DBL(tbl_style, 40, height), T_DBL(tbl_style, 41, width),   T_DBL(tbl_style, 42, last_height),
                             T_DBL(tbl_style, 50, oblique), T_INT(tbl_style, 70, flags),  T_INT(tbl_style, 71, gen_flags)};
const tbl_field ucs_f[] = {T_TXT(tbl_ucs, 2, name), T_PT(tbl_ucs, 10, origin), T_PT(tbl_ucs, 11, xaxis),
                           T_PT(tbl_ucs, 12, yaxis), T_INT(tbl_ucs, 70, flags)};
const tbl_field view_f[] = {T_TXT(tbl_view, 2, name),  T_PT(tbl_view, 10, center),  T_PT(tbl_view, 11, direction),
                            T_PT(tbl_view, 12, target), T_DBL(tbl_view, 40, height), T_DBL(tbl_view, 41, width),
                            T_DBL(tbl_view, 42, lens), T_DBL(tbl_view, 43, front),   T_DBL(tbl_view, 44, back),
                            T_DBL(tbl_view, 50, twist), T_INT(tbl_view, 70, flags),  T_INT(tbl_view, 71, view_mode)};
const tbl_field vport_f[] = {
    T_TXT(tbl_vport, 2, name),          T_PT(tbl_vport, 10, lower_left),   T_PT(tbl_vport, 11, upper_right),
    T_PT(tbl_vport, 12, center),        T_PT(tbl_vport, 13, snap_base),    T_PT(tbl_vport, 14, snap_spacing),
    T_PT(tbl_vport, 15, grid_spacing),  T_PT(tbl_vport, 16, direction),    T_PT(tbl_vport, 17, target),
    T_DBL(tbl_vport, 40, height),       T_DBL(tbl_vport, 41, aspect),      T_DBL(tbl_vport, 42, lens),
    T_DBL(tbl_vport, 43, front),        T_DBL(tbl_vport, 44, back),        T_DBL(tbl_vport, 50, snap_rotation),
    T_DBL(tbl_vport, 51, twist),        T_INT(tbl_vport, 68, status),      T_INT(tbl_vport, 69, id),
    T_INT(tbl_vport, 70, flags),        T_INT(tbl_vport, 71, view_mode),   T_INT(tbl_vport, 72, zoom),
    T_INT(tbl_vport, 73, fast_zoom),    T_INT(tbl_vport, 74, ucs_icon),    T_INT(tbl_vport, 75, snap),
    T_INT(tbl_vport, 76, grid),         T_INT(tbl_vport, 77, snap_style),  T_INT(tbl_vport, 78, snap_isopair)};
// Code 5 is an ordinary text field in this table, which is why its reader passes another code for
// the handle.
const tbl_field dimstyle_f[] = {
    T_TXT(tbl_dimstyle, 2, name), T_TXT(tbl_dimstyle, 3, post), T_TXT(tbl_dimstyle, 4, apost),
    T_TXT(tbl_dimstyle, 5, blk), T_TXT(tbl_dimstyle, 6, blk1), T_TXT(tbl_dimstyle, 7, blk2),
    T_RARR(tbl_dimstyle, 40, r40, 0), T_RARR(tbl_dimstyle, 41, r40, 1), T_RARR(tbl_dimstyle, 42, r40, 2),
    T_RARR(tbl_dimstyle, 43, r40, 3), T_RARR(tbl_dimstyle, 44, r40, 4), T_RARR(tbl_dimstyle, 45, r40, 5),
    T_RARR(tbl_dimstyle, 46, r40, 6), T_RARR(tbl_dimstyle, 47, r40, 7), T_RARR(tbl_dimstyle, 48, r40, 8),
    T_RARR(tbl_dimstyle, 140, r140, 0), T_RARR(tbl_dimstyle, 141, r140, 1), T_RARR(tbl_dimstyle, 142, r140, 2),
    T_RARR(tbl_dimstyle, 143, r140, 3), T_RARR(tbl_dimstyle, 144, r140, 4), T_RARR(tbl_dimstyle, 145, r140, 5),
    T_RARR(tbl_dimstyle, 146, r140, 6), T_RARR(tbl_dimstyle, 147, r140, 7), T_INT(tbl_dimstyle, 70, flags),
    T_IARR(tbl_dimstyle, 71, s71, 0), T_IARR(tbl_dimstyle, 72, s71, 1), T_IARR(tbl_dimstyle, 73, s71, 2),
    T_IARR(tbl_dimstyle, 74, s71, 3), T_IARR(tbl_dimstyle, 75, s71, 4), T_IARR(tbl_dimstyle, 76, s71, 5),
    T_IARR(tbl_dimstyle, 77, s71, 6), T_IARR(tbl_dimstyle, 78, s71, 7),
    T_IARR(tbl_dimstyle, 170, s170, 0), T_IARR(tbl_dimstyle, 171, s170, 1), T_IARR(tbl_dimstyle, 172, s170, 2),
    T_IARR(tbl_dimstyle, 173, s170, 3), T_IARR(tbl_dimstyle, 174, s170, 4), T_IARR(tbl_dimstyle, 175, s170, 5),
    T_IARR(tbl_dimstyle, 176, s170, 6), T_IARR(tbl_dimstyle, 177, s170, 7), T_IARR(tbl_dimstyle, 178, s170, 8),
    T_IARR(tbl_dimstyle, 270, u270, 0), T_IARR(tbl_dimstyle, 271, u270, 1), T_IARR(tbl_dimstyle, 272, u270, 2),
    T_IARR(tbl_dimstyle, 273, u270, 3), T_IARR(tbl_dimstyle, 274, u270, 4), T_IARR(tbl_dimstyle, 275, u270, 5),
    T_IARR(tbl_dimstyle, 280, s280, 0), T_IARR(tbl_dimstyle, 281, s280, 1), T_IARR(tbl_dimstyle, 282, s280, 2),
    T_IARR(tbl_dimstyle, 283, s280, 3), T_IARR(tbl_dimstyle, 284, s280, 4), T_IARR(tbl_dimstyle, 285, s280, 5),
    T_IARR(tbl_dimstyle, 286, s280, 6), T_IARR(tbl_dimstyle, 287, s280, 7), T_IARR(tbl_dimstyle, 288, s280, 8),
    T_NAME(tbl_dimstyle, 340, txsty)};

// Where the four common fields of a record are.
struct tail_offsets {
    std::size_t ename, type, handle, xdata;
};
// The common fields lie at a different offset in each record type. Passing the offsets along lets
// init_tail and fill work on a void pointer without being templates.
#define TAIL(T) tail_offsets{offsetof(T, ename), offsetof(T, type), offsetof(T, handle), offsetof(T, xdata)}

// Nothing checks that P fits the member at that offset. The kind in a field map must agree with
// the member's type: a T_DBL row naming an int would write a double over it and its neighbour.
template <class P>
P* at(void* rec, std::size_t off) {
    return reinterpret_cast<P*>(static_cast<char*>(rec) + off);
}

// Gives the common fields their values for an entry that lacks them. The xdata pointer is
// overwritten, not freed, so a caller reusing a record must first release or take over the list
// from the earlier read.
void init_tail(void* rec, const tail_offsets& t) {
    ads_name_clear(at<int64_t>(rec, t.ename));
    ent_copy_text(at<char>(rec, t.type), sizeof(tbl_name_text), "");
    ent_copy_text(at<char>(rec, t.handle), sizeof(tbl_handle_text), "0");
    *at<resbuf*>(rec, t.xdata) = nullptr;
}

// Fills a record from an entry's entity data; the extended data after -3 is handed over.
void fill(void* rec, std::span<const tbl_field> fields, const tail_offsets& t, int handle_code, resbuf* list,
          int dashes) {
    // Address of the link that receives the next dash, so that appending keeps the entry's order
    // without walking the list each time.
    resbuf** dash_tail = nullptr;
    for (resbuf* rb = list; rb; rb = rb->rbnext) {
        if (rb->restype == -3) {
            *at<resbuf*>(rec, t.xdata) = rb->rbnext;
            // Cutting the list here splits the ownership: read_entry frees everything up to the -3
            // buffer, while the buffers after it live on in the record and become the caller's to
            // free. Without the cut the record would point into freed memory.
            rb->rbnext = nullptr;
            break;
        }
        if (rb->restype == -1) ads_name_set(rb->resval.rlname, at<int64_t>(rec, t.ename));
        else if (rb->restype == 0) ent_copy_text(at<char>(rec, t.type), sizeof(tbl_name_text), rb->resval.rstring);
        else if (rb->restype == handle_code)
            ent_copy_text(at<char>(rec, t.handle), sizeof(tbl_handle_text), rb->resval.rstring);
        // The search also runs for a buffer already used as a common field, since the two sets of
        // codes are independent.
        for (const auto& f : fields) {
            if (f.code != rb->restype) continue;
            switch (f.kind) {
            case tk::text: ent_copy_text(at<char>(rec, f.off), f.size, rb->resval.rstring); break;
            case tk::point: ads_point_set(rb->resval.rpoint, at<ads_real>(rec, f.off)); break;
            case tk::real: *at<double>(rec, f.off) = rb->resval.rreal; break;
            case tk::int16: *at<int>(rec, f.off) = rb->resval.rint; break;
            case tk::ename: ads_name_set(rb->resval.rlname, at<int64_t>(rec, f.off)); break;
            case tk::dashes: {
                // When dashes were not asked for the values are dropped and the record's list
                // stays null, though dash_count is still filled from code 73.
                if (!dashes) break;
                // The value goes into a new buffer because the source list is freed when
                // read_entry returns. Three 49 groups of 0.5, -0.25 and 0.0 become a list of three
                // reals in that order.
                resbuf* item = safe_newrb(RTREAL);
                item->resval.rreal = rb->resval.rreal;
                // The first dash looks for the end of the record's list. After the init function
                // that list is empty, so the item becomes its head.
                if (!dash_tail) {
                    dash_tail = at<resbuf*>(rec, f.off);
                    while (*dash_tail) dash_tail = &(*dash_tail)->rbnext;
                }
                *dash_tail = item;
                dash_tail = &item->rbnext;
                break;
            }
            }
            // A code has at most one row in a map, so the search ends at the first match. A second
            // row with the same code would never be filled.
            break;
        }
    }
}

// Steps 1 and 2 of every reader: the entry's entity data with the application's extended data.
resbuf* entry_list(const char* table, const char* name, int first, const char* app) {
    rb_ptr entry(name ? ads_tblsearch(table, name, first) : ads_tblnext(table, first));
    if (!entry) return nullptr;
    resbuf* list = entry.get();
    // On failure the entry still belongs to the rb_ptr, which frees it on return. On success
    // tbl_entry_with_xdata has already freed it, so the rb_ptr must let go before it is destroyed,
    // or the list would be freed twice.
    if (!tbl_entry_with_xdata(&list, table, app)) return nullptr;
    entry.release();  // replaced by list
    return list;
}

// Common body of the readers. The init function, field map and tail offsets must all describe the
// same T, since fill sees only bytes. When no entry is found r is left untouched, because init
// runs after that test.
template <class T>
int read_entry(const char* table, const char* name, T& r, int first, const char* app, void (*init)(T&),
               std::span<const tbl_field> fields, const tail_offsets& t, int handle_code, int dashes = 0) {
    rb_ptr list(entry_list(table, name, first, app));
    if (!list) return 0;
    // Defaults come before the fill, so a code missing from this entry reads as its default and
    // not as the value of the entry read before into the same record.
    init(r);
    fill(&r, fields, t, handle_code, list.get(), dashes);
    return 1;
}

// Writes as many values as the list holds and knows nothing of the array's length, so a list must
// not be longer than its array: nine values for r40, eight for r140.
void set_doubles(double* out, std::initializer_list<double> values) {
    for (double v : values) *out++ = v;
}

}  // namespace

void tbl_init_appid(tbl_appid& r) {
    // Clearing by bytes needs a record of plain data, so a member with a constructor, such as a
    // std::string, must not be added. It also has to come first, as it would wipe any default set
    // earlier.
    std::memset(&r, 0, sizeof r);
    init_tail(&r, TAIL(tbl_appid));
}

void tbl_init_block(tbl_block& r) {
    std::memset(&r, 0, sizeof r);
    init_tail(&r, TAIL(tbl_block));
}

void tbl_init_layer(tbl_layer& r) {
    std::memset(&r, 0, sizeof r);
    ent_set_text(r.name, "0");
    ent_set_text(r.ltype, "CONTINUOUS");
    r.color = 7;
    init_tail(&r, TAIL(tbl_layer));
}

void tbl_init_ltype(tbl_ltype& r) {
    std::memset(&r, 0, sizeof r);
    ent_set_text(r.name, "CONTINUOUS");
    // The alignment is an int holding a character code, so this default reads as 65.
    r.alignment = 'A';
    init_tail(&r, TAIL(tbl_ltype));
}

void tbl_init_style(tbl_style& r) {
    std::memset(&r, 0, sizeof r);
    ent_set_text(r.name, "STANDARD");
    ent_set_text(r.font, "txt");
    r.width = 1.0;
    r.last_height = 0.4;
    init_tail(&r, TAIL(tbl_style));
}

void tbl_init_ucs(tbl_ucs& r) {
    std::memset(&r, 0, sizeof r);
    // The default axes are those of the world system, and the origin stays at zero.
    r.xaxis[X] = 1.0;
    r.yaxis[Y] = 1.0;
    init_tail(&r, TAIL(tbl_ucs));
}

void tbl_init_view(tbl_view& r) {
    std::memset(&r, 0, sizeof r);
    // An entry without code 11 is viewed along the Z axis. The zeroed vector would give no
    // direction at all.
    r.direction[Z] = 1.0;
    r.lens = 50.0;
    init_tail(&r, TAIL(tbl_view));
}

void tbl_init_vport(tbl_vport& r) {
    std::memset(&r, 0, sizeof r);
    r.direction[Z] = 1.0;
    r.lens = 50.0;
    init_tail(&r, TAIL(tbl_vport));
}

void tbl_init_dimstyle(tbl_dimstyle& r) {
    std::memset(&r, 0, sizeof r);
    ent_set_text(r.name, "STANDARD");
    // Index i of r40 stands for code 40 + i and index i of r140 for code 140 + i: 0.38 is the
    // default of code 43 and 25.4 that of code 143.
    set_doubles(r.r40, {1.0, 0.18, 0.0625, 0.38, 0.18, 0, 0, 0, 0});
    set_doubles(r.r140, {0.18, 0.09, 0, 25.4, 1.0, 0, 1.0, 0.09});
    // The integer arrays count from their first code too, so index 2 of s71 is code 73 and index 1
    // of s170 is code 171.
    r.s71[2] = 1;  // DIMTIH
    r.s71[3] = 1;  // DIMTOH
    r.s170[1] = 2; // DIMALTD
    init_tail(&r, TAIL(tbl_dimstyle));
}

int tbl_read_appid(const char* name, tbl_appid& r, int first, const char* app) {
    return read_entry("APPID", name, r, first, app, tbl_init_appid, appid_f, TAIL(tbl_appid), 5);
}
int tbl_read_block(const char* name, tbl_block& r, int first, const char* app) {
    return read_entry("BLOCK", name, r, first, app, tbl_init_block, block_f, TAIL(tbl_block), 5);
}
int tbl_read_dimstyle(const char* name, tbl_dimstyle& r, int first, const char* app) {
    // The handle is taken from code 105. With 5, as in the other tables, the text meant for blk
    // would land in handle as well.
    return read_entry("DIMSTYLE", name, r, first, app, tbl_init_dimstyle, dimstyle_f, TAIL(tbl_dimstyle), 105);
}
int tbl_read_layer(const char* name, tbl_layer& r, int first, const char* app) {
    if (!read_entry("LAYER", name, r, first, app, tbl_init_layer, layer_f, TAIL(tbl_layer), 5)) return 0;
    // The sign has to be read before it is removed. A colour of -3 gives off 1 and color 3, a
    // colour of 3 gives off 0.
    r.off = r.color < 0 ? 1 : 0;
    if (r.color < 0) r.color = -r.color;
    // The two bits are independent: flags of 5 make a layer both frozen and locked, flags of 4
    // only locked.
    r.frozen = (r.flags & 1) ? 1 : 0;
    r.locked = (r.flags & 4) ? 1 : 0;
    return 1;
}
int tbl_read_ltype(const char* name, tbl_ltype& r, int first, int dashes, const char* app) {
    // With dashes non-zero the record leaves here holding a list of its own, which the caller has
    // to free along with xdata.
    return read_entry("LTYPE", name, r, first, app, tbl_init_ltype, ltype_f, TAIL(tbl_ltype), 5, dashes);
}
int tbl_read_style(const char* name, tbl_style& r, int first, const char* app) {
    return read_entry("STYLE", name, r, first, app, tbl_init_style, style_f, TAIL(tbl_style), 5);
}
int tbl_read_ucs(const char* name, tbl_ucs& r, int first, const char* app) {
    return read_entry("UCS", name, r, first, app, tbl_init_ucs, ucs_f, TAIL(tbl_ucs), 5);
}
int tbl_read_view(const char* name, tbl_view& r, int first, const char* app) {
    return read_entry("VIEW", name, r, first, app, tbl_init_view, view_f, TAIL(tbl_view), 5);
}
int tbl_read_vport(const char* name, tbl_vport& r, int first, const char* app) {
    return read_entry("VPORT", name, r, first, app, tbl_init_vport, vport_f, TAIL(tbl_vport), 5);
}

int tbl_exists(const char* table, const char* name) {
    // The temporary rb_ptr frees the found entry at once. The 0 keeps the search from moving the
    // position of a table walk in progress.
    return rb_ptr(ads_tblsearch(table, name, 0)) ? 1 : 0;
}

// Walks the whole table from its start, so calling it inside another walk of the same table loses
// that walk's position.
int tbl_match_names(const char* table, const char* pattern, nlist** list) {
    std::string pat = pattern ? pattern : "";
    if (pat.size() > 255) pat.resize(255);
    upcase(pat);
    nlist_ptr found;
    for (rb_ptr entry(ads_tblnext(table, 1)); entry; entry.reset(ads_tblnext(table, 0))) {
        resbuf* name = ent_assoc(entry.get(), 2);
        // An entry without a name ends the search as a failure: names collected so far are freed
        // with found and the caller gets a null list and 0.
        if (!name) {
            if (list) *list = nullptr;
            return 0;
        }
        if (ads_wcmatch(name->resval.rstring, pat.c_str()) == RTNORM) {
            // Without a list one match settles the answer, and the rb_ptr frees the current entry
            // on the way out.
            if (!list) return 1;
            nlist_add(slot_of(found), name->resval.rstring, NLIST_STR1_UP);
        }
    }
    // This must be taken before the release, which empties found. The released list then belongs
    // to the caller.
    const int any = found ? 1 : 0;
    if (list) *list = found.release();
    return any;
}

// Returns the entry's entity data list for the given app, not just the part after -3. The caller
// owns it; null means no such entry or no data.
resbuf* tbl_entry_xdata(const char* table, const char* name, const char* app) {
    ads_name ename;
    if (ads_tblobjname(table, name, ename) != RTNORM) return nullptr;
    resbuf* list = nullptr;
    return ent_get_list(ename, app, &list) ? list : nullptr;
}

// Replaces a table entry by its entity data, going from the name under code 2 to the entity name
// and from there to the list. On failure *entry is unchanged and still the caller's; on success
// the old list is gone and pointers into it are invalid.
int tbl_entry_with_xdata(resbuf** entry, const char* table, const char* app) {
    resbuf* name = ent_assoc(*entry, 2);
    if (!name) {
        report_u_error(msg_code::dbase_access, nullptr, 2);
        return 0;
    }
    ads_name ename;
    resbuf* list = nullptr;
    if (ads_tblobjname(table, name->resval.rstring, ename) != RTNORM || !ent_get_list(ename, app, &list)) {
        ads_printf("\nCould not get table entry [\"%s\",\"%s\"].", table, name->resval.rstring);
        return 0;
    }
    // The exchange hands the new list to the caller and the old one to replaced, which frees it on
    // return. It has to follow the last use of name, which points into the old list.
    const rb_ptr replaced{std::exchange(*entry, list)};
    return 1;
}

namespace {

// The member pointer chooses which derived flag is tested, so both layer lists share one walk. The
// list starts as null: earlier contents are neither kept nor freed.
void layers_where(nlist** list, int tbl_layer::*flag) {
    *list = nullptr;
    tbl_layer r;
    for (int first = 1; tbl_read_layer(nullptr, r, first, nullptr); first = 0)
        if (r.*flag) nlist_add(list, r.name, NLIST_FIRST);
}

}  // namespace

void tbl_locked_layers(nlist** list) { layers_where(list, &tbl_layer::locked); }
void tbl_frozen_layers(nlist** list) { layers_where(list, &tbl_layer::frozen); }

// From the entry's flags alone: picks ask this for every entity they take.
int layer_is_locked(const char* layer) {
    if (!layer) return 0;
    const rb_ptr entry{ads_tblsearch("LAYER", layer, 0)};
    const resbuf* flags = entry ? ent_assoc(entry.get(), 70) : nullptr;
    return flags && (flags->resval.rint & 4) ? 1 : 0;
}

int layer_is_frozen(const char* layer) {
    tbl_layer r;
    // The record needs no initial values, as frozen is looked at only after a successful read.
    return tbl_read_layer(layer, r, 0, nullptr) && r.frozen ? 1 : 0;
}

int blk_xref_path(const char* block, char* out, std::size_t size) {
    // Emptied first, so a caller finds an empty string in out whenever the answer is 0.
    if (out && size) out[0] = '\0';
    const rb_ptr entry{ads_tblsearch("BLOCK", block, 0)};
    if (!entry) return 0;
    resbuf* path = ent_assoc(entry.get(), 1);
    // A missing or empty path counts as no external reference. out may be null when only the yes
    // or no matters.
    int ok = path && path->resval.rstring && path->resval.rstring[0] ? 1 : 0;
    if (ok && out) ent_copy_text(out, size, path->resval.rstring);
    return ok;
}

// An unknown block returns 0 and leaves the outputs as they were. Each output pointer may be null.
int blk_flags(const char* block, int* xref, int* dependent, int* anonymous) {
    const rb_ptr entry{ads_tblsearch("BLOCK", block, 0)};
    if (!entry) return 0;
    resbuf* f = ent_assoc(entry.get(), 70);
    int flags = f ? f->resval.rint : 0;
    // The outputs hold the masked bit, not 1. Flags of 20 give xref 4, dependent 16 and anonymous
    // 0, so test them for non-zero.
    if (xref) *xref = flags & BLK_XREF;
    if (dependent) *dependent = flags & BLK_XREF_DEPENDENT;
    if (anonymous) *anonymous = flags & BLK_ANONYMOUS;
    return 1;
}
