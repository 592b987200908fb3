/*
 * Turns message codes and the host's errno into text and puts it where the user can see it.
 * report_u_error() and report_warning() look the code up in a constant table, compose the line
 * with its text or number argument and hand it to show_error(), which picks the alert box or the
 * command line by asking dialog_active(). The state they share is the host's errno variable, which
 * report_ads_errno() reads, sets to zero and then shows.
 */
#include "core/report.h"

#include "ads.h"
#include "core/hostcall.h"
#include "core/names.h"
#include "core/path_shown.h"
#include "core/settings.h"

#include <iterator>
#include <string>

using planx::settings;

namespace {

// The host's error texts by number, from 1.
const char* const errno_texts[] = {
    "Invalid symbol table name.",
    "Invalid entity or selection set name.",
    "Exceeded maximum number of selection sets.",
    "Invalid selection set.",
    "Improper use of Block definition entity.",
    "Improper use of Xref entity.",
    "Entity selection: pick failed.",
    "End of entity file.",
    "End of Block definition file.",
    "Failed to find last entity.",
    "Illegal attempt to delete viewport entity.",
    "Operation not allowed during PLINE.",
    "Invalid handle.",
    "Handles not enabled.",
    "Invalid arguments in coordinate transform request.",
    "Invalid space in coordinate transform request.",
    "Invalid use of deleted entity.",
    "Invalid table name.",
    "Invalid table function argument.",
    "Attempt to set a read-only variable (SETVAR).",
    "Zero value not allowed (SETVAR).",
    "Value out of range (SETVAR).",
    "Complex REGEN in progress.",
    "Attempt to change entity type.",
    "Bad layer name.",
    "Bad linetype name.",
    "Bad color name.",
    "Bad text style name.",
    "Bad shape name.",
    "Bad field for entity type.",
    "Attempt to modify deleted entity.",
    "Attempt to modify SEQEND subentity.",
    "Attempt to change handle.",
    "Attempt to modify Viewport visibility.",
    "Entity on locked layer.",
    "Bad entity type.",
    "Bad PLINE enity.",
    "Incomplete complex entity in Block.",
    "Invalid Block name field.",
    "Duplicate Block flag fields.",
    "Duplicate Block name fields.",
    "Bad normal vector.",
    "Missing Block name.",
    "Missing Block falgs.",
    "Invalid anonymous Block.",
    "Invalid Block definition enity.",
    "Mandatory field missing.",
    "Unrecognized XDATA type.",
    "Improper nesting of list in XDATA.",
    "Improper location of APPID field.",
    "Exceeded maximum XDATA size.",
    "Entity selection: null response.",
    "Duplicate APPID.",
    "Attempt to make or modify VIEWPORT entity.",
    "Attempt to make or modify an XREF, XDEF, or XDEP.",
    "ads_ssget() filter: unexpected end of list.",
    "ads_ssget() filter: missing test operand.",
    "ads_ssget() filter: invalid opcode (-4) string.",
    "ads_ssget() filter: improper nesting.",
    "ads_ssget() filter: mismatched begin/end clause.",
    "ads_ssget() filter: wrong # of args in conditional clause.",
    "ads_ssget() filter: exceeded maximum nesting.",
    "ads_ssget() filter: invalid group code.",
    "ads_ssget() filter: invalid string test.",
    "ads_ssget() filter: invalid vector test.",
    "ads_ssget() filter: invalid real test.",
    "ads_ssget() filter: invalid integer test.",
    "Digitizer is not a tablet.",
    "Tablet is not calibrated.",
    "Invalid arguments to ads_tablet().",
    "Unable to allocate new result buffer.",
    "NULL pointer was passed.",
    "Cannot open executable file.",
    "Application already loaded.",
    "Maximum number of applications already loaded.",
    "Unable to execute application.",
    "Incompatible version number.",
    "Unable to unload nested application.",
    "Application refused to unload.",
    "Application is not currently loaded.",
    "Not enough memory to load application.",
    "Non-uniformly scaled matrix.",
    "Invalid symbol name.",
    "Invalid symbol value.",
    "Operation not allowed while dialog active.",
};
// Host number n is entry n - 1, so a line left out or added would shift the texts after it. The
// count catches that at compile time, though not two lines swapped.
static_assert(std::size(errno_texts) == 85);

// How a message takes its argument.
enum class arg { none, text, number };

// Rows are found by code, not by position, so their order is free; a code should stand once in a
// table because the first match wins.
struct message {
    msg_code code;
    const char* before;  // text before the argument (the whole text when arg::none)
    arg kind;
    const char* after;
};

// Messages of report_u_error, after the "\nU_ERROR: " prefix.
const message u_errors[] = {
    {msg_code::dbase_access, "Could not access ACAD dbase, ent_assoc(", arg::number, ")."},
    {msg_code::entget_failed, "Could not retrieve entity data, ads_entget().", arg::none, ""},
    {msg_code::entmod_failed, "Could not modify entity, ads_entmod().", arg::none, ""},
    {msg_code::entmake_failed, "Could not make entity, ads_entmake().", arg::none, ""},
    {msg_code::entlast_failed, "Could not retrieve last entity, ads_entlast().", arg::none, ""},
    {msg_code::command_failed, "Could not execute the ", arg::text, " command."},
    {msg_code::bad_file_format, "Bad file format in \"", arg::text, "\"."},
    {msg_code::file_read, "Could not open file \"", arg::text, "\" (read)."},
    {msg_code::file_write, "Could not open file \"", arg::text, "\" (write)."},
    {msg_code::entnext_failed, "Could not search entity data, ads_entnext().", arg::none, ""},
    {msg_code::unknown_keyword, "Unrecognized keyword \"", arg::text, "\" encountered."},
    {msg_code::kword_null, "RTKWORD returned but kword passed as NULL!", arg::none, ""},
    {msg_code::setvar_failed, "Could not set value of AutoCAD variable \"", arg::text, "\"."},
    {msg_code::getvar_failed, "Could not get value of AutoCAD variable \"", arg::text, "\"."},
    {msg_code::var_save_failed, "Could not save value of AutoCAD variable \"", arg::text, "\"."},
    {msg_code::var_restore_failed, "Could not restore value of AutoCAD variable \"", arg::text, "\"."},
    {msg_code::xdata_format, "Xdata for tag ", arg::number, " not in expected format."},
    {msg_code::ecs_to_wcs, "Could not translate point from ECS to WCS.", arg::none, ""},
    {msg_code::ecs_to_ucs, "Could not translate point from ECS to UCS.", arg::none, ""},
    {msg_code::ucs_to_ecs, "Could not translate point from UCS to ECS.", arg::none, ""},
    {msg_code::ucs_to_wcs, "Could not translate point from UCS to WCS.", arg::none, ""},
    {msg_code::wcs_to_ecs, "Could not translate point from WCS to ECS.", arg::none, ""},
    {msg_code::wcs_to_ucs, "Could not translate point from WCS to UCS.", arg::none, ""},
    {msg_code::dcs_translate, "Could not translate point.", arg::none, ""},
    {msg_code::translate, "Could not translate point.", arg::none, ""},
    {msg_code::safety_vertex, "Entmake of safety vertex failed.", arg::none, ""},
    {msg_code::ade_var_format, "Xdata for ADE var ", arg::text, " missing or not in expected format."},
    {msg_code::lisp_bad_arg, "(LISP) Invalid argument #", arg::number, " passed to function."},
    {msg_code::lisp_few_args, "(LISP) Not enough arguments passed to function.", arg::none, ""},
    {msg_code::lisp_bad_args, "(LISP) Incorrect arguments passed to function.", arg::none, ""},
    {msg_code::invoke_failed, "Could not ads_invoke() \"", arg::text, "\" function."},
    {msg_code::dcl_key, "Unexpected DCL key \"", arg::text, "\"."},
    {msg_code::bad_restype, "Unexpected RESTYPE ", arg::number, ""},
};

// These rows start with their own newline because report_warning() adds no prefix. Codes such as
// file_read are in u_errors too, without the newline, since report_u_error() supplies it there.
const message warnings[] = {
    {msg_code::file_read, "\nCould not open file \"", arg::text, "\" (read)."},
    {msg_code::file_write, "\nCould not open file \"", arg::text, "\" (write)."},
    {msg_code::temp_read, "\nCould not open temp file \"", arg::text, "\" (read)."},
    {msg_code::temp_write, "\nCould not open temp file \"", arg::text, "\" (write)."},
    {msg_code::xdata_format, "\nWARNING: Xdata for tag ", arg::number, " missing or not in expected format."},
    {msg_code::ade_var_format, "\nWARNING: Xdata for ADE var ", arg::text, " missing or not in expected format."},
};

// The table size is deduced from the array, so one search serves both tables. Null means that the
// table has no row for the code, which the callers turn into an unknown-error text.
template <std::size_t N>
const message* find(const message (&table)[N], msg_code code) {
    for (const auto& m : table)
        if (m.code == code) return &m;
    return nullptr;
}

// Composes a message with its argument as plain text; the argument is never read as a format.
std::string compose(const message& m, const std::string& text, int number) {
    // For file_read in u_errors and the text A.DAT this joins up as: Could not open file "A.DAT"
    // (read). With arg::none both arguments are ignored.
    std::string s = m.before;
    if (m.kind == arg::text) s += text;
    else if (m.kind == arg::number) s += std::to_string(number);
    s += m.after;
    return s;
}

// These are bad_file_format, file_read and file_write, whose text argument is a file name.
bool is_path_code(int code) { return code == -2001 || code == -2002 || code == -2003; }

// Codes of failed database and system-variable calls, for which the host may hold an errno that
// says more.
bool reports_errno_first(int code) {
    switch (code) {
    case -1000: case -1001: case -1002: case -1004:
    case -2006: case -2009: case -2010: case -2011: case -2012:
        return true;
    default:
        return false;
    }
}

}  // namespace

