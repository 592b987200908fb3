/*
 * Thin helpers over the prompt, settings and dialog calls, which turn their results into strings
 * and flags for the utilities.
 */
#include "drafting/ut_common.h"

#include "adsdlg.h"
#include "core/prompt.h"
#include "core/settings.h"

// The text goes through "%s", so a percent sign in a file or variable name is printed as it is.
void ut_print(const std::string& text) { ads_printf("%s", text.c_str()); }

std::string ut_quoted(const std::string& text) { return "\"" + text + "\""; }

int ut_yes_no(const char* prompt, const char* def, bool& yes) {
    std::string answer;
    if (!prompt_kword_default(0, "Yes No", prompt, def, answer, nullptr)) return 0;
    yes = answer == "Yes";
    return 1;
}

bool ut_tracing() { return planx::settings().spy || planx::settings().verbose; }

std::string ut_tile(void* dlg, const char* key) {
    char buf[256] = {};
    ads_get_tile(static_cast<ads_hdlg>(dlg), key, buf, sizeof buf);
    return buf;
}

ut_dcl::~ut_dcl() {
    if (id > 0) ads_unload_dialog(id);
}
