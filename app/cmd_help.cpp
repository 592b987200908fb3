#include "ads.h"
#include "app/corecmd.h"
#include "core/context.h"
#include "core/help.h"
#include "core/hooks.h"

#include <string>

// The program's help file at its contents.
int cmd_help() {
    if (!hook_true_3()) return RSRSLT;
    cmd_entry(CMD_NO_MLSTATUS | CMD_NO_UNDO);
    std::string topic;
    show_help(nullptr, &topic);
    cmd_exit();
    return RSRSLT;
}
