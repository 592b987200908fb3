// One run of the library generator: the index and the data file backed up, the index rewritten
// with the new entries merged in at the end of their group, the data sections appended, the
// slides made; any failure once the files are open puts both files back as they were.
#include "navigator/navgen_settings.h"

#include "ads.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/tables.h"
#include "drawing/dwgstate.h"
#include "navigator/nav_files.h"
#include "platform/fs/fs_file.h"

#include <fstream>
#include <sstream>

namespace {

// The locations of one run.
struct run_paths {
    std::string slide_text;  // the slide directory as written into the index
    std::string nvi_path;    // the data file
    std::string data_text;   // the data file as written into the index
    std::string dir_text;    // DIR of the data sections
    std::string table_text;  // the standards table of the FUNC line
};

// Works on a copy and drops the file name that path_split separates out.
std::string directory_of(const std::string& path) {
    std::string p = path, dir, name;
    path_split(p, dir, name);
    return dir;
}

// Returns 0 only when the data file cannot be resolved. The text members are references to be
// written into the two files, possibly headed by ^ or a $ variable, while nvi_path is the path
// that is really opened.
int resolve_paths(const navgen_settings& s, run_paths& r) {
    r.slide_text = s.sld_use_path ? navgen_compose_ref(s.sld_use_prefix, s.sld_prefix, s.sld_dir, "", "")
                                  : directory_of(s.index);
    if (s.data_use_path) {
        // Creation is allowed, so a data file that does not exist yet resolves as long as it can
        // be made. Turning messages off silences the empty-path alert, which the one below stands
        // in for.
        if (!navgen_resolve_ref(s.data_use_prefix, s.data_prefix, s.data_nvi, NAVGEN_NAV, "NVI file", "NVI", 0, 1,
                                r.nvi_path)) {
            show_alert("Could not access the NVI file.");
            return 0;
        }
        std::string dir = s.data_nvi, file;
        path_split(dir, dir, file);
        r.data_text = navgen_compose_ref(s.data_use_prefix, s.data_prefix, dir, file, "NVI");
    } else {
        // Without a data path of its own the data file sits beside the index: C:\NAV\NEW.NVX gives
        // C:\NAV\NEW.NVI.
        r.nvi_path = s.index;
        fname_set_ext(r.nvi_path, "NVI");
        r.data_text = r.nvi_path;
    }
    r.dir_text = s.blk_use_path ? navgen_compose_ref(s.blk_use_prefix, s.blk_prefix, s.blk_dir, "", "") : s.process_dir;
    r.table_text = s.tbl_use_path ? navgen_compose_ref(s.tbl_use_prefix, s.tbl_prefix, s.tbl_path, s.tbl_file, "TBL") : "";
    return 1;
}

// Takes the path by value because fname_set_ext changes its argument in place.
std::string with_ext(std::string path, const char* ext) { return fname_set_ext(path, ext); }

bool user_break() {
    if (!ads_usrbrk()) return false;
    return true;
}

// Both files as they were before the run: a file that was new goes, an old one comes back from its
// backup.
void restore(bool index_existed, const std::string& index, bool nvi_existed, const std::string& nvi) {
    // The flags must date from before the files were opened. By now both may exist on disk, and a
    // file that was new has no backup from this run to copy back.
    if (!index_existed) planx::fs::remove_file(index);
    else if (!file_copy(with_ext(index, "ONX").c_str(), index.c_str()))
        show_alert("Could not restore original index file\nfrom backup index file.");
    if (!nvi_existed) planx::fs::remove_file(nvi);
    else if (!file_copy(with_ext(nvi, "ONI").c_str(), nvi.c_str()))
        show_alert("Could not restore original NVI file\nfrom backup NVI file.");
    // Printed after write errors as well as user breaks, so code that ends in restore prints no
    // message of its own.
    ads_printf("%s", "\nProcessing canceled.");
}

// stars is the length of the mark, 3 for a division and 2 for a group, so "**Valves" with 2
// compares "Valves". The caller must have checked the mark first, since substr throws when the
// start lies past the end of the line.
bool header_named(const std::string& line, std::size_t stars, const std::string& name) {
    return name_icmp(line.substr(stars), name) == 0;
}

}  // namespace

