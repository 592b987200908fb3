/*
 * Runs the menu loading and unloading routines, each between the command context's entry and exit.
 */
#include "ads.h"
#include "app/corecmd.h"
#include "core/context.h"
#include "core/menu.h"

int cmd_menuload() {
    cmd_entry(0);
    menu_load();
    cmd_exit();
    return RSRSLT;
}

int cmd_menuunload() {
    cmd_entry(0);
    menu_unload();
    cmd_exit();
    return RSRSLT;
}
