// The stair tool's working record: the current stair style's fields, the main values of the
// add/modify dialog with their ranges, the items list with the items dialog's state, the edit-box
// tables of the five dialogs and the choice lists. One record per run of the command (or of the
// swap and the style merge), hung while it works.
#pragma once

#include "adsdlg.h"
#include "core/dlg.h"
#include "core/nlist.h"
#include "core/owned.h"
#include "drawing/style_kind.h"

#include <string>

// stair_mode.
enum {
    STAIR_MODE_STYLES = 1,
    STAIR_MODE_STRINGERS = 2,
    STAIR_MODE_ADD = 4,
    STAIR_MODE_MODIFY = 5,
    STAIR_MODE_ITEMS = 6,
};

// Component ids of the stair style's PROPS list.
enum {
    STAIR_COMP_FINISH = 6040,
    STAIR_COMP_RISERS = 6041,
    STAIR_COMP_LANDINGS = 6042,
    STAIR_COMP_NOSING = 6043,
    STAIR_COMP_SUPPORT = 6044,
    STAIR_COMP_TREADS = 6045,
    STAIR_COMP_ASSEMBLY = 6046,
};

// Choice codes.
enum { STAIR_STRINGER_OPEN = 1, STAIR_STRINGER_ENCLOSED = 2 };
enum { STAIR_SIDES_NONE = 1, STAIR_SIDES_BOTH = 2, STAIR_SIDES_LEFT = 3, STAIR_SIDES_RIGHT = 4 };
enum { STAIR_NOSING_ROUND = 1, STAIR_NOSING_SQUARE = 2 };

// Positions in the edit-box tables.
enum { STAIR_EB_TREAD_T, STAIR_EB_NOSING_W, STAIR_EB_NOSING_T, STAIR_EB_RISER_T, STAIR_EB_RISER_ANGLE };
enum { STAIR_EB_FINISH_W, STAIR_EB_FINISH_D, STAIR_EB_FINISH_E, STAIR_EB_SUPPORT_W, STAIR_EB_SUPPORT_D };
enum { STAIR_EB_TOTAL_RISE, STAIR_EB_TREAD_RISE, STAIR_EB_TREAD_RUN, STAIR_EB_X, STAIR_EB_Y, STAIR_EB_Z, STAIR_EB_DIR };
enum { STAIR_EB_ELEV, STAIR_EB_TURN, STAIR_EB_WIDTH, STAIR_EB_LENGTH, STAIR_EB_THICK, STAIR_EB_ITEM_RISE };
inline constexpr int stair_style_eb_count = 5;
inline constexpr int stair_stringer_eb_count = 5;
inline constexpr int stair_main_eb_count = 7;
inline constexpr int stair_items_eb_count = 6;

// A value kept in the base unit with its defaults in inches and millimetres.
struct stair_range {
    double value = 0.0;
    double imperial = 0.0;
    double metric = 0.0;
};

// The main values as they were when last remembered (stair_snapshot).
struct stair_snapshot_values {
    double total_rise = 0.0;
    double tread_rise = 0.0;
    int total_risers = 0;
    double tread_run = 0.0;
    double total_run = 0.0;
};

// The items dialog's fields beside its edit-box table: they describe the selected item, or the
// landing that Add landing would make.
struct stair_items_fields {
    std::string side = "0";
    int riser_number = 0;
    int risers = 0;
    double item_run = 0.0;
    double eb[stair_items_eb_count] = {};
};

struct stair_work : style_work {
    int dcl_id = -1;
    int stair_mode = 0;

    // The current stair style.
    std::string unit = "0";  // position in baseunits, as text
    int unit_format = 2;
    std::string description;
    nlist_ptr props;
    int nosing_shape = STAIR_NOSING_ROUND;
    int risers = 1;
    int stringers = 1;
    int finish_stringer_type = STAIR_STRINGER_OPEN;
    int finish_stringer_sides = STAIR_SIDES_NONE;
    int support_stringer_count = 2;
    eb_dist style_eb[stair_style_eb_count];
    eb_dist stringer_eb[stair_stringer_eb_count];

    // The resolved components the builder and Add use (pointers into props_resolved).
    nlist_ptr props_resolved;
    nlist* comp_finish = nullptr;
    nlist* comp_risers = nullptr;
    nlist* comp_landings = nullptr;
    nlist* comp_nosing = nullptr;
    nlist* comp_support = nullptr;
    nlist* comp_treads = nullptr;
    nlist* comp_assembly = nullptr;

