// What the file-reader harnesses share: one scratch folder a run, and the program state a reader
// looks up. Header-only: every harness is a program of its own.
#pragma once

#include "core/nlist.h"
#include "core/settings.h"
#include "host/session/tr_transcript.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

// A new folder planx-fuzz-<tag>-XXXXXX in the temporary directory (std::abort when it cannot be
// made). Messages go nowhere and are not kept from here on: the run is long.
inline std::filesystem::path fuzz_scratch(const char* tag) {
    std::string tmpl =
        (std::filesystem::temp_directory_path() / ("planx-fuzz-" + std::string(tag) + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) std::abort();
    planx::host::transcript().set_output(nullptr);
    planx::host::transcript().set_capture(false);
    return std::filesystem::path(tmpl);
}

struct fuzz_unit {
    const char* name;
    const char* abbrev;
};

// The base units a style file may name, numbered in order; those abbreviated "m..." are metric.
inline void fuzz_base_units(std::initializer_list<fuzz_unit> units) {
    int index = 0;
    for (const fuzz_unit& u : units) {
        nlist* n = nlist_new(u.name, u.abbrev, nullptr, u.abbrev[0] == 'm', 2, 0.0, nullptr, nullptr);
        n->INDEX = index++;
        nlist_insert(slot_of(planx::settings().baseunits), n, NLIST_LAST);
    }
}
