// HELP: the host's own help at the console, which has no help window. The topic asked for (a
// command name; RETURN for the contents) is printed from the host's help file, as the help
// viewer prints an application's topics.
#include "host/commands/cmd_table.h"
#include "host/db/db_drawing.h"
#include "host/files/fil_data.h"
#include "host/files/fil_text.h"
#include "host/session/in_help.h"
#include "host/session/tr_transcript.h"

namespace planx::host::cmd {

Task cmd_help(Ctx& c) {
    Reply r = co_await c.ask("Command name (RETURN for list): ", kEmpty | kText);
    std::string topic = r.kind == Reply::Text ? files::fil_trim(r.text) : std::string();
    // A name as typed at the command line: "_" (the English name), "." (the built-in one), "'"
    // (transparent) in front.
    while (!topic.empty() && (topic[0] == '_' || topic[0] == '.' || topic[0] == '\'')) topic.erase(0, 1);
    const std::string file = files::data_file("acad.hlp");
    const std::string shown = help_shown(file, db::upper(topic));
    if (shown.empty()) c.fail("Cannot find help file \"" + file + "\".");
    transcript().print(shown);
}

}  // namespace planx::host::cmd
