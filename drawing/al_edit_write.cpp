// Saving the editor's listing: in place, or under a name chosen in the listing folder.
#include "ads.h"
#include "core/infodlg.h"
#include "core/names.h"
#include "drawing/al_edit.h"
#include "drawing/layerlst.h"

int al_write_listing(int save_as) {
    al_editor* ed = al_editor_now;
    if (!ed) return 0;
    // The standard listing is never overwritten from the editor, and the unnamed one has no file.
    bool named = name_icmp(ed->path, ed->std_path) != 0 && ed->path != al_unnamed_listing;
    bool choose = save_as || !named;
    std::string target = ed->path;
    if (choose && !get_restricted_file("Save Layer Listing As", ed->dir, "LST", nullptr, 1, 0, target)) return 0;
    if (!al_listing_write_file(target, ed->tree.get())) return 0;
    al_mark_saved(*ed);
    // A chosen file becomes the listing edited: marked saved, the editor must not go on
    // showing (and later saving) the standard or unnamed listing.
    if (choose) {
        ed->path = target;
        if (ed->dlg != BAD_DIALOG) ads_set_tile(ed->dlg, "text3", al_file_part(target).c_str());
    }
    return 1;
}
