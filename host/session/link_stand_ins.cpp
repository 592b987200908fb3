// The rendering add-on's stand-in (rdx90): it names its material file (the host's rdx90.mat) and
// keeps the handle of the drawing's material polymesh that the program tells it, and gives it
// back when asked. Nothing else of the add-on is there.
#include "host/session/link_stand_ins.h"

#include "host/session/in_findfile.h"
#include "host/session/link_rb.h"
#include "host/session/link_session.h"

#include <cctype>
#include <memory>

namespace planx::host {

namespace {

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void load_rdx90() {
    auto handle = std::make_shared<std::string>();
    auto get_matfile = [](const resbuf*, resbuf** result) {
        std::optional<std::string> path = find_file("rdx90.mat");
        if (!path) return RTERROR;
        *result = link::rb_string(*path);
        return *result ? RTNORM : RTERROR;
    };
    // No handle told yet: no answer, so the program looks for the polymesh itself.
    auto get_pmesh = [handle](const resbuf*, resbuf** result) {
        if (handle->empty()) return RTNORM;
        *result = link::rb_string(*handle);
        return *result ? RTNORM : RTERROR;
    };
    auto set_pmesh = [handle](const resbuf* args, resbuf**) {
        if (!args || args->restype != RTSTR || !args->resval.rstring) return RTERROR;
        *handle = args->resval.rstring;
        return RTNORM;
    };
    load_stand_in("rdx90.exp", {{"C:NRV_RDX90_GET_MATFILE", get_matfile},
                                {"C:NRV_RDX90_GET_PMESH", get_pmesh},
                                {"C:NRV_RDX90_SET_PMESH", set_pmesh}});
}

}  // namespace

std::vector<std::string> stand_in_names() { return {"rdx90"}; }

bool load_named_stand_in(const std::string& name) {
    if (lower(name) == "rdx90") {
        load_rdx90();
        return true;
    }
    return false;
}

}  // namespace planx::host