// Returns 1 only when both files were written and closed without error. f is filled in before
// anything is opened, so navgen_restore can still undo the run when a later step fails; jobs
// receives one slide per block written.
int navgen_write_files(navgen_settings& s, navgen_files& f, std::vector<navgen_slide_job>& jobs) {
    run_paths r;
    if (!resolve_paths(s, r)) return 0;
    f.index = s.index;
    f.nvi = r.nvi_path;
    const bool index_existed = planx::fs::is_file(s.index);
    const bool nvi_existed = planx::fs::is_file(r.nvi_path);
    f.index_existed = index_existed;
    f.nvi_existed = nvi_existed;
    // Nothing is opened for writing before both backups are made.
    if (index_existed && !file_copy(s.index.c_str(), with_ext(s.index, "ONX").c_str())) {
        show_alert("Could not back up the existing index file.");
        return 0;
    }
    if (nvi_existed && !file_copy(r.nvi_path.c_str(), with_ext(r.nvi_path, "ONI").c_str())) {
        show_alert("Could not back up the existing NVI file.");
        return 0;
    }
    std::vector<std::string> tags;
    // Read before the data file is opened for writing, so the list holds just the tags of earlier
    // runs.
    if (nvi_existed) navgen_list_file_tags(r.nvi_path, tags);
    if (user_break()) {
        ads_printf("%s", "\nProcessing canceled.");
        return 0;
    }
    std::ofstream nvi = planx::fs::open_out(r.nvi_path, false, true);
    if (!nvi.is_open()) {
        report_warning(msg_code::file_write, r.nvi_path.c_str(), 0);
        return 0;
    }
    // The index is written afresh from its first line; its old lines come back from the ONX copy,
    // which is why the backup has to exist by now.
    std::ofstream idx = planx::fs::open_out(s.index, false, false);
    if (!idx.is_open()) {
        report_warning(msg_code::file_write, s.index.c_str(), 0);
        nvi.close();
        restore(index_existed, s.index, nvi_existed, r.nvi_path);
        return 0;
    }
    // The old index up to where the new entries go.
    std::ifstream old;
    // reached_end stays true for a new index too: it means no line is held back and nothing
    // remains to be copied after the new entries.
    bool div_found = false, grp_found = false, reached_end = true;
    std::string held;
    if (index_existed) {
        old = planx::fs::open_in(with_ext(s.index, "ONX"));
        std::string line;
        // For division Pipes and group Valves, an index of "***Pipes", "**Valves", "**Tees" is
        // copied up to the end of the Valves entries; "**Tees" is held, and the new entries go in
        // before it.
        while (nav_read_line(old, line)) {
            // Three stars must be tested first, because a division line also begins with two.
            if (line.rfind("***", 0) == 0) {
                // The next division ends the search even if the group was not met, so a missing
                // group is added at the end of its own division.
                if (div_found) {
                    held = line;
                    reached_end = false;
                    break;
                }
                if (header_named(line, 3, s.div)) div_found = true;
            } else if (line.rfind("**", 0) == 0) {
                if (grp_found) {
                    held = line;
                    reached_end = false;
                    break;
                }
                // A group of the same name in an earlier division is passed over.
                if (div_found && header_named(line, 2, s.grp)) grp_found = true;
            }
            idx << line << '\n';
        }
    }
    // No blank line is written for a new index, nor where the group exists and another header
    // follows it.
    if ((index_existed && reached_end) || (index_existed && !div_found) || (div_found && !grp_found)) idx << '\n';
    if (!div_found) nvx_write_division(idx, s.div);
    if (!grp_found) nvx_write_group(idx, s.grp);
    if (nvi_existed) nvi << '\n';

    std::vector<std::string> names;
    if (s.all_blocks) names = s.blocks;
    else
        for (int pos : s.selection) {
            // A position outside the block list costs only that block; the rest of the selection
            // still runs.
            if (pos < 0 || pos >= static_cast<int>(s.blocks.size())) {
                const std::string text =
                    "Could not find block on block list\nat index " + std::to_string(pos) + ".\nSkipping this block ...";
                show_alert(text.c_str());
                continue;
            }
            names.push_back(s.blocks[static_cast<std::size_t>(pos)]);
        }
    std::string func;
    // For other function types func stays empty. Like pair and desc, it is built once and shared
    // by every block of the run.
    if (s.blk_func_type == 1)
        func = nvi_func_line(s.blk_type, s.unit, r.table_text, s.blk_type ? s.tbl_tag : "",
                             {s.allow_rotate, s.allow_flip, s.attrib_rot, s.repeat, s.attrib_style});
    std::vector<std::string> desc;
    nvi_description_lines(s.data_desc, desc);
    const std::string pair = s.height_off != 0.0 ? navgen_height_pair(s.height_off) : "";
    const int view = s.blk_view + 1;  // the settings count plan as 1, the index as 2
    bool broken = false;
    for (const std::string& block : names) {
        if (user_break()) {
            // Leaves the loop instead of returning, so that both streams are closed before restore
            // replaces the files.
            broken = true;
            break;
        }
        // Every tag of the file and of this run stays unique.
        const std::string tag = navgen_unique_tag(block, tags);
        // Added at once, so a later block in this run cannot take the same tag.
        tags.push_back(tag);
        // With a slide library the reference has the form library(slide): directory C:\NAV,
        // library PARTS and block VALVE give C:\NAV\PARTS(VALVE).
        const std::string slide = s.sld_create_slb ? path_join(r.slide_text, s.slb_name) + "(" + block + ")"
                                                   : path_join(r.slide_text, block);
        nvx_write_entry(idx, slide, block, view, r.data_text, tag);
        nvi_write_entry(nvi, {tag, r.dir_text, s.blk_use_path ? s.blk_al_group : s.grp, func, pair, desc});
        // The slide itself goes to slide_dir, while the index refers to it through slide_text.
        jobs.push_back({path_join(s.slide_dir, block), block, 0});
    }
    nvi.close();
    if (!reached_end) {
        // The held header was read from the backup but not yet written; it has to precede the
        // remaining lines, or its group or division would lose its heading.
        idx << held << '\n';
        std::string line;
        while (nav_read_line(old, line)) idx << line << '\n';
    }
    idx.close();
    // Tested after the closes because buffered output can fail as late as that.
    if (broken || !idx || !nvi) {
        restore(index_existed, s.index, nvi_existed, r.nvi_path);
        return 0;
    }
    f.written = 1;
    return 1;
}

// Relies on the paths and flags that navgen_write_files stored in f, and on the ONX and ONI
// backups still being there.
void navgen_restore(const navgen_files& f) { restore(f.index_existed, f.index, f.nvi_existed, f.nvi); }

// The files are written first because that step builds the slide jobs. If the slides then fail,
// the index and the data file are rolled back together.
int navgen_run(navgen_settings& s) {
    if (!viewport_check(0, "\nSelect a viewport or RETURN for current viewport: ", 1)) return 0;
    if (user_break()) {
        ads_printf("%s", "\nProcessing canceled.");
        return 0;
    }
    ads_printf("%s", "\nProcessing blocks ...");
    navgen_files f;
    std::vector<navgen_slide_job> jobs;
    if (!navgen_write_files(s, f, jobs)) return 0;
    if (!navgen_make_slides(s, jobs)) {
        navgen_restore(f);
        return 0;
    }
    ads_printf("%s", "\nProcessing completed.");
    return 1;
}
