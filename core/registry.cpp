/*
 * Combines the results of several registrations into one status and words the refusal of a single
 * one for the command line.
 */
#include "core/registry.h"

#include "ads.h"

reg_status reg_all(std::initializer_list<reg_status> results) {
    for (reg_status s : results)
        if (s != reg_status::ok) return s;
    return reg_status::ok;
}

reg_status reg_refuse(reg_status status, const char* what, const std::string& key) {
    if (status == reg_status::ok) return status;
    std::string line = "\nP_ERROR: " + std::string(what) + " " + key +
                       (status == reg_status::duplicate ? " is registered twice." : " cannot be registered.");
    // Printed through %s because a key may hold a percent sign.
    ads_printf("%s", line.c_str());
    return status;
}
