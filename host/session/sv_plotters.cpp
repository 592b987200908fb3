/*
 * Holds the session's plotter list, reading it from the data folder on first use unless a caller
 * has supplied one. Lookups by name or by PLOTTER go through sv_plotters, so they trigger that
 * read too.
 */
#include "host/session/sv_plotters.h"

#include "host/files/fil_data.h"
#include "host/session/host_session.h"
#include "host/session/sv_vars.h"
#include "platform/fs/fs_path.h"

namespace planx::host {

namespace {

struct State {
    bool loaded = false;
    std::vector<files::PlotterDef> list;
};

State& state() { return session().part<State>(); }

}  // namespace

const std::vector<files::PlotterDef>& sv_plotters() {
    State& s = state();
    if (!s.loaded) {
        // Set before the read, so a failed read is not tried again.
        s.loaded = true;
        std::string why;
        // A host without the list has no plotter configured.
        if (!files::plt_read_plotters(files::data_file("plotters.txt"), s.list, why)) s.list.clear();
    }
    return s.list;
}

void sv_set_plotters(std::vector<files::PlotterDef> list) {
    State& s = state();
    // Keeps a later sv_plotters from reading the file over this list.
    s.loaded = true;
    s.list = std::move(list);
}

int sv_plotter_index(std::string_view name) {
    const auto& list = sv_plotters();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (fs::iequal(list[i].name, name)) return static_cast<int>(i);
    return -1;
}

const files::PlotterDef* sv_current_plotter() {
    const auto& list = sv_plotters();
    int i = sv_get_int("plotter");
    // An empty list or an index past its end gives null.
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? &list[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace planx::host
