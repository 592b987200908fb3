/*
 * Holds the generator's settings logic and the lookups a run depends on. Settings start from
 * defaults, are overlaid item by item from a defaults file, and are turned back into the same
 * keyed text for saving. Path references are handled in two steps: one function composes the text
 * that goes into an index, the other expands such a reference to a real path and checks that it
 * can be used. The remaining functions scan directories, index files and data files for block
 * names, divisions with their groups, and tags, and derive a tag that is still free.
 */
#include "navigator/navgen_settings.h"

#include "ads.h"
#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "core/support.h"
#include "core/tables.h"
#include "navigator/nav_files.h"
#include "platform/fs/fs_file.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

using planx::dirs;
using planx::settings;

namespace {

// The by-value parameter gives strip_blanks a copy to work on, so the caller's text is untouched.
std::string stripped(std::string v) { return strip_blanks(v); }

// A path from the file, taken only when it exists.
void path_item(std::string& field, const std::string& value, bool non_empty) {
    std::string p = value;
    path_normalize(p);
    // With non_empty set, an empty value leaves the field as it was; otherwise path_exists decides
    // about the empty path as well. A rejected path raises no message, and the earlier value
    // stands.
    if (non_empty && p.empty()) return;
    if (path_exists(p)) field = p;
}

// The unit found counts only if its STR2 matches the abbreviation, and the table's spelling is
// then returned. Anything else falls back to mm or in, depending on the metric setting.
std::string unit_of(const std::string& abbrev) {
    const nlist* u = find_baseunit(abbrev.c_str(), 0);
    if (u && u->STR2 && name_icmp(u->STR2, abbrev) == 0) return u->STR2;
    return settings().metric ? "mm" : "in";
}

}  // namespace

// Sets just the process directory, index and unit. If the nav support directory is not available,
// index keeps the value it had.
void navgen_init(navgen_settings& s) {
    std::string cwd;
    get_cwd(cwd);
    s.process_dir = path_upper(cwd);
    std::string nav;
    if (support_dir("nav", nav)) s.index = path_join(nav, "new.NVX");
    s.unit = settings().metric ? "mm" : "in";
}

