// Slide shows: named lists of cameras kept in the drawing's SLDSHOWS record, turned into slide
// libraries frame by frame, and the viewer that plays a slide library.
#pragma once

#include "adsdlg.h"
#include "core/nlist.h"
#include "core/owned.h"
#include "core/work_record.h"

#include <string>

// Tags of a show's data on its vertex.
enum { SLD_NAME = 17900, SLD_DIR = 17901, SLD_VIEW = 17903, SLD_CAMERAS = 29215 };
inline constexpr const char* sldshow_kind = "SLDSHOWS";

// The drawing's slide shows (STR1 the name, RB the show's data), by name.
void sldshow_load_mesh(nlist** list);
// A new SLDSHOWS record from the list; the nodes' data chains are taken over (RB cleared).
void sldshow_save_mesh(nlist* list);
// The shows of one record (its vertices) added to the list, renamed where a name is taken.
void sldshow_read_vertices(const ads_name mesh, nlist** list);
// The name made unique against the list (tour, tour___1, tour___2 ...), with the alert when
// it changed; the show's data then carries the new name.
std::string sldshow_unique_name(const nlist* list, const std::string& name, resbuf** xdata);

// The viewer's settings.
struct sldshow_display {
    int dcl_id = 0;
    ads_hdlg dlg = nullptr;
    int mode = 1;   // 1 continuous, 2 slide by slide
    int delay = 0;  // 0 to 500
};
// Plays the library with the settings' dialog (movie.dcl loaded in display.dcl_id).
int slide_library_view(const std::string& path, int ask_viewport, sldshow_display& display);
int sldshow_display_dialog(sldshow_display& display);

// The slide command's record.
struct sldshow_tool : work_record {
    int dcl_id = 0;
    ads_hdlg dlg = nullptr;
    nlist_ptr shows;
    nlist_ptr cameras;       // the current show's cameras: STR1 "name\thandle", STR2 handle
    nlist_ptr work_cameras;  // the copy cam_add_del edits
    nlist_ptr all_cameras;   // the drawing's cameras, listed once per command
    bool listed = false;
    std::string index;              // the current show's position
    std::string sel1, sel2;         // cam_add_del selections
    std::string directory;
    std::string view_radio = "rb5";
    int view = 3;                   // 1 shaded, 2 hidden, 3 as shown
    std::string name;
};

void sldshow_reset_values(sldshow_tool& t, int cameras);
resbuf* sldshow_to_xdata(const sldshow_tool& t, const char* name);
void sldshow_from_xdata(sldshow_tool& t, const nlist* show, int cameras);
// Refused (0) when cameras are required and the show has none.
int sldshow_store_current(sldshow_tool& t, int require_cameras);
int sldshow_read_defaults(sldshow_tool& t);
int sldshow_write_defaults(const sldshow_tool& t);
// The Make button: the slides of every frame of every camera in a library, then played.
int sldshow_make(sldshow_tool& t);
// The frame views of one camera insert.
int sldshow_camera_views(const ads_name camera, nlist** views);
int sldshow_make_slides(nlist* views, int view, nlist** slides);
// Status 100: the show's cameras in cam_add_del.
void sldshow_edit_cameras(sldshow_tool& t);

int cmd_sldshow();
int cmd_vsldshow();
