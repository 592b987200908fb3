// Reading the answers of selection prompts: typed points and LISP answers (an entity name, a
// point, a selection set), read as the session's own prompts read them.
#pragma once

#include "ads.h"

#include <string>

namespace planx::select {

// A typed point in the current UCS ("x,y[,z]", "@dx,dy", "dist<angle"); it becomes lastpoint.
bool sel_parse_point(const std::string& text, ads_point out);

struct LispAnswer {
    enum Kind { Failed, Nil, Name, Set, Point, Other } kind = Failed;
    ads_name name = {0, 0};
    ads_point pt = {0, 0, 0};
};

// Evaluates a "(...)" answer; Failed after the error line has been shown.
LispAnswer sel_eval_answer(const std::string& text);

// Prints a line of the host's own on the command line ("\n" + text).
void sel_say(const std::string& text);

}  // namespace planx::select