// Stores one key and value pair. Keys that need special treatment are handled first, then the two
// tables are searched; an unknown key is ignored. A new setting needs an entry here and a matching
// line in navgen_settings_text, or it will not survive a save and load.
void navgen_apply_item(navgen_settings& s, const std::string& key, const std::string& value) {
    struct text_key {
        const char* key;
        std::string navgen_settings::*field;
        // Set for fields whose surrounding blanks are dropped; the others keep the value exactly
        // as read.
        bool strip;
    };
    struct int_key {
        const char* key;
        int navgen_settings::*field;
    };
    static const text_key texts[] = {
        {"DIV", &navgen_settings::div, false},           {"GRP", &navgen_settings::grp, false},
        {"BLK_PREFIX", &navgen_settings::blk_prefix, false}, {"BLK_AL_GROUP", &navgen_settings::blk_al_group, true},
        {"TBL_PREFIX", &navgen_settings::tbl_prefix, false}, {"TBL_FILE", &navgen_settings::tbl_file, false},
        {"TBL_TAG", &navgen_settings::tbl_tag, true},     {"SLD_PREFIX", &navgen_settings::sld_prefix, false},
        {"SLD_SLBNAME", &navgen_settings::sld_slbname, false}, {"DATA_PREFIX", &navgen_settings::data_prefix, false},
        {"NVD_PREFIX", &navgen_settings::nvd_prefix, false}, {"NVD_FILE", &navgen_settings::nvd_file, false},
        {"NVD_TAG", &navgen_settings::nvd_tag, true},
    };
    static const int_key ints[] = {
        {"BLK_USE_PATH", &navgen_settings::blk_use_path},     {"BLK_USE_PREFIX", &navgen_settings::blk_use_prefix},
        {"BLK_VIEW", &navgen_settings::blk_view},             {"BLK_FUNC_TYPE", &navgen_settings::blk_func_type},
        {"BLK_TYPE", &navgen_settings::blk_type},             {"ALLOW_ROTATE", &navgen_settings::allow_rotate},
        {"ALLOW_FLIP", &navgen_settings::allow_flip},         {"ATTRIB_ROT", &navgen_settings::attrib_rot},
        {"REPEAT", &navgen_settings::repeat},                 {"ATTRIB_STYLE", &navgen_settings::attrib_style},
        {"TBL_USE_PATH", &navgen_settings::tbl_use_path},     {"TBL_USE_PREFIX", &navgen_settings::tbl_use_prefix},
        {"SLD_USE_PATH", &navgen_settings::sld_use_path},     {"SLD_USE_PREFIX", &navgen_settings::sld_use_prefix},
        {"SLD_HIDE", &navgen_settings::sld_hide},             {"SLD_CREATE_SLB", &navgen_settings::sld_create_slb},
        {"DATA_USE_PATH", &navgen_settings::data_use_path},   {"DATA_USE_PREFIX", &navgen_settings::data_use_prefix},
        {"NVD_USE_PREFIX", &navgen_settings::nvd_use_prefix},
    };
    if (key == "PROCESS_DIR") return path_item(s.process_dir, value, true);
    if (key == "INDEX") return path_item(s.index, value, false);
    if (key == "BLK_DIR") return path_item(s.blk_dir, value, false);
    if (key == "TBL_PATH") return path_item(s.tbl_path, value, false);
    if (key == "SLD_DIR") return path_item(s.sld_dir, value, false);
    if (key == "DATA_NVI") return path_item(s.data_nvi, value, false);
    if (key == "NVD_PATH") return path_item(s.nvd_path, value, false);
    if (key == "DATA_DESC") {
        // The key may occur many times, and each occurrence adds one line in file order.
        s.data_desc.push_back(value);
        return;
    }
    if (key == "HEIGHT_OFF") {
        // Text that is not a number gives 0.0, which a run treats as no height offset.
        s.height_off = std::atof(stripped(value).c_str());
        return;
    }
    if (key == "UNIT") {
        s.unit = unit_of(stripped(value));
        return;
    }
    for (const text_key& t : texts)
        if (key == t.key) {
            s.*t.field = t.strip ? stripped(value) : value;
            return;
        }
    for (const int_key& i : ints)
        if (key == i.key) {
            // atoi gives 0 for text that does not start with a number, so a malformed switch reads
            // as off.
            s.*i.field = std::atoi(stripped(value).c_str());
            return;
        }
}

// The keys must match those navgen_apply_item knows, character for character. Block lists and
// selections are not part of the text.
std::string navgen_settings_text(const navgen_settings& s) {
    std::string t;
    auto txt = [&](const char* k, const std::string& v) { t += dfl_item(k, v); };
    auto num = [&](const char* k, int v) { t += dfl_item(k, std::to_string(v)); };
    txt("PROCESS_DIR", s.process_dir);
    txt("INDEX", s.index);
    txt("DIV", s.div);
    txt("GRP", s.grp);
    num("BLK_USE_PATH", s.blk_use_path);
    num("BLK_USE_PREFIX", s.blk_use_prefix);
    txt("BLK_PREFIX", s.blk_prefix);
    txt("BLK_DIR", s.blk_dir);
    num("BLK_VIEW", s.blk_view);
    txt("HEIGHT_OFF", dfl_real(s.height_off));
    txt("BLK_AL_GROUP", s.blk_al_group);
    num("BLK_FUNC_TYPE", s.blk_func_type);
    num("BLK_TYPE", s.blk_type);
    txt("UNIT", s.unit);
    num("ALLOW_ROTATE", s.allow_rotate);
    num("ALLOW_FLIP", s.allow_flip);
    num("ATTRIB_ROT", s.attrib_rot);
    num("REPEAT", s.repeat);
    num("ATTRIB_STYLE", s.attrib_style);
    num("TBL_USE_PATH", s.tbl_use_path);
    num("TBL_USE_PREFIX", s.tbl_use_prefix);
    txt("TBL_PREFIX", s.tbl_prefix);
    txt("TBL_PATH", s.tbl_path);
    txt("TBL_FILE", s.tbl_file);
    txt("TBL_TAG", s.tbl_tag);
    num("SLD_USE_PATH", s.sld_use_path);
    num("SLD_USE_PREFIX", s.sld_use_prefix);
    txt("SLD_PREFIX", s.sld_prefix);
    txt("SLD_DIR", s.sld_dir);
    num("SLD_HIDE", s.sld_hide);
    num("SLD_CREATE_SLB", s.sld_create_slb);
    txt("SLD_SLBNAME", s.sld_slbname);
    num("DATA_USE_PATH", s.data_use_path);
    num("DATA_USE_PREFIX", s.data_use_prefix);
    txt("DATA_PREFIX", s.data_prefix);
    txt("DATA_NVI", s.data_nvi);
    // One item per line, in order, so loading rebuilds the same sequence; an empty list writes no
    // item at all.
    for (const std::string& d : s.data_desc) txt("DATA_DESC", d);
    num("NVD_USE_PREFIX", s.nvd_use_prefix);
    txt("NVD_PREFIX", s.nvd_prefix);
    txt("NVD_PATH", s.nvd_path);
    txt("NVD_FILE", s.nvd_file);
    txt("NVD_TAG", s.nvd_tag);
    return t;
}

