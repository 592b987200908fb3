/*
 * Builds the answers to the host's TEXT command as one linked list and sends them, so that each
 * call places one line of text. The callers first hold the drawing variables with tx_push_vars,
 * turn their angle into an answer with tx_degrees and may ask for a justification. That one comes
 * back with the underscore tx_send compares and passes on.
 */
#include "drafting/tx_place.h"

#include "core/prompt.h"
#include "core/varstack.h"
#include "drafting/dr_hostcmd.h"

#include <cstdio>

int tx_send(const std::string& justification, const ads_point at, bool fixed, double height,
            const std::string& rotation, const std::string& text) {
    resbuf* req = ads_buildlist(RTSTR, "_.TEXT", 0);
    resbuf* tail = req;
    auto add = [&](resbuf* rb) {
        tail->rbnext = rb;
        while (tail->rbnext) tail = tail->rbnext;
    };
    if (justification != "_Left") add(ads_buildlist(RTSTR, "_Just", RTSTR, justification.c_str(), 0));
    add(ads_buildlist(RT3DPOINT, at, 0));
    // TEXT does not ask for a height when the style fixes it; one sent anyway would be taken as
    // the rotation.
    if (!fixed) add(ads_buildlist(RTREAL, height, 0));
    add(ads_buildlist(RTSTR, rotation.c_str(), RTSTR, text.c_str(), 0));
    return dr_send(req, "_.TEXT");
}

std::string tx_degrees(double degrees) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "<<%.15g", degrees);
    return buf;
}

void tx_push_vars() {
    var_push_int("BLIPMODE", 0);
    var_push_int("OSMODE", 0);
    var_push_int("LIMCHECK", 0);
    var_push_int("HIGHLIGHT", 0);
    var_push_real("ANGBASE", 0.0);
    var_push_int("ANGDIR", 0);
}

int tx_ask_justification(std::string& justification) {
    std::string kw;
    if (!prompt_kword_default(0, "Left Ce Middle Right TL TC TR ML MC MR BL BC BR",
                              "\nCenter/Middle/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR/", "Left", kw, nullptr))
        return 0;
    justification = "_" + kw;
    return 1;
}
