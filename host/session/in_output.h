// What the application shows besides prompts: the screen mode, status and screen-menu boxes,
// help and menu calls, kept so that tests can read them.
//
// Scripted events for ads_grread and ads_usrbrk (one line each):
//   #key C       a key press: one character, or its code as a number ("#key 13", "#key 32" for a
//                blank); "#key" alone is RETURN
//   #pick x,y[,z]  a picked point (type 3)
//   #drag x,y[,z]  a cursor position (type 5), seen only when tracking is asked for; else skipped
//   #break       a user break: ads_usrbrk answers 1 and takes the line; at a prompt it cancels
// At ads_grread a point line is a pick, an empty line RETURN, any other line the key of its first
// character, and "^C" a cancel.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace planx::host {

struct HelpCall {
    std::string file;
    std::string topic;
    int command = 0;
};

struct ScreenState {
    enum Mode { Graphics, Text } mode = Graphics;
    int text_pages = 0;                  // ads_textpage calls
    std::map<int, std::string> boxes;    // ads_grtext: -2 status box, -1 mode box, 0.. menu boxes
    std::vector<HelpCall> help_calls;
    std::vector<std::string> menu_commands;
};

ScreenState& screen();
void reset_screen();

}  // namespace planx::host
