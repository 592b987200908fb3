/*
 * Answers the command with a notice and gives LISP no value.
 */
#include "ads.h"
#include "app/corecmd.h"
#include "core/report.h"

int cmd_abbrev_msg() {
    show_alert("Use Data Mode to insert abbreviations.");
    ads_retvoid();
    return RSRSLT;
}
