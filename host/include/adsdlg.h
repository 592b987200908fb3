/* The host's programmable dialog calls. C linkage; the program drives its dialogs through these as it
 * would through the CAD host's own dialog library. */
#ifndef PLANX_ADSDLG_H
#define PLANX_ADSDLG_H

#include "ads.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque handles: a dialog opened by ads_new_dialog, and a tile as handed to a callback. */
typedef void *ads_hdlg;
typedef void *ads_htile;

/* What a tile callback receives. The value text and the handles are valid during the call only. */
typedef struct {
    ads_hdlg dialog;
    ads_htile tile;
    char *value;
    void *client_data;
    int reason;
    long x, y;
} ads_callback_packet;

typedef void (*CLIENTFUNC)(ads_callback_packet *cpkt);
#define NULLCB ((CLIENTFUNC)0)
#define BAD_DIALOG ((ads_hdlg)0)

/* Callback reasons. */
#define CBR_SELECT 1
#define CBR_LOST_FOCUS 2
#define CBR_DRAG 3
#define CBR_DOUBLE_CLICK 4

/* Dialog end statuses; values from DLGSTATUS on are the application's own. */
#define DLGALLDONE (-1)
#define DLGCANCEL 0
#define DLGOK 1
#define DLGSTATUS 2

/* ads_mode_tile modes. */
#define MODE_ENABLE 0
#define MODE_DISABLE 1
#define MODE_SETFOCUS 2
#define MODE_SETSEL 3
#define MODE_FLIP 4

/* ads_start_list operations. */
#define LIST_CHANGE 1
#define LIST_APPEND 2
#define LIST_NEW 3

/* Longest tile value the host keeps, without the terminating zero. */
#define TILE_STR_LIMIT 255

int ads_load_dialog(const char *dclfile, int *dcl_id);
int ads_unload_dialog(int dcl_id);
int ads_new_dialog(const char *dlgname, int dcl_id, CLIENTFUNC def_callback, ads_hdlg *hdlg);
int ads_start_dialog(ads_hdlg hdlg, int *status);
int ads_done_dialog(ads_hdlg hdlg, int status);
int ads_term_dialog(void);

int ads_action_tile(ads_hdlg hdlg, const char *key, CLIENTFUNC tilefunc);
int ads_set_tile(ads_hdlg hdlg, const char *key, const char *value);
int ads_get_tile(ads_hdlg hdlg, const char *key, char *value, int maxlen);
int ads_get_attr(ads_hdlg hdlg, const char *key, const char *attr, char *value, int len);
int ads_get_attr_string(ads_htile tile, const char *attr, char *value, int len);
int ads_mode_tile(ads_hdlg hdlg, const char *key, short mode);
int ads_client_data_tile(ads_hdlg hdlg, const char *key, void *clientdata);

int ads_start_list(ads_hdlg hdlg, const char *key, short operation, short index);
int ads_add_list(const char *item);
int ads_end_list(void);

int ads_dimensions_tile(ads_hdlg hdlg, const char *key, short *cx, short *cy);
int ads_start_image(ads_hdlg hdlg, const char *key);
int ads_fill_image(short x1, short y1, short width, short height, short color);
int ads_vector_image(short x1, short y1, short x2, short y2, short color);
int ads_slide_image(short x1, short y1, short width, short height, const char *slnam);
int ads_end_image(void);

#ifdef __cplusplus
}
#endif

#endif
