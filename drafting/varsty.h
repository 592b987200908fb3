// System- and dimension-variable styles: the host variables that list files name printed, saved
// to style files and restored from them, with the current dimension style and its child styles.
#pragma once

#include "ads.h"

#include <string>

// Makes or updates the dimension style from the groups of its table entry (handles and entity
// names of the drawing they came from are not taken), with the text style named (STANDARD,
// after an alert, when the drawing lacks it). 1, or 0 after the alert.
int dimstyle_make(const resbuf* groups, const std::string& name, const std::string& text_style);

int cmd_sysvar_prt();
int cmd_sysvar_sav();
int cmd_sysvar_rst();
int cmd_dimvar_sav();
int cmd_dimvar_rst();
