// The library generator's settings (kept in navgen.dfl), the locations of a run resolved from
// them, and the lists its dialogs show.
#pragma once

#include "core/work_record.h"

#include <string>
#include <vector>

// How a location is written: a full path, "^" and the rest, or "$VAR$" and the rest.
enum { REF_PATH = 0, REF_CARET = 1, REF_ENV = 2 };

// Search kinds of navgen_resolve_ref.
enum { NAVGEN_BLK_DIRS = 0, NAVGEN_NAV = 1, NAVGEN_DEFAULTS = 2, NAVGEN_SLD_DIRS = 3 };

inline constexpr int navgen_dfl_id = 5012;

struct navgen_division {
    std::string name;
    std::vector<std::string> groups;
};

// The values kept in navgen.dfl; the sub-dialogs work on a copy of them.
struct navgen_values {
    std::string process_dir, index, div = "New", grp = "New";
    int blk_use_path = 0, blk_use_prefix = 0;
    std::string blk_prefix, blk_dir;
    int blk_view = 1;
    double height_off = 0.0;
    std::string blk_al_group;
    int blk_func_type = 1, blk_type = 0;
    std::string unit = "in";
    int allow_rotate = 1, allow_flip = 1, attrib_rot = 0, repeat = 0, attrib_style = 0;
    int tbl_use_path = 0, tbl_use_prefix = 0;
    std::string tbl_prefix, tbl_path, tbl_file, tbl_tag;
    int sld_use_path = 0, sld_use_prefix = 0;
    std::string sld_prefix, sld_dir;
    int sld_hide = 1, sld_create_slb = 1;
    std::string sld_slbname;
    int data_use_path = 0, data_use_prefix = 0;
    std::string data_prefix, data_nvi;
    std::vector<std::string> data_desc{"This is a new block."};
    int nvd_use_prefix = 0;
    std::string nvd_prefix, nvd_path, nvd_file, nvd_tag;
};

struct navgen_settings : work_record, navgen_values {
    // The blocks of process_dir, the selection (positions) and the all-blocks flag.
    std::vector<std::string> blocks;
    std::vector<int> selection;
    int all_blocks = 0;
    std::vector<navgen_division> divisions;

    // Resolved by the main dialog before a run: the slide directory and the slide library (its
    // name without extension), and whether that library exists already.
    std::string slide_dir, slb_name;
    int slb_exists = 0;
    int dcl_id = 0;
};

// Defaults (the drawing's unit system decides the unit, the current directory process_dir).
void navgen_init(navgen_settings& s);
// navgen.dfl read over the defaults; a missing file is written with them. 1 when read.
int navgen_load_settings(navgen_settings& s);
int navgen_save_settings(const navgen_settings& s, const std::string& path);
// One line per key, in the file's order.
std::string navgen_settings_text(const navgen_settings& s);
void navgen_apply_item(navgen_settings& s, const std::string& key, const std::string& value);

// The location text written into library files.
std::string navgen_compose_ref(int mode, const std::string& var, const std::string& dir, const std::string& file,
                               const std::string& ext);
// A location resolved to a path; with may_create a missing file must be creatable. 1 or 0.
int navgen_resolve_ref(int mode, const std::string& var, const std::string& path, int kind, const char* what,
                       const char* ext, int messages, int may_create, std::string& out);

// The drawings of a directory as block names, sorted; names that are no symbol names left out.
void navgen_list_blocks(std::vector<std::string>& list, const std::string& dir);
// The divisions of an index with their groups. 1, or 0 (with its alert when there is none).
int navgen_read_divisions(navgen_settings& s, const std::string& index);
// The "**" tags of a file.
void navgen_list_file_tags(const std::string& file, std::vector<std::string>& tags);
// The block name, or NAME_nrv_N when the name is taken (without regard to case).
std::string navgen_unique_tag(const std::string& block, const std::vector<std::string>& tags);

// One run with the current settings; 1 when it completed.
int navgen_run(navgen_settings& s);

// A slide to make: its file (without extension) and the block drawing.
struct navgen_slide_job {
    std::string slide_path, block;
    int made = 0;
};
// The two files a run changes and whether they were there before it.
struct navgen_files {
    std::string index, nvi;
    int index_existed = 0, nvi_existed = 0, written = 0;
};
// The backups made, the index rewritten with the new entries and the data sections appended; the
// slides to make. 1, or 0 with both files as they were.
int navgen_write_files(navgen_settings& s, navgen_files& f, std::vector<navgen_slide_job>& jobs);
// Both files back from their backups (new ones deleted).
void navgen_restore(const navgen_files& f);
// The slide step of a run: one slide per job, and the slide library. 1 or 0.
int navgen_make_slides(navgen_settings& s, std::vector<navgen_slide_job>& jobs);

int cmd_nav_gen();
