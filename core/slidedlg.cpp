/*
 * Both dialogs share one pager record: slide_show and icon_menu fill it from the caller's list,
 * and run makes it reachable through pager_now before the dialog starts. The page buttons move the
 * position in page_cb and redraw through show, while a double-click on an icon stores a node in
 * chosen and ends the dialog. The list stays the caller's: its nodes get new INDEX values, and the
 * node icon_menu returns points into it.
 */
#include "core/slidedlg.h"

#include "ads.h"
#include "adsdlg.h"
#include "core/dlg.h"

#include <string>
#include <string_view>

namespace {

// at runs from 0 to count - 1, and count is at least 1 even for an empty list, so the clamping and
// the page text keep a valid range.
struct pager {
    nlist* slides = nullptr;
    int count = 0;   // slides, or pages for the icon menu
    int at = 0;      // 0-based position or page
    nlist* chosen = nullptr;
    bool icons = false;
};
pager* pager_now = nullptr;

// Both branches must reach ads_end_image, which closes the drawing begun for the tile. A null or
// empty slide still fills the tile, so the picture of the page before does not stay.
void draw_slide(ads_hdlg dlg, const char* key, const char* slide, short w, short h) {
    ads_start_image(dlg, key);
    if (slide && *slide) {
        ads_fill_image(0, 0, w, h, -2);
        image_box(0, 0, w, h, -16);
        ads_slide_image(0, 0, w, h, slide);
    } else {
        image_box(0, 0, w, h, -16);
        ads_fill_image(0, 0, w, h, -15);
    }
    ads_end_image();
}

void page_buttons(ads_hdlg dlg, int at, int count) {
    // With one page both tests hold and all the buttons are disabled.
    bool first = at == 0, last = at == count - 1;
    tile_enable(dlg, "button1", !first);
    tile_enable(dlg, "button3", !first);
    tile_enable(dlg, "button2", !last);
    tile_enable(dlg, "button4", !last);
}

std::string page_text(int at, int count) {
    return "Page " + std::to_string(at + 1) + " of " + std::to_string(count) + ".";
}

void show(ads_hdlg dlg) {
    pager& p = *pager_now;
    if (!p.icons) {
        nlist* s = nlist_nth(p.slides, p.at);
        short w = 0, h = 0;
        ads_dimensions_tile(dlg, "image1", &w, &h);
        draw_slide(dlg, "image1", s ? s->STR2 : nullptr, w, h);
        ads_set_tile(dlg, "text1", s && s->STR1 ? s->STR1 : "");
        ads_set_tile(dlg, "text2", page_text(p.at, p.count).c_str());
    } else {
        short w = 0, h = 0;
        // The size of image1 serves for all six tiles.
        ads_dimensions_tile(dlg, "image1", &w, &h);
        int n = nlist_count(p.slides);
        for (int i = 0; i < 6; ++i) {
            // With at = 2 the tiles show positions 12 to 17. Positions past the end give a null
            // node: no text, a plain fill and a disabled tile.
            int pos = 6 * p.at + i;
            nlist* s = pos < n ? nlist_nth(p.slides, pos) : nullptr;
            std::string k = std::to_string(i + 1);
            ads_set_tile(dlg, ("text" + k).c_str(), s && s->STR1 ? s->STR1 : "");
            draw_slide(dlg, ("image" + k).c_str(), s ? s->STR2 : nullptr, w, h);
            tile_enable(dlg, ("image" + k).c_str(), s != nullptr);
        }
        ads_set_tile(dlg, "text7", page_text(p.at, p.count).c_str());
    }
    page_buttons(dlg, p.at, p.count);
}

void page_cb(ads_callback_packet* cb) {
    char key[32] = {};
    ads_get_attr_string(cb->tile, "key", key, sizeof key);
    pager& p = *pager_now;
    std::string_view k = key;
    if (k == "button1") --p.at;
    else if (k == "button2") ++p.at;
    else if (k == "button3") p.at = 0;
    else if (k == "button4") p.at = p.count - 1;
    if (p.at < 0) p.at = 0;
    if (p.at > p.count - 1) p.at = p.count - 1;
    show(cb->dialog);
}

void icon_cb(ads_callback_packet* cb) {
    if (cb->reason != CBR_DOUBLE_CLICK) return;
    char key[32] = {};
    ads_get_attr_string(cb->tile, "key", key, sizeof key);
    std::string_view k = key;
    if (k.empty()) return;
    // The last digit of the key numbers the tile from 1: "image3" on page 1 gives position 6 * 1 +
    // 3 - 1 = 8.
    int n = k.back() - '0';
    pager& p = *pager_now;
    p.chosen = nlist_nth(p.slides, 6 * p.at + n - 1);
    // A tile past the end of the list is no choice, and the dialog stays open.
    if (6 * p.at + n - 1 >= nlist_count(p.slides)) p.chosen = nullptr;
    if (p.chosen) ads_done_dialog(cb->dialog, 1);
}

// Runs the dialog with the pager; false when it cannot be shown.
bool run(const char* dialog, const char* title, pager& p) {
    dlg_context<pager> ctx(pager_now, &p);
    dlg_form spec{.file = "icon.dcl",
                  .name = dialog,
                  .actions = {{"button1", page_cb}, {"button2", page_cb}, {"button3", page_cb}, {"button4", page_cb}}};
    if (p.icons)
        for (const char* im : {"image1", "image2", "image3", "image4", "image5", "image6"})
            spec.actions.push_back({im, icon_cb});
    spec.setup = [&](ads_hdlg h) {
        int i = 0;
        for (nlist* s = p.slides; s; s = s->NEXT) s->INDEX = i++;
        if (title) ads_set_tile(h, "dbox", title);
        show(h);
    };
    int shown = 0;
    dlg_run(spec, &shown);
    return shown != 0;
}

}  // namespace

int slide_show(const char* title, nlist* slides) {
    pager p;
    p.slides = slides;
    p.count = nlist_count(slides);
    if (p.count < 1) p.count = 1;
    return run("slide_show", title, p) ? 1 : 0;
}

nlist* icon_menu(const char* title, nlist* slides) {
    pager p;
    p.slides = slides;
    p.icons = true;
    int n = nlist_count(slides);
    // Rounds up to whole pages: 7 slides give (7 + 5) / 6 = 2.
    p.count = n == 0 ? 1 : (n + 5) / 6;
    if (!run("icon_menu", title, p)) return nullptr;
    return p.chosen;
}
