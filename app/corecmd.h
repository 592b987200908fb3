// The small commands of the core: menus, style-record branding, help, the configuration
// listing, the about slides and the abbreviations notice. Handlers of the command table.
#pragma once

int cmd_menuload();
int cmd_menuunload();
int cmd_brand();
int cmd_help();
int cmd_cfg();
int cmd_about();
int cmd_abbrev_msg();