const char* ads_errno_text(int number) {
    // The check comes before the index: 1 reads entry 0 and 85 reads entry 84, while 0 and 86 get
    // the fallback.
    if (number < 1 || number > static_cast<int>(std::size(errno_texts))) return "Unknown error.";
    return errno_texts[number - 1];
}

void show_alert(const char* text) { ads_alert(text ? text : ""); }

int dialog_active(int alert) {
    resbuf rb{};
    // A failed read counts as no dialog, so messages then go to the command line.
    if (ads_getvar("cmdactive", &rb) != RTNORM) return 0;
    // The type code says which union member is valid; a type other than these two counts as 0.
    int value = rb.restype == RTLONG ? rb.resval.rlong : (rb.restype == RTSHORT ? rb.resval.rint : 0);
    // Only the bit of value 8 matters: 9 (8 + 1) means a dialog is active, 1 does not.
    if (!(value & 8)) return 0;
    if (alert) show_alert("P-ERROR:\nA Dialog is active and is preventing the use of a function!");
    return 1;
}

// The newline is added only on the command line; the alert box gets the bare text. Printing
// through %s keeps percent signs in the text from being read as formats.
void show_msg(const char* text) {
    if (!text) text = "";
    if (dialog_active(0)) show_alert(text);
    else ads_printf("\n%s", text);
}

