// The numbered messages of the styled tools (codes -3000 to -3033): errors that stop an action
// in an alert box, counts and traces on the command line.
#pragma once

// text: as the callers use it, the kind's display name unless the message says otherwise; text2
// the second name; count for the counting messages. The print's or the alert's result.
int style_message(int code, const char* text, const char* text2, long count);
