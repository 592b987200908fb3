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

// "\nU_ERROR: " and the message of code; text and number are its argument where it takes one.
void report_u_error(int code, const char* text, int number);
// File and extended-data notices (codes -2002 to -2005, -2013, -2023).
void report_warning(int code, const char* text, int number);
// Shows the host's pending error number ("\nADS ERROR: ...") and clears it.
void report_ads_errno();

// The host's text for an error number (1 to 85), "Unknown error." for any other.
const char* ads_errno_text(int number);
