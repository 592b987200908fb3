// Error reporting: the program's numbered errors and warnings and the host's error number,
// shown in an alert box while a dialog is active and on the command line otherwise.
#pragma once

// The host's modal alert box with the text.
void show_alert(const char* text);
// 1 when a dialog box is active (bit 8 of cmdactive); with alert non-zero also tells the user.
int dialog_active(int alert);
// A notice: the alert box during a dialog, else a new command-line line with the text.
void show_msg(const char* text);
// An error text that carries its own leading "\n"; null shows nothing. With spy on, a pending
// host error number is reported right after it.
void show_error(const char* text);

// The program's numbered messages, by the number each has always been shown and stored under.
enum class msg_code : int {
    dbase_access = -1000,       // "Could not access ACAD dbase, ent_assoc(N)."
    entget_failed = -1001,
    entmod_failed = -1002,
    entmake_failed = -1003,
    entlast_failed = -1004,
    command_failed = -2000,     // "Could not execute the TEXT command."
    bad_file_format = -2001,
    file_read = -2002,          // "Could not open file \"TEXT\" (read)."
    file_write = -2003,
    temp_read = -2004,
    temp_write = -2005,
    entnext_failed = -2006,
    unknown_keyword = -2007,
    kword_null = -2008,
    setvar_failed = -2009,
    getvar_failed = -2010,
    var_save_failed = -2011,
    var_restore_failed = -2012,
    xdata_format = -2013,       // "Xdata for tag N ... not in expected format."
    ecs_to_wcs = -2014,
    ecs_to_ucs = -2015,
    ucs_to_ecs = -2016,
    ucs_to_wcs = -2017,
    wcs_to_ecs = -2018,
    wcs_to_ucs = -2019,
    dcs_translate = -2020,
    translate = -2021,
    safety_vertex = -2022,
    ade_var_format = -2023,
    lisp_bad_arg = -2024,       // "(LISP) Invalid argument #N passed to function."
    lisp_few_args = -2025,
    lisp_bad_args = -2026,
    invoke_failed = -2027,
    dcl_key = -2028,
    bad_restype = -2029,
};

// "\nU_ERROR: " and the message of code; text and number are its argument where it takes one.
void report_u_error(msg_code code, const char* text, int number);
// File and extended-data notices (file_read .. temp_write, xdata_format, ade_var_format).
void report_warning(msg_code code, const char* text, int number);
// The same by number, for codes kept as numbers (tables, a caller's own code).
void report_u_error(int code, const char* text, int number);
void report_warning(int code, const char* text, int number);
// Shows the host's pending error number ("\nADS ERROR: ...") and clears it.
void report_ads_errno();

// The host's text for an error number (1 to 85), "Unknown error." for any other.
const char* ads_errno_text(int number);