int navgen_save_settings(const navgen_settings& s, const std::string& path) {
    return dfl_write_file(path, navgen_settings_text(s));
}

// When dfl_read_path fails, the current settings are written to the path and 0 is returned, with s
// unchanged. Otherwise items overlay s, so a key absent from the file keeps its present value.
int navgen_load_settings(navgen_settings& s) {
    std::string path;
    if (!dfl_read_path(navgen_dfl_id, path)) {
        navgen_save_settings(s, path);
        return 0;
    }
    // Lives outside the callback because it must last across items: only the first DATA_DESC
    // clears the list. A file without that key leaves the default lines in place.
    bool desc_reset = false;
    return dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        // The file's description lines replace the default one.
        if (key == "DATA_DESC" && !desc_reset) {
            s.data_desc.clear();
            desc_reset = true;
        }
        navgen_apply_item(s, key, value);
    });
}

// Builds the text only and does not check that the target exists. In REF_ENV mode, variable LIB,
// directory parts, file valve and extension NVI are joined as $LIB$, parts and valve.NVI;
// REF_CARET puts ^ in front instead, and any other mode starts from the directory itself. Empty
// parts are left out.
std::string navgen_compose_ref(int mode, const std::string& var, const std::string& dir, const std::string& file,
                               const std::string& ext) {
    std::string f = file;
    if (!f.empty() && !ext.empty()) fname_set_ext(f, ext);
    std::string d = dir;
    path_normalize(d);
    while (d.size() > 1 && d.back() == '\\' && d[d.size() - 2] != ':') d.pop_back();
    std::string out;
    if (mode == REF_CARET || mode == REF_ENV) {
        const std::string head = mode == REF_CARET ? "^" : "$" + var + "$";
        out = head;
        if (!d.empty()) out = path_join(head, d);
        if (!f.empty()) out = path_join(out, f);
    } else {
        out = f.empty() ? d : path_join(d, f);
    }
    return path_normalize(out);
}

// Expands a reference to a real path in out and returns 1 if that path exists or, with may_create,
// could be created. messages governs only the alert for an empty path; the alert for an
// inaccessible path and the write warning appear regardless. After a return of 0, out is not to be
// relied on.
int navgen_resolve_ref(int mode, const std::string& var, const std::string& path, int kind, const char* what,
                       const char* ext, int messages, int may_create, std::string& out) {
    std::string p = path;
    if (!p.empty() && ext && *ext) fname_set_ext(p, ext);
    if (mode == REF_CARET || mode == REF_ENV) {
        const std::string head = mode == REF_CARET ? "^" : "$" + var + "$";
        const std::string ref = p.empty() ? head : path_join(head, p);
        // Navigator and defaults files are looked up in one support directory, block and slide
        // references along a list of directories. Any kind other than the three named here falls
        // to the slide list.
        if (kind == NAVGEN_NAV || kind == NAVGEN_DEFAULTS) {
            std::string dir;
            const char* sub = kind == NAVGEN_NAV ? "nav" : "defaults";
            // The directory's own alert is the one the user sees when messages are wanted.
            if (!support_dir(sub, dir)) {
                (void)messages;
                return 0;
            }
            expand_path_dir(dir, ref, out);
        } else {
            expand_path_list(kind == NAVGEN_BLK_DIRS ? dirs().blk_dirs.get() : dirs().sld_dirs.get(), ref, out);
        }
    } else {
        // Only a plain path has to be given; with a ^ or variable head an empty path stands for
        // the head alone.
        if (p.empty()) {
            if (messages) {
                const std::string text = std::string("The ") + (what ? what : "path") + " must be specified.";
                show_alert(text.c_str());
            }
            return 0;
        }
        out = p;
    }
    path_normalize(out);
    if (path_exists(out)) return 1;
    if (!may_create) {
        const std::string text = "Could not access\n\"" + out + "\".";
        show_alert(text.c_str());
        return 0;
    }
    {
        // A trial run of creating the file: append mode makes a missing file without truncating
        // one that is there. It is removed again below, so a result of 1 does not mean that the
        // file exists.
        auto f = planx::fs::open_file(out, "a");
        if (!f) {
            report_warning(msg_code::file_write, out.c_str(), 0);
            return 0;
        }
    }
    planx::fs::remove_file(out);
    return 1;
}

