// TBLINQ: the dialog "tblinq" over the nine symbol tables: an entry's fields with the meaning of
// its flags, its extended data and raw list, and the inspector over a block's entities.
#include "core/context.h"
#include "core/dlg.h"
#include "core/owned.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/work_record.h"
#include "drafting/entinfo.h"
#include "drafting/tblinq.h"
#include "drafting/ut_common.h"
#include "drawing/style_guard.h"
#include "drawing/tbl.h"

#include <cstring>
#include <string>

namespace {

// Lets the user pick a symbol table and one of its entries, and shows the entry's fields as lines
// of text. cmd_tblinq keeps one record on its stack and hangs it as the current work record; the
// dialog callbacks reach it through rec(), so they depend on that scope being open. The names are
// loaded once, before the dialog opens. A selected entry goes through table_entry_page to
// build_page, which leaves the entry's extended data and, for a block, its first entity in the
// record. The button callbacks for those two then work on what the last page left there.
struct tblinq_record : work_record {
    int dcl_id = 0;
    ads_hdlg dialog = nullptr;
    nlist_ptr tables;
    rb_ptr entry_xdata;
    ads_name block_first = {0, 0};
};

tblinq_record& rec() { return work_current<tblinq_record>(); }

// The loop stops where the shorter string ends, so the last comparison is true only when both end
// together: "LEFT" matches "Left" but not "LEFT1". The casts are needed because toupper is
// undefined for negative values other than EOF, which a plain char can hold.
bool name_equal_ci(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

// Gathers lines in the order they are added, so the order of calls in build_page is the order on
// screen. The second argument of the short methods is the group code printed beside the value.
struct page {
    nlist_ptr lines;
    void add(const std::string& l) { page_add(slot_of(lines), l); }
    void Q(const char* l, int c, const char* s) { add(page_quoted(l, c, s)); }
    void I(const char* l, int c, int v) { add(page_int(l, c, v)); }
    void D(const char* l, int c, double v) { add(page_line(l, c, dist_units_text(v))); }
    void P(const char* l, int c, const ads_point p) { add(page_line(l, c, point_text(p))); }
    void P2(const char* l, int c, const ads_point p) { add(page_line(l, c, point2d_text(p))); }
    void A(const char* l, int c, double v) { add(page_line(l, c, angle_text(v))); }
    void E(const char* l, int c, const ads_name e) { add(page_ename(l, c, e)); }
    void head(const ads_name e, const char* type, const char* handle, bool dimstyle) {
        E("ENAME", -1, e);
        add(page_line("ETYPE", 0, type));
        // Group 5 is taken by DIMBLK in a DIMSTYLE entry, so that table's handle is printed under
        // 105.
        add(page_line("HANDLE", dimstyle ? 105 : 5, handle));
    }
    void xref(int flags, const char* what) {
        if ((flags & 16) && what) add(std::string("\tThis ") + what + " is externally dependent on an Xref");
        if (flags & 32) add("\tThis is a resolved external reference");
    }
    void referenced(int flags) {
        add(flags & 64 ? "\tThis definition is referenced" : "\tThis definition is NOT referenced");
    }
    // Bits 16, 32 and 64 are read the same way for each table that calls this. Flags 80 (64 + 16)
    // with "layer" give the Xref dependence line and the referenced line; flags 0 give only the
    // NOT referenced line.
    void flag_lines(int flags, const char* xref_what) {
        xref(flags, xref_what);
        referenced(flags);
    }
};

// Moves ownership of the extended data from the structure just read to the work record, freeing
// the list held there before. Clearing r.xdata leaves a single holder. The list has to outlive
// build_page because xdata_cb shows it on a later button press.
template <class T>
void keep_xdata(T& r) {
    tblinq_record& t = rec();
    t.entry_xdata.reset(r.xdata);
    r.xdata = nullptr;
}

void table_page_show(ads_hdlg dlg, const nlist* lines) {
    ads_start_list(dlg, "list2", LIST_NEW, 0);
    for (const nlist* n = lines; n; n = n->NEXT) ads_add_list(n->STR1 ? n->STR1 : "");
    ads_end_list();
}

// Does not touch button3: show_table and entry_cb set that one themselves after calling this.
void clear_page(ads_hdlg dlg) {
    ads_start_list(dlg, "list2", LIST_NEW, 0);
    ads_end_list();
    tile_enable(dlg, "button1", 0);
    tile_enable(dlg, "button2", 0);
}

// The position of a name in these six arrays fixes both its group code and the value beside it:
// dim_reals[3], DIMDLI, is printed as group 43 with r40[3]. Inserting or reordering a name would
// therefore mislabel those after it. The loops in build_page repeat the array lengths as literals,
// so a change of length must be made in both places.
constexpr const char* dim_reals[] = {"DIMSCALE", "DIMASZ", "DIMEX0", "DIMDLI", "DIMEXE", "DIMRND",
                                     "DIMDLE",   "DIMTP",  "DIMTM"};
constexpr const char* dim_reals140[] = {"DIMTXT", "DIMCEN", "DIMTSZ", "DIMALTF", "DIMLFAC", "DIMTVP", "DIMTFAC", "DIMGAP"};
constexpr const char* dim_s71[] = {"DIMTOL", "DIMLIM", "DIMTIH", "DIMTOH", "DIMSE1", "DIMSE2", "DIMTAD", "DIMZIN"};
constexpr const char* dim_s170[] = {"DIMALT",  "DIMALTD", "DIMTOFL", "DIMSAH", "DIMTIX",
                                    "DIMSOXD", "DIMCLRD", "DIMCLRE", "DIMCLRT"};
constexpr const char* dim_u270[] = {"DIMUNIT", "DIMDEC", "DIMTDEC", "DIMALTU", "DIMALTTD", "DIMAUNIT"};
constexpr const char* dim_s280[] = {"DIMJUST", "DIMSD1", "DIMSD2",  "DIMTOLJ", "DIMTZIN",
                                    "DIMALTZ", "DIMALTTZ", "DIMFIT", "DIMUPT"};

// The entry's page; 0 when it cannot be read (a VPORT entry alerts).
int build_page(const char* table, const char* name, int occurrence, page& p) {
    // The copy makes the comparisons below test the text; == on the bare pointer would compare
    // addresses. Table names must match exactly, in capitals. The result is 1 for a finished page,
    // 0 for an unknown table or a failed read, and -1 when the VPORT search fails after its alert.
    const std::string t = table;
    if (t == "APPID") {
        tbl_appid r;
        if (!tbl_read_appid(name, r, 0, "*")) return 0;
        keep_xdata(r);
        p.head(r.ename, r.type, r.handle, false);
        p.Q("APPNAME", 2, r.name);
        p.I("FLAGS", 70, r.flags);
        p.flag_lines(r.flags, "appid");
    } else if (t == "BLOCK") {
        tbl_block r;
        if (!tbl_read_block(name, r, 0, "*")) return 0;
        keep_xdata(r);
        // Kept for block_entities_cb, which starts its walk from this entity. No other table
        // writes it, so it stays that of the last block shown while other tables are browsed.
        rec().block_first[0] = r.first[0];
        rec().block_first[1] = r.first[1];
        p.head(r.ename, r.type, r.handle, false);
        p.E("BEGINBLK", -2, r.first);
        p.Q("XREF   ", 1, r.xref);
        p.Q("BLOCKNAME", 2, r.name);
        p.P("BASE PT", 10, r.base);
        p.I("FLAGS", 70, r.flags);
        if (r.flags & 1) p.add("\tThis is an anonymous block");
        if (r.flags & 2) p.add("\tThis block has attributes");
        if (r.flags & 4) p.add("\tThis block is an Xref");
        p.flag_lines(r.flags, "block");
    } else if (t == "DIMSTYLE") {
        tbl_dimstyle r;
        if (!tbl_read_dimstyle(name, r, 0, "*")) return 0;
        keep_xdata(r);
        p.head(r.ename, r.type, r.handle, true);
        p.Q("DIMSTYLE NAME", 2, r.name);
        p.Q("DIMPOST", 3, r.post);
        p.Q("DIMAPOST", 4, r.apost);
        p.Q("DIMBLK", 5, r.blk);
        p.Q("DIMBLK1", 6, r.blk1);
        p.Q("DIMBLK2", 7, r.blk2);
        // The six loops cover groups 40 to 48, 140 to 147, 71 to 78, 170 to 178, 270 to 275 and
        // 280 to 288.
        for (int i = 0; i < 9; ++i) p.D(dim_reals[i], 40 + i, r.r40[i]);
        for (int i = 0; i < 8; ++i) p.D(dim_reals140[i], 140 + i, r.r140[i]);
        p.I("DIM FLAGS", 70, r.flags);
        for (int i = 0; i < 8; ++i) p.I(dim_s71[i], 71 + i, r.s71[i]);
        for (int i = 0; i < 9; ++i) p.I(dim_s170[i], 170 + i, r.s170[i]);
        for (int i = 0; i < 6; ++i) p.I(dim_u270[i], 270 + i, r.u270[i]);
        for (int i = 0; i < 9; ++i) p.I(dim_s280[i], 280 + i, r.s280[i]);
        p.E("DIMTXSTY", 340, r.txsty);
    } else if (t == "LAYER") {
        tbl_layer r;
        if (!tbl_read_layer(name, r, 0, "*")) return 0;
        keep_xdata(r);
        p.head(r.ename, r.type, r.handle, false);
        p.Q("LAYER NAME", 2, r.name);
        p.Q("LINETYPE", 6, r.ltype);
        // A layer that is off stores its colour negated, so the sign is dropped to show the colour
        // number: -3 is shown as 3.
        p.I("COLOR", 62, r.color < 0 ? -r.color : r.color);
        p.I("FLAGS", 70, r.flags);
        if (r.flags & 1) p.add("\tLayer is FROZEN");
        if (r.flags & 2) p.add("\tLayer has Viewport exclusivity");
        if (r.flags & 4) p.add("\tLayer is LOCKED");
        p.flag_lines(r.flags, "layer");
    } else if (t == "LTYPE") {
        tbl_ltype r;
        if (!tbl_read_ltype(name, r, 0, 1, "*")) return 0;
        keep_xdata(r);
        p.head(r.ename, r.type, r.handle, false);
        p.Q("LINETYPE NAME", 2, r.name);
        p.Q("DESCRIPTION", 3, r.description);
        p.D("PATTERN LENGTH", 40, r.length);
        // Takes ownership of the dash list so that it is freed at the end of this branch; the loop
        // only borrows the nodes.
        const rb_ptr dashes{r.dashes};
        for (const resbuf* d = dashes.get(); d; d = d->rbnext) p.D("DASH  ", 49, d->resval.rreal);
        p.I("FLAGS", 70, r.flags);
        p.flag_lines(r.flags, "ltype");
        p.I("ALIGNMENT", 72, r.alignment);
        p.I("DASHED ITEMS", 73, r.dash_count);
    } else if (t == "STYLE") {
        tbl_style r;
        if (!tbl_read_style(name, r, 0, "*")) return 0;
        keep_xdata(r);
        p.head(r.ename, r.type, r.handle, false);
        p.Q("STYLE NAME", 2, r.name);
        p.Q("FONT NAME", 3, r.font);
        p.Q("BIG-FONT NAME", 4, r.bigfont);
        p.D("HEIGHT", 40, r.height);
        p.D("WIDTH", 41, r.width);
        p.D("LAST HEIGHT", 42, r.last_height);
        p.A("OBLIQUE ANGLE", 50, r.oblique);
        p.I("FLAGS", 70, r.flags);
        if (r.flags & 1) p.add("\tShape file, only 3 is meaningful");
        if (r.flags & 4) p.add("\tThis is vertically oriented text");
        p.flag_lines(r.flags, "style");
        p.I("GENFLAGS", 71, r.gen_flags);
        if (r.gen_flags & 2) p.add("\tText is backward");
        if (r.gen_flags & 4) p.add("\tText is upside down");
    } else if (t == "UCS") {
        tbl_ucs r;
        if (!tbl_read_ucs(name, r, 0, "*")) return 0;
        keep_xdata(r);
        p.head(r.ename, r.type, r.handle, false);
        p.Q("UCS NAME", 2, r.name);
        p.P("ORIGIN PT", 10, r.origin);
        p.P("X AXIS", 11, r.xaxis);
        p.P("Y AXIS", 12, r.yaxis);
        p.I("FLAGS", 70, r.flags);
        p.flag_lines(r.flags, "ucs");
    } else if (t == "VIEW") {
        tbl_view r;
        if (!tbl_read_view(name, r, 0, "*")) return 0;
        keep_xdata(r);
        p.head(r.ename, r.type, r.handle, false);
        p.Q("VIEW NAME", 2, r.name);
        p.P2("CENTER PT", 10, r.center);
        p.P("VIEWDIR", 11, r.direction);
        p.P("TARGET", 12, r.target);
        p.D("HEIGHT", 40, r.height);
        p.D("WIDTH", 41, r.width);
        p.D("LENS LENGTH", 42, r.lens);
        p.D("FRONT CLIP", 43, r.front);
        p.D("BACK CLIP", 44, r.back);
        p.A("TWIST ANGLE", 50, r.twist);
        p.I("FLAGS", 70, r.flags);
        p.I("VIEWMODE", 71, r.view_mode);
        if (r.view_mode & 1) p.add("\tPerspective view active");
        if (r.view_mode & 2) p.add("\tFront clipping on");
        if (r.view_mode & 4) p.add("\tBack clipping on");
        if (r.view_mode & 16) p.add("\tFront clip not at eye");
    } else if (t == "VPORT") {
        tbl_vport r;
        // Several VPORT entries can share one name, so the name alone does not identify an entry.
        // The rank starts at -1 and rises only on a name match, which makes the first match rank
        // 0. With entries *ACTIVE, LEFT, *ACTIVE and occurrence 1, the ranks run 0, unchanged, 1,
        // and the third entry is shown.
        int rank = -1;
        bool found = false;
        // The first call passes 1 to start from the head of the table, and the later ones 0 to
        // move on.
        for (int first = 1; tbl_read_vport(nullptr, r, first, "*"); first = 0) {
            if (name_equal_ci(r.name, name) && ++rank == occurrence) {
                // Leaving here skips the release below, so the matching entry still has its
                // extended data for keep_xdata.
                found = true;
                break;
            }
            const rb_ptr passed_over{r.xdata};  // an entry before the one shown
            r.xdata = nullptr;
        }
        if (!found) {
            show_alert("ERROR: Could not get vport table info.");
            return -1;
        }
        keep_xdata(r);
        p.head(r.ename, r.type, r.handle, false);
        p.Q("VPORT NAME", 2, r.name);
        p.P2("LOWER LEFT", 10, r.lower_left);
        p.P2("UPPER RIGHT", 11, r.upper_right);
        p.P2("CENTER PT", 12, r.center);
        p.P2("SNAP BASE", 13, r.snap_base);
        p.P2("SNAP SPACING", 14, r.snap_spacing);
        p.P2("GRID SPACING", 15, r.grid_spacing);
        p.P("DIRECTION", 16, r.direction);
        p.P("TARGET PT", 17, r.target);
        p.D("HEIGHT", 40, r.height);
        p.D("ASPECT RATIO", 41, r.aspect);
        p.D("LENS LENGTH", 42, r.lens);
        p.D("FRONT CLIP", 43, r.front);
        p.D("BACK CLIP", 44, r.back);
        p.A("SNAP ROT", 50, r.snap_rotation);
        p.A("TWIST ANGLE", 51, r.twist);
        p.I("VPORT STATUS", 68, r.status);
        p.I("VPORT ID", 69, r.id);
        p.I("FLAGS", 70, r.flags);
        p.I("VIEWMODE", 71, r.view_mode);
        p.I("ZOOM PERCENT", 72, r.zoom);
        p.I("ZOOM FAST", 73, r.fast_zoom);
        p.I("UCSICON", 74, r.ucs_icon);
        p.I("SNAP", 75, r.snap);
        p.I("GRID", 76, r.grid);
        p.I("SNAP STYLE", 77, r.snap_style);
        p.I("SNAP ISOPAIR", 78, r.snap_isopair);
    } else {
        return 0;
    }
    return 1;
}

}  // namespace

void table_entry_page(ads_hdlg dlg, const char* table, const char* name, int occurrence) {
    tblinq_record& r = rec();
    // The previous entry's data must go before the new page is built: the state of button1 is
    // decided from this same field, and an entry without extended data has to find it empty.
    r.entry_xdata.reset();
    page p;
    const int built = build_page(table, name, occurrence, p);
    if (built < 0) return;
    if (built) table_page_show(dlg, p.lines.get());
    tile_enable(dlg, "button1", r.entry_xdata != nullptr);
    tile_enable(dlg, "button2", std::strcmp(table, "BLOCK") == 0);
}

void table_entries_load(nlist* tables) {
    for (nlist* t = tables; t; t = t->NEXT) {
        // A first argument of 1 rewinds the table, 0 steps on. Each record is freed by own at the
        // end of its pass, before the step expression fetches the next, so nothing may keep a
        // pointer into e beyond the body.
        for (resbuf* e = ads_tblnext(t->STR2, 1); e; e = ads_tblnext(t->STR2, 0)) {
            rb_owner own(e);
            resbuf* g = e;
            while (g && g->restype != 2) g = g->rbnext;
            if (g && g->resval.rstring) nlist_add(&t->NESTED, g->resval.rstring, NLIST_STR1_UP);
        }
        if (std::strcmp(t->STR2, "VPORT") == 0) {
            // The occurrence of each name among the entries of that name, in list order.
            for (nlist* n = t->NESTED; n; n = n->NEXT) {
                // Counts the earlier nodes with the same name, so three entries called *ACTIVE get
                // 0, 1 and 2. This has to wait until the whole table is loaded, because adding a
                // name can change the order. build_page matches the number against its own rank.
                n->INT1 = 0;
                for (nlist* m = t->NESTED; m != n; m = m->NEXT)
                    if (name_equal_ci(m->STR1, n->STR1)) ++n->INT1;
            }
        }
    }
}

namespace {

nlist* table_at(ads_hdlg dlg) { return nlist_nth(rec().tables.get(), std::atoi(ut_tile(dlg, "pop1").c_str())); }

// Opens a table on its first entry. An empty or missing table clears the page instead and leaves
// button3 disabled, since there is no entry whose raw list could be shown.
void show_table(ads_hdlg dlg, nlist* t) {
    list_tile_fill(dlg, "list1", t ? t->NESTED : nullptr, 0, nullptr);
    if (t && t->NESTED) {
        table_entry_page(dlg, t->STR2, t->NESTED->STR1, t->NESTED->INT1);
    } else {
        clear_page(dlg);
    }
    tile_enable(dlg, "button3", t && t->NESTED);
}

void table_cb(ads_callback_packet* cb) {
    // Reason 1 is a plain selection; other reasons, such as a double click, are ignored.
    if (cb->reason != 1) return;
    show_table(cb->dialog, nlist_nth(rec().tables.get(), std::atoi(cb->value ? cb->value : "0")));
}

void entry_cb(ads_callback_packet* cb) {
    if (cb->reason != 1) return;
    nlist* t = table_at(cb->dialog);
    const std::string v = cb->value ? cb->value : "";
    // An empty value means nothing is selected. It is tested before atoi, which would turn it into
    // 0 and so pick the first entry.
    nlist* e = t && !v.empty() ? nlist_find_index(t->NESTED, std::atoi(v.c_str())) : nullptr;
    if (e) table_entry_page(cb->dialog, t->STR2, e->STR1, e->INT1);
    else clear_page(cb->dialog);
    tile_enable(cb->dialog, "button3", e != nullptr);
}

void xdata_cb(ads_callback_packet*) {
    tblinq_record& r = rec();
    // The record keeps ownership; the viewer is only lent the list.
    xdata_view(r.dcl_id, r.entry_xdata.get());
}

void raw_cb(ads_callback_packet* cb) {
    tblinq_record& r = rec();
    nlist* t = table_at(cb->dialog);
    const std::string v = ut_tile(cb->dialog, "list1");
    nlist* e = t && !v.empty() ? nlist_find_index(t->NESTED, std::atoi(v.c_str())) : nullptr;
    if (!e) return;
    // The entry is fetched afresh because the page holds only formatted lines. The final 0 leaves
    // the position of ads_tblnext alone. The list is passed on through the owner's slot, and entry
    // frees it once raw_view has returned.
    rb_ptr entry{ads_tblsearch(t->STR2, e->STR1, 0)};
    if (!entry) return;
    if (!tbl_entry_with_xdata(slot_of(entry), t->STR2, "*")) return;
    raw_view(r.dcl_id, entry.get());
}

void block_entities_cb(ads_callback_packet*) {
    tblinq_record& r = rec();
    // Both halves zero is the initial state, when no block page has supplied an entity to start
    // from.
    if (!r.block_first[0] && !r.block_first[1]) return;
    nlist_ptr list;
    ads_name e = {r.block_first[0], r.block_first[1]};
    int index = 0;
    // The first entity is added before ads_entnext is asked for another, since the block record
    // already names it. Inside a block definition the walk ends with the block's last entity. With
    // three entities the nodes get indexes 0, 1 and 2, and index finishes at 3, the count handed
    // to the inspector.
    for (bool more = true; more; more = ads_entnext(e, e) == RTNORM) {
        nlist* n = nlist_new(nullptr, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
        n->INDEX = index++;
        n->ENAME[0] = e[0];
        n->ENAME[1] = e[1];
        nlist_insert(slot_of(list), n, NLIST_LAST);
    }
    // The setting is shared by the whole program, so it is changed only around the inspector call
    // and then put back.
    const int saved = planx::settings().dbtrans;
    planx::settings().dbtrans = -1;
    inspect_entities(list.get(), index, 0, r.dcl_id);
    planx::settings().dbtrans = saved;
}

// The first name is shown in the dialog, the second is the one passed to the host, as with
// Linetype and LTYPE. Appid must stay first: the dialog's setup shows the first node's entry with
// the literal table name "APPID".
constexpr std::pair<const char*, const char*> table_names[] = {
    {"Appid", "APPID"}, {"Block", "BLOCK"}, {"Dimstyle", "DIMSTYLE"}, {"Layer", "LAYER"}, {"Linetype", "LTYPE"},
    {"Style", "STYLE"}, {"Ucs", "UCS"},     {"View", "VIEW"},         {"Viewport", "VPORT"}};

}  // namespace

int cmd_tblinq() {
    cmd_entry(CMD_NO_UNDO | CMD_NO_MLSTATUS);
    tblinq_record r;
    // Makes r the record that rec() returns. r is declared first so that it outlives the scope
    // that points to it.
    work_scope hang(r);
    ut_dcl dcl;
    if (dcl_load("entinfo.dcl", &dcl.id)) {
        // The callbacks need this id as well, to open the extended data, raw list and entity
        // dialogs from the same loaded file.
        r.dcl_id = dcl.id;
        // Appending keeps the list in the order of table_names, on which the position read from
        // "pop1" depends.
        for (const auto& [shown, table] : table_names)
            nlist_insert(slot_of(r.tables), nlist_new(shown, table, nullptr, 0, 0, 0.0, nullptr, nullptr), NLIST_LAST);
        table_entries_load(r.tables.get());
        dlg_form form;
        form.dcl_id = dcl.id;
        form.name = "tblinq";
        form.actions = {{"pop1", table_cb},   {"list1", entry_cb},  {"button1", xdata_cb},
                        {"button2", block_entities_cb}, {"button3", raw_cb}};
        form.setup = [&](ads_hdlg dlg) {
            r.dialog = dlg;
            list_tile_fill(dlg, "pop1", r.tables.get(), 0, nullptr);
            list_tile_fill(dlg, "list1", r.tables->NESTED, 0, nullptr);
            if (r.tables->NESTED) {
                table_entry_page(dlg, "APPID", r.tables->NESTED->STR1, r.tables->NESTED->INT1);
            } else {
                clear_page(dlg);
            }
        };
        dlg_run(form);
    }
    // Reached after a failed dialog load too, so cmd_entry always gets its matching exit.
    cmd_exit();
    return RSRSLT;
}
