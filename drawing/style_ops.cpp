#include "drawing/style_ops.h"

#include "doors_windows/door_style.h"
#include "doors_windows/window_style.h"
#include "openings/casing_style.h"
#include "records/rec_style.h"
#include "stairs_roofs/stair_style.h"
#include "walls/wall_style.h"

void style_op_reset(int code) {
    switch (code) {
    case STYLE_WINDOW: window_style_reset(); break;
    case STYLE_DOOR: door_style_reset(); break;
    case STYLE_WALL: wall_style_reset(); break;
    case STYLE_STAIR: stair_style_reset(); break;
    case STYLE_RECORD: rec_style_reset(); break;
    case STYLE_CASING: casing_style_reset(); break;
    default: break;
    }
}

void style_op_decode(int code, resbuf* xdata) {
    switch (code) {
    case STYLE_WINDOW: window_style_from_xdata(xdata); break;
    case STYLE_DOOR: door_style_from_xdata(xdata); break;
    case STYLE_WALL: wall_style_from_xdata(xdata); break;
    case STYLE_STAIR: stair_style_from_xdata(xdata); break;
    case STYLE_RECORD: rec_style_from_xdata(xdata); break;
    case STYLE_CASING: casing_style_from_xdata(xdata); break;
    default: break;
    }
}

void style_op_encode(int code, const char* name, resbuf** out, const nlist* blocks) {
    *out = nullptr;
    switch (code) {
    case STYLE_WINDOW: window_style_to_xdata(name, out, blocks); break;
    case STYLE_DOOR: door_style_to_xdata(name, out, blocks); break;
    case STYLE_WALL: wall_style_to_xdata(name, out); break;
    case STYLE_STAIR: stair_style_to_xdata(name, out, blocks); break;
    case STYLE_RECORD: rec_style_to_xdata(name, out); break;
    case STYLE_CASING: casing_style_to_xdata(name, out, blocks); break;
    default: break;
    }
}

int style_op_write_file(int code, const char* path) {
    switch (code) {
    case STYLE_WINDOW: return window_style_write_file(path);
    case STYLE_DOOR: return door_style_write_file(path);
    case STYLE_WALL: return wall_style_write_file(path);
    case STYLE_STAIR: return stair_style_write_file(path);
    case STYLE_RECORD: return rec_style_write_file(path);
    case STYLE_CASING: return casing_style_write_file(path);
    default: return 0;
    }
}

int style_op_read_file(int code, const char* path) {
    switch (code) {
    case STYLE_WINDOW: return window_style_read_file(path);
    case STYLE_DOOR: return door_style_read_file(path);
    case STYLE_WALL: return wall_style_read_file(path);
    case STYLE_STAIR: return stair_style_read_file(path);
    case STYLE_RECORD: return rec_style_read_file(path);
    case STYLE_CASING: return casing_style_read_file(path);
    default: return 0;
    }
}

int style_op_index_block(int code, resbuf* xdata, nlist* node) {
    switch (code) {
    case STYLE_WINDOW: return window_style_index_block(xdata, node);
    case STYLE_DOOR: return door_style_index_block(xdata, node);
    case STYLE_STAIR: return stair_style_index_block(xdata, node);
    case STYLE_CASING: return casing_style_index_block(xdata, node);
    default: return 0;
    }
}

int style_op_save_mesh(int code) {
    switch (code) {
    case STYLE_WINDOW: return window_style_save_mesh();
    case STYLE_DOOR: return door_style_save_mesh();
    case STYLE_WALL: return wall_style_save_mesh();
    case STYLE_STAIR: return stair_style_save_mesh();
    case STYLE_RECORD: return rec_style_save_mesh();
    case STYLE_CASING: return casing_style_save_mesh();
    default: return 0;
    }
}