// Replaces list with the block names found in dir. VALVE.DWG and VALVE.DXF yield a single VALVE,
// because names are compared without their extensions.
void navgen_list_blocks(std::vector<std::string>& list, const std::string& dir) {
    list.clear();
    nlist_ptr files;
    // The host keeps its drawings as DXF files under their DWG names.
    dir_list_files(slot_of(files), dir, "*.DWG");
    dir_list_files(slot_of(files), dir, "*.DXF");
    for (const nlist* n = files.get(); n; n = n->NEXT) {
        std::string name = n->STR1 ? n->STR1 : "";
        fname_strip_ext(name);
        const bool seen = std::any_of(list.begin(), list.end(), [&](const std::string& x) { return name_icmp(x, name) == 0; });
        // Names that cannot serve as symbol names are left out without a message.
        if (!seen && symbol_name_valid(name.c_str(), 0, nullptr)) list.push_back(name);
    }
}

// Rebuilds s.divisions from the index: "***Pipes" followed by "**Valves" gives division Pipes with
// group Valves. Entry lines are ignored, and so is a group that comes before the first division.
// The old list is cleared before the file is opened, so a failed read leaves it empty.
int navgen_read_divisions(navgen_settings& s, const std::string& index) {
    s.divisions.clear();
    std::ifstream in = planx::fs::open_in(index);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, index.c_str(), 0);
        return 0;
    }
    std::string line;
    while (nav_read_line(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("***", 0) == 0) s.divisions.push_back({line.substr(3), {}});
        else if (line.rfind("**", 0) == 0 && !s.divisions.empty()) s.divisions.back().groups.push_back(line.substr(2));
    }
    // An index without divisions counts as a failure, though the file itself could be read.
    if (s.divisions.empty()) {
        show_alert("ERROR: There are no divisions defined in this index file.");
        return 0;
    }
    return 1;
}

// A file that cannot be opened gives an empty list and no message, so the caller cannot tell it
// from a file without tags.
void navgen_list_file_tags(const std::string& file, std::vector<std::string>& tags) {
    tags.clear();
    std::ifstream in = planx::fs::open_in(file);
    if (!in.is_open()) return;
    std::string line;
    while (nav_read_line(in, line))
        if (line.size() > 2 && line[0] == '*' && line[1] == '*' && line[2] != '*') tags.push_back(line.substr(2));
}

// Returns the block name itself if it is free, otherwise the first free numbered form: with VALVE
// and VALVE_nrv_0 taken, the result is VALVE_nrv_1. tags is not changed, so the caller has to add
// the result before asking for the next one.
std::string navgen_unique_tag(const std::string& block, const std::vector<std::string>& tags) {
    auto taken = [&](const std::string& t) {
        return std::any_of(tags.begin(), tags.end(), [&](const std::string& x) { return name_icmp(x, t) == 0; });
    };
    if (!taken(block)) return block;
    std::string candidate;
    for (unsigned n = 0; n <= 32767; ++n) {
        candidate = block + "_nrv_" + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
    // Reached only when all 32768 numbered forms are taken. The last one is returned although it
    // is a duplicate, and the run goes on after the alert.
    const std::string text = "Could not generate a new NVI tag.\nThe tag \"" + candidate +
                             "\"\nis a duplicate tag\nand should be changed manually\nin the NVX and NVI files to "
                             "avoid conflicts.";
    show_alert(text.c_str());
    return candidate;
}
