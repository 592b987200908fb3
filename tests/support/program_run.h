// Whole runs of the program inside the host, for the tools' tests: a fresh install tree of the
// shipped support folders, the program started on its path in that tree with the input set by
// the caller, and what a run leaves behind let go. Readers of the result-buffer lists the host
// gives back afterwards.
#pragma once

#include "ads.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

namespace planx::test {

// A fresh session and program wiring, a temporary folder named after prefix holding install/
// with the shipped support folders named (and its tmp folder), and an empty transcript.
void program_run_begin(std::optional<TempDir>& tmp, const char* prefix, std::filesystem::path& install,
                       std::initializer_list<const char*> folders);
// The program run once on the input set (its end sends RQEND).
void program_run(const std::filesystem::path& install);
// The program's state, directories, variable stack and session let go; the temporary folder too.
void program_run_end(std::optional<TempDir>& tmp);

// The first item of the list with the group code, or null.
const resbuf* rb_group(const resbuf* list, int code);
// An extended-data item's value as text (reals to 15 digits, points as x,y,z).
std::string rb_item_text(const resbuf* rb);

}  // namespace planx::test
