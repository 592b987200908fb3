// The slides of a generator run: each block drawing attached as a reference in a drawing with
// every other layer frozen, zoomed, hidden when asked and saved as a slide, then detached; the
// drawing is put back as it was (UNDO is switched on for the step when it was off), and the
// slides are collected into a slide library when asked.
#include "navigator/navgen_settings.h"

#include "ads.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/hostcmd.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/slb.h"
#include "core/varstack.h"
#include "drawing/style_guard.h"
#include "drawing/tbl.h"
#include "platform/fs/fs_file.h"

#include <string>

namespace {

int refused(const char* command) {
    report_u_error(msg_code::command_failed, command, 0);
    return 0;
}

void delete_made(const std::vector<navgen_slide_job>& jobs) {
    for (const navgen_slide_job& j : jobs)
        if (j.made) {
            std::string p = j.slide_path;
            planx::fs::remove_file(fname_set_ext(p, "SLD"));
        }
}

// UNDO fully on for the step, so that "_.U" takes the whole step back; the setting back after.
class undo_for_step {
public:
    undo_for_step() {
        getvar_int("UNDOCTL", &saved_);
        if (!(saved_ & 1) || (saved_ & 2)) {
            switched_ = host_cmd_texts({"_.UNDO", "_Control", "_All"}) == RTNORM;
        }
        undo_mark(0);
    }
    // The group ended and undone: the drawing as it was before the step.
    void undo() {
        if (done_) return;
        done_ = true;
        undo_mark(1);
        if (host_cmd_texts({"_.U"}) != RTNORM) report_u_error(msg_code::command_failed, "_.U", 0);
        if (switched_) host_cmd_texts({"_.UNDO", "_Control", (saved_ & 1) ? "_One" : "_None"});
    }
    ~undo_for_step() { undo(); }
    undo_for_step(const undo_for_step&) = delete;
    undo_for_step& operator=(const undo_for_step&) = delete;

private:
    int saved_ = 0;
    bool switched_ = false;
    bool done_ = false;
};

// 1 made, 0 dropped, -1 stop with failure (the jobs already made are deleted by the caller).
int one_slide(const navgen_settings& s, navgen_slide_job& job) {
    if (tbl_exists("BLOCK", job.block.c_str())) {
        const std::string l1 = "Block \"" + job.block + "\" already exists in the current drawing";
        const int yes = yes_no_box("Cannot Process Block", 2, 0, l1.c_str(),
                                   "and cannot be Xref'd. It is best to run this command",
                                   "while in a fresh drawing with no entities. Continue?");
        if (yes != 1 || ads_usrbrk()) return -1;
        const std::string text = "Block \"" + job.block + "\" will be skipped.";
        show_alert(text.c_str());
        return 0;
    }
    const std::string file = path_join(s.process_dir, job.block);
    const ads_point origin = {0.0, 0.0, 0.0};
    rb_owner attach(ads_buildlist(RTSTR, "_.XREF", RTSTR, "_Attach", RTSTR, file.c_str(), RT3DPOINT, origin, RTSTR,
                                  "", RTSTR, "", RTSTR, "", 0));
    if (host_cmd(attach.get()) != RTNORM) return refused("_.XREF");
    if (host_cmd_texts({"'_.LAYER", "_Freeze", "*_nrv_control", ""}) != RTNORM) refused("'_.LAYER");
    if (host_cmd_texts({"_.ZOOM", "_Extents"}) != RTNORM || host_cmd_texts({"_.ZOOM", ".9x"}) != RTNORM)
        refused("_.ZOOM");
    if (s.sld_hide && host_cmd_texts({"_.HIDE"}) != RTNORM) refused("_.HIDE");
    var_push_int("FILEDIA", 0);
    const int shot = host_cmd_texts({"_.MSLIDE", job.slide_path.c_str()}) == RTNORM;
    var_pop("FILEDIA");
    if (shot) job.made = 1;
    else refused("_.MSLIDE");
    if (host_cmd_texts({"_.XREF", "_Detach", job.block.c_str()}) != RTNORM) {
        refused("_.XREF");
        return -2;
    }
    return shot;
}

}  // namespace

int navgen_make_slides(navgen_settings& s, std::vector<navgen_slide_job>& jobs) {
    bool broken = false, stopped = false;
    {
        undo_for_step step;
        if (host_cmd_texts({"'_.LAYER", "_Make", "_nrv_temp_layer", "_New", "_bogus_nrv_control", "_Freeze",
                            "~_nrv_temp_layer", ""}) != RTNORM) {
            report_u_error(msg_code::command_failed, "'_.LAYER", 0);
            return 0;
        }
        var_push_int("TILEMODE", 1);
        var_push_int("PDMODE", 1);
        for (navgen_slide_job& job : jobs) {
            if (ads_usrbrk()) {
                broken = true;
                break;
            }
            const int rc = one_slide(s, job);
            if (rc == -1) {
                stopped = true;
                break;
            }
            if (rc == -2) break;
        }
        var_pop("PDMODE");
        var_pop("TILEMODE");
    }
    if (stopped || broken) {
        delete_made(jobs);
        if (broken) ads_printf("%s", "\nProcessing canceled.");
        return 0;
    }
    if (!s.sld_create_slb) return 1;
    nlist_ptr list;
    for (const navgen_slide_job& j : jobs)
        if (j.made) {
            std::string p = j.slide_path;
            fname_set_ext(p, "SLD");
            nlist* n = nlist_new(p.c_str(), j.block.c_str(), nullptr, 0, 0, 0.0, nullptr, nullptr);
            nlist_insert(slot_of(list), n, NLIST_LAST);
        }
    if (!list) {
        show_alert("There are no slides to place in the slide library.");
        return 0;
    }
    std::string lib = path_join(s.slide_dir, s.slb_name);
    fname_set_ext(lib, "SLB");
    int ok = 0;
    if (s.slb_exists) {
        ads_printf("%s", "\nAdding to slide library ...");
        int owns = 1;
        ok = slb_add_slides(list.get(), lib.c_str(), 1, 1, 1, &owns);
        if (!owns) static_cast<void>(list.release());  // the merge freed the nodes
    } else {
        ads_printf("%s", "\nCreating slide library ...");
        ok = slb_create(list.get(), lib.c_str(), 1, 1);
    }
    return ok;
}