void show_error(const char* text) {
    if (text) {
        if (dialog_active(0)) show_alert(text);
        else ads_printf("%s", text);
    }
    // report_ads_errno() shows its line through this function, so the two call each other. That
    // ends because errno is set to zero before the line is shown, and the second pass then finds
    // nothing pending.
    if (settings().spy) report_ads_errno();
}

void report_u_error(int code, const char* text, int number) {
    // Path arguments are shown as the file system spells them.
    std::string arg = text ? text : "";
    if (is_path_code(code)) arg = path_shown(arg);
    if (code == -2000) host_command_cancel();
    // The host's line comes before the program's own. This also sets errno to zero, so with spy on
    // show_error() does not repeat the same error after the message.
    if (reports_errno_first(code)) report_ads_errno();
    // msg_code has int as its fixed underlying type, so any number may be cast to it; one without
    // a row, such as -2004, gives the unknown-error text.
    const message* m = find(u_errors, static_cast<msg_code>(code));
    std::string line = "\nU_ERROR: ";
    line += m ? compose(*m, arg, number) : "Unknown Error!";
    show_error(line.c_str());
}

// A scoped enum does not convert to int by itself; the cast picks the overload that does the work.
void report_u_error(msg_code code, const char* text, int number) {
    report_u_error(static_cast<int>(code), text, number);
}

void report_warning(msg_code code, const char* text, int number) {
    report_warning(static_cast<int>(code), text, number);
}

// Unlike report_u_error(), this neither cancels a command nor shows the host's errno first; with
// spy on, errno still follows through show_error().
void report_warning(int code, const char* text, int number) {
    std::string arg = text ? text : "";
    // From file_read (-2002) down to temp_write (-2005) the text is a file name.
    if (code <= -2002 && code >= -2005) arg = path_shown(arg);
    const message* m = find(warnings, static_cast<msg_code>(code));
    std::string line = m ? compose(*m, arg, number) : "\nN_ERROR: Unknown Error!";
    show_error(line.c_str());
}

void report_ads_errno() {
    resbuf rb{};
    if (ads_getvar("errno", &rb) != RTNORM || rb.restype != RTSHORT) {
        // Goes straight to the alert box: with spy on, show_error() would call back here, and a
        // read that keeps failing would never end.
        show_alert("U_ERROR: ads_getvar() failing badly!");
        return;
    }
    if (rb.resval.rint == 0) return;
    std::string line = "\nADS ERROR: ";
    line += ads_errno_text(rb.resval.rint);
    // ads_setvar() takes the value in a result buffer, whose type code has to suit the variable: a
    // short, as read above.
    resbuf zero{};
    zero.restype = RTSHORT;
    zero.resval.rint = 0;
    ads_setvar("errno", &zero);
    show_error(line.c_str());
}
