// The host runs every program function through here (the command table registers it): the call
// level tells a nested command's context from one a command left open without its exit, and a
// nested frame still open when its function returns is closed for it.
#pragma once

int cmd_dispatch(int (*handler)());
