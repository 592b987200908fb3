/*
 * Moves styles between files and the loaded list, with the working record in between: a file is
 * read into the record and then encoded as extended data, and an export runs the other way.
 * Autoloading ties the steps together, from finding the directory through building a checked path
 * to importing. File names are built from lower-cased style names, so one style is found however
 * its name was typed.
 */
#include "drawing/style_file.h"

#include "ads.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "drawing/style_name.h"
#include "drawing/style_ops.h"
#include "drawing/style_size.h"

using planx::settings;

namespace {

void print_line(const std::string& text) { ads_printf("%s", text.c_str()); }

void alert_import_failed(const style_kind& kind, const std::string& name) {
    std::string msg = "Could not import " + kind.display_name + " style \"" + name + "\".";
    show_alert(msg.c_str());
}

}  // namespace

int style_dir_find(const style_kind& kind, std::string& directory) {
    std::string sub = "styles\\" + kind.folder;
    return support_dir(sub.c_str(), directory);
}

int style_file_path(const std::string& directory, const std::string& name, const style_kind& kind,
                    std::string& path) {
    // Cleared first, so a refused name leaves no earlier path behind.
    path.clear();
    std::string lower = name;
    downcase(lower);
    if (!style_name_follows_rule(lower)) return 0;
    // The name "Oak" with extension "DOR" gives the file oak.DOR.
    path = path_join(directory, lower + "." + kind.extension);
    return 1;
}

int style_list_files(nlist_ptr& disk, const style_kind& kind, std::string& directory, int look_up) {
    if (look_up && !style_dir_find(kind, directory)) return 0;
    disk.reset();
    nlist_ptr found;
    dir_list_files(slot_of(found), directory, "*." + kind.extension);
    // What is left of each file name is the style name to be checked.
    nlist_strip_ext(found.get());
    while (found) {
        nlist* first = found.get();
        // Each turn takes the first node out of found, which is how the loop ends. A node that is
        // not passed on to disk is freed with n.
        nlist_ptr n{nlist_unlink_node(slot_of(found), first, nullptr, nullptr, 0)};
        std::string name = n->STR1 ? n->STR1 : "";
        // A file system that tells case apart may hold OAK.DOR beside oak.dor: one style.
        if (style_name_valid(name, 1) && !nlist_find_str(disk.get(), name.c_str(), 1)) {
            nlist_set_str(&n->STR1, name.c_str());
            nlist_insert(slot_of(disk), n.release(), NLIST_STR1_UP);
        }
    }
    return 1;
}

int style_export_one(const style_entry& style, style_work& rec, const std::string& path) {
    // Decoding must come first, because the writer is given only the record and the path, not the
    // style.
    style_op_decode(rec, style.xdata.get());
    return style_op_write_file(rec, path.c_str());
}

int style_import_file(const std::string& name, style_work& rec, const std::string& path) {
    // Looked up before encoding, so that a loaded style's block list goes into the new data; the
    // list itself is left untouched.
    style_entry* node = rec.styles.find(name);
    rb_ptr xdata;
    if (style_op_read_file(rec, path.c_str()))
        style_op_encode(rec, name.c_str(), slot_of(xdata), node ? &node->blocks : nullptr);
    // A kind that cannot build the style's data, or data too large for the drawing, has not
    // imported it: the loaded style stays.
    if (xdata && !style_fits(rec.kind, name.c_str(), xdata.get())) xdata.reset();
    // One test covers a failed read, a failed encoding and data that is too large, and nothing
    // loaded has been changed yet.
    if (!xdata) return 0;
    if (!node) {
        rec.styles.insert(style_entry(name, std::move(xdata)));
        return 1;
    }
    node->xdata = std::move(xdata);
    // style_condense_blocks passes over styles without this mark.
    node->changed = true;
    return 1;
}

int style_autoload(style_work& rec, const std::string& name, int* loaded) {
    const style_kind& kind = rec.kind;
    // Set before any return, so the caller's flag is defined on every path.
    if (loaded) *loaded = 0;
    if (rec.styles.find(name)) {
        if (settings().spy) print_line("\nSPY: Autoloading style \"" + name + "\" ... already exists.");
        return 1;
    }
    std::string directory;
    // No import alert here, since support_dir has already reported the missing directory.
    if (!style_dir_find(kind, directory)) return 0;
    // Style names are lower case; a name asked for in capitals finds the same file and style.
    std::string lower = name;
    downcase(lower);
    std::string path;
    if (style_file_path(directory, lower, kind, path) && path_exists(path) && !is_directory(path)) {
        if (settings().spy || settings().verbose)
            print_line("\nImporting " + kind.display_name + " style \"" + name + "\" ...");
        // A failed import falls through to the same alert as a bad name or a missing file.
        if (style_import_file(lower, rec, path)) {
            if (loaded) *loaded = 1;
            return 1;
        }
    }
    alert_import_failed(kind, name);
    return 0;
}
