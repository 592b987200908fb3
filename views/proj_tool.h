// Flattening a 3D view: C:NRV_PLANX_PROJ3D2D's working record. The host plots the view to a
// scratch plot file; its pen strokes come back as LINEs gathered in a block. Also the plot
// configuration written for that, and the readers of both plot-file formats.
#pragma once

#include "ads.h"
#include "adsdlg.h"
#include "core/dlg.h"
#include "core/work_record.h"

#include <cstddef>
#include <istream>
#include <string>

inline constexpr int proj_dfl_id = 5010;
inline constexpr const char* proj_hpgl_name = "NRV_PLANX_HPGL";
inline constexpr const char* proj_ascii_name = "NRV_PLANX_ASCII";

struct proj_tool : work_record {
    ads_hdlg dlg = nullptr;
    int dcl_id = -1;
    int space_kind = 1;      // where the command started: 1 model tab, 2 layout viewport, 3 layout paper
    std::string plot_path;   // the temporary plot file (PLT)
    std::string pcp_path;    // the temporary plot configuration (pcp)
    int units_inches = 1;
    ads_point origin = {0, 0, 0};
    double size[2] = {35.0, 35.0};
    double plotted_inches = 35.0;  // scale, as this many plotted inches per drawing_units
    double drawing_units = 1.0;
    int create_insert = 1;
    std::string insert_name;
    int name_picked = 0;
    int location = 0;        // where the block goes: 0 where we started, else as space_kind
    double tm1_scale = 1.0, tm0_ms_scale = 1.0, tm0_ps_scale = 1.0;
    eb_dist scale_box;
    int create_dwg = 0;
    std::string dwg_name;
    int file_chosen = 0;
    int hide = 1;
    int optimization = 6;
    int ascii = 0;
};

// The record's built-in values and the two temporary file names.
void proj_init(proj_tool& t);
int proj_space_kind();
// The scale the given location edits (0: the starting space's).
double& proj_scale_of(proj_tool& t, int location);

// proj3d2d.dfl.
void proj_defaults_read(proj_tool& t);
int proj_defaults_write(const proj_tool& t, const std::string& path);

// The dialogs proj2d and options; 1 when proj2d was accepted.
int proj_dialog(proj_tool& t);

// The plot configuration file for the host's PLOT.
int pcp_write(const proj_tool& t);
// The plot file of the configuration in use read into a new block; name out.
int plot_read_vectors(proj_tool& t, std::string& name);
// f: plot units per drawing unit.
int ascii_plot_read(proj_tool& t, std::string& name, double f);
int hpgl_plot_read(proj_tool& t, std::string& name, double f);
// The first "nrv_temp%u" that names no block; 0 when every one is taken.
int proj_temp_block_name(std::string& name);

// The HPGL byte stream in fills of hpgl_fill_max bytes; a command may span two fills.
inline constexpr std::size_t hpgl_fill_max = 1024;
// The longest command kept: the rest of a longer one is dropped up to its ";".
inline constexpr std::size_t hpgl_command_max = 255;
struct hpgl_stream {
    std::istream& in;
    std::string path;
    char buf[hpgl_fill_max] = {};
    std::size_t count = 0, pos = 0;
};
int hpgl_fill_buffer(hpgl_stream& s);
// The next command without its ";"; 0 at the end of the stream or on a read error.
int hpgl_next_command(hpgl_stream& s, std::string& command);
void hpgl_parse_point(const std::string& command, double& x, double& y);

int cmd_proj3d2d();