    // Choice lists, INT1 the code.
    nlist_ptr stringer_types;
    nlist_ptr stringer_sides;
    nlist_ptr nosing_shapes;

    // The kind (style_work): flag1 the chosen style is *VARIES*, flag2 style fields (or main
    // values) changed.

    ads_hdlg dlg = nullptr;
    int changed2 = 0;
    int stringers_changed = 0;
    int dlg_finish_type = STAIR_STRINGER_OPEN;
    int dlg_finish_sides = STAIR_SIDES_NONE;
    int dlg_support_count = 2;
    eb_dist stringer_dlg_eb[stair_stringer_eb_count];

    // The main values: total rise, tread rise, tread run, location and direction.
    eb_dist main_eb[stair_main_eb_count];
    int total_risers = 17;
    int min_risers = 1;
    int max_risers = 1;
    double total_run = 0.0;
    stair_range min_tread_rise, max_tread_rise, min_tread_run, max_tread_run, min_stair_width;
    stair_snapshot_values snap;

    // Flights and landings, bottom to top, and the items dialog's state.
    nlist_ptr items;
    eb_dist items_eb[stair_items_eb_count];
    std::string sel_row;  // empty: no row selected
    std::string sel_label;
    int item_landing = 1;
    std::string item_side = "0";
    int riser_number = 0;
    int item_risers = 0;
    double item_run = 0.0;
    int remembered_riser = 0;
    nlist_ptr items_saved;
    stair_items_fields fields_saved;

    double& tread_thickness() { return style_eb[STAIR_EB_TREAD_T].value; }
    double& nosing_width() { return style_eb[STAIR_EB_NOSING_W].value; }
    double& nosing_thickness() { return style_eb[STAIR_EB_NOSING_T].value; }
    double& riser_thickness() { return style_eb[STAIR_EB_RISER_T].value; }
    double& riser_angle() { return style_eb[STAIR_EB_RISER_ANGLE].value; }
    double& finish_width() { return stringer_eb[STAIR_EB_FINISH_W].value; }
    double& finish_depth() { return stringer_eb[STAIR_EB_FINISH_D].value; }
    double& finish_extension() { return stringer_eb[STAIR_EB_FINISH_E].value; }
    double& support_width() { return stringer_eb[STAIR_EB_SUPPORT_W].value; }
    double& support_depth() { return stringer_eb[STAIR_EB_SUPPORT_D].value; }

    double& total_rise() { return main_eb[STAIR_EB_TOTAL_RISE].value; }
    double& tread_rise() { return main_eb[STAIR_EB_TREAD_RISE].value; }
    double& tread_run() { return main_eb[STAIR_EB_TREAD_RUN].value; }
    double& direction() { return main_eb[STAIR_EB_DIR].value; }

    double& elevation() { return items_eb[STAIR_EB_ELEV].value; }
    double& item_turn() { return items_eb[STAIR_EB_TURN].value; }
    double& item_width() { return items_eb[STAIR_EB_WIDTH].value; }
    double& item_length() { return items_eb[STAIR_EB_LENGTH].value; }
    double& item_thickness() { return items_eb[STAIR_EB_THICK].value; }
    double& item_rise() { return items_eb[STAIR_EB_ITEM_RISE].value; }
};

// The record of the running stair command; one must be hung.
stair_work& stair_rec();

// Prepares the record for a mode (3 stands for the stringers dialog and sets mode 2); 1, or 0
// when the kind descriptor or the initial flight cannot be made.
int stair_init(int mode);
// Frees every list the record owns.
void stair_free_lists();
// Every key, label and check of the five tables; the values are left as they are.
void stair_eb_init();
// Remembers total rise, tread rise, total risers, tread run and total run.
void stair_snapshot();

// A record hung for a routine that runs without the command (the swap, the style merge): made,
// initialised for its lists and the modify mode, and freed with its lists on every way out, the
// outer record put back.
class stair_work_scope {
public:
    stair_work_scope();
    ~stair_work_scope();
    stair_work_scope(const stair_work_scope&) = delete;
    stair_work_scope& operator=(const stair_work_scope&) = delete;
    // 1 when stair_init 0 and 5 succeeded.
    int ready() const { return ready_; }

private:
    stair_work rec_;
    work_scope hang_;
    int ready_ = 0;
};
