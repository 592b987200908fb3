// The application's functions as the host knows them: names defined with ads_defun, handlers
// registered with ads_regfunc, and the dispatch frames of calls in progress (ads_getfuncode,
// ads_getargs and the ads_ret* calls work on the innermost one).
#pragma once

#include "ads.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace planx::host::link {

using Handler = int (*)(void);

struct CallResult {
    int status = RTNORM;       // RTNORM, or RTERROR when there is no handler or it answered RSERR
    resbuf* value = nullptr;   // owned by the receiver; null for nil or nothing
    bool is_void = false;      // ads_retvoid: nothing to print
    bool is_list = false;      // ads_retlist: the chain is the elements of a list
    int handler_result = 0;
};

// The code defined for a name (without regard to case), or none.
std::optional<int> find_function(const std::string& name);
// All names the application has defined, upper case, in code order.
std::vector<std::string> function_names();
bool has_handler(int code);
// Counts every change to the names (defined, renamed, undefined, cleared), so that a copy of
// them needs renewing only when it moved.
std::uint64_t function_names_version();

// Calls the handler of a code with a copy of the arguments, as the client library does for
// RQSUBR; the value is what the last ads_ret* call before the handler returned gave.
CallResult call_function(int code, const resbuf* args);

// Test hooks: refuse ads_defun or ads_regfunc at the given code (-1: none).
void refuse_defun_at(int code);
void refuse_regfunc_at(int code);

// Forgets every definition (unload, or a new session).
void clear_functions();

// Depth of dispatch frames in progress (0 outside every handler).
int dispatch_depth();
// The code of the outermost call in progress, none outside every handler.
std::optional<int> outermost_call();
// The name defined for a code (the last one given), empty when none.
std::string function_name(int code);

// A frame for a call the program answers itself (RQSUBR handed to it): pushed before the
// request goes out and popped with the result when its answer comes back.
void push_frame(int code, const resbuf* args);
CallResult pop_frame();

}  // namespace planx::host::link
