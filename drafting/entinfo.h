// The entity inspector: a read-only dialog over a list of entities and their sub-entities, with
// one page per entity kind, the extended data, the whole data list and a magnified page; and the
// line forms and value texts the table inquiry shares with it.
#pragma once

#include "adsdlg.h"
#include "core/nlist.h"
#include "core/owned.h"
#include "drawing/ent.h"

#include <string>

// Line forms of a page: label, group code and the value as text, quoted, integer, real unconverted
// and entity name.
std::string page_line(const char* label, int code, const std::string& text);
std::string page_quoted(const char* label, int code, const char* text);
std::string page_int(const char* label, int code, int value);
std::string page_real(const char* label, int code, double value);
std::string page_ename(const char* label, int code, const ads_name e);
// "<%8lx>" of an entity name's first word.
std::string ename_text(const ads_name e);

// Value texts: points and distances in the current units, an angle with its degrees, the
// extrusion line.
std::string point_text(const ads_point p);
std::string point2d_text(const ads_point p);
std::string dist_units_text(double v);
std::string angle_text(double radians);
std::string normal_line(const ads_point extrusion);

// Appends a line to a page.
void page_add(nlist** page, const std::string& line);

// The lines of the record's page; 0 (page empty) for a kind without one.
int entity_page_lines(const ent_any& any, nlist** page);
// A new list in the dialog's "list1" of the page's lines; the open inspector keeps the page (in
// place of the one it showed before), else the page goes here.
void page_list_show(ads_hdlg dlg, nlist_ptr page);
// Header tiles and the page list "list1" of the dialog; an unknown kind alerts.
void entity_page(ads_hdlg dlg, const ent_any& any);

// The extended-data view of a chain (the items after -3), and the whole data list view of an
// entity list; neither opens for an empty chain. dcl_id is the loaded entinfo.dcl.
void xdata_view(int dcl_id, const resbuf* xdata);
void raw_view(int dcl_id, const resbuf* list);
// The entry of the application list with this index shown in the view's "list1".
void xdata_app_show(ads_hdlg dlg, const nlist* apps, int index);

// Runs the inspector over the list (INDEX, ENAME per node). With load set entinfo.dcl is loaded
// and unloaded here, else dcl_id is the loaded one.
void inspect_entities(nlist* entities, int count, int load, int dcl_id);

int cmd_entdb();
int cmd_nentdb();
int cmd_entcontrol();
int cmd_entdb_raw();
