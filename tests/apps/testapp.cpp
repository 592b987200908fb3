/*
 * Runs a request loop against the host and answers it with small commands and LISP functions that
 * exercise prompts, results, nested calls, entity making, dialogs and cancelling. testapp_main
 * waits in ads_link; a load request registers the kTable entries under their index, after which
 * the link calls the handlers itself, so function requests have no case in the switch. Handlers
 * other than cmd_exit set their value through an ads_ret call and return a status. What was seen
 * is counted in the one TestAppLog that testapp_log returns.
 */
#include "testapp.h"

#include "ads.h"
#include "adsdlg.h"
#include "host/db/db_resbuf.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using chain = planx::db::ResbufPtr;

int cmd_hello() {
    ads_printf("\nHello from the test application.");
    ads_retvoid();
    return RSRSLT;
}

// Asks one of each kind, printing what it got.
int cmd_ask() {
    int n = 0;
    // ads_initget holds for the next prompt alone, so each keyword list stands right before its
    // own call. Here Enter, zero and negatives are refused, and Auto comes back as RTKWORD.
    ads_initget(RSG_NONULL | RSG_NOZERO | RSG_NONEG, "Auto");
    int rc = ads_getint("\nNumber of copies or [Auto]: ", &n);
    if (rc == RTKWORD) {
        char kw[133];
        std::strcpy(kw, "?");
        ads_printf("\nKeyword answer.");
    } else if (rc == RTNORM) {
        ads_printf("\nCopies: %d", n);
    } else {
        ads_printf("\nCancelled (%d).", rc);
        ads_retvoid();
        return RSRSLT;
    }
    char kw[133];
    // Flag 0 lets Enter through as RTNONE, which is printed as Yes, the default shown in the
    // prompt.
    ads_initget(0, "Yes No");
    rc = ads_getkword("\nContinue? [Yes/No] <Yes>: ", kw);
    ads_printf("\nAnswer: %s (%d)", rc == RTNONE ? "Yes" : kw, rc);
    ads_point p;
    rc = ads_getpoint(nullptr, "\nBase point: ", p);
    if (rc == RTNORM) ads_printf("\nPoint: %.4f,%.4f,%.4f", p[0], p[1], p[2]);
    ads_real d;
    // rc still holds the point prompt's result when the argument is worked out, so p is read as
    // the base point if one was given and not otherwise.
    rc = ads_getdist(rc == RTNORM ? p : nullptr, "\nLength: ", &d);
    if (rc == RTNORM) ads_printf("\nLength: %.4f", d);
    ads_retvoid();
    return RSRSLT;
}

// (TA_ADD a b): the sum, an integer when both are.
int fn_add() {
    struct resbuf* a = ads_getargs();
    if (!a || !a->rbnext) {
        ads_printf("\nTA_ADD: Not enough arguments passed to function.");
        ads_retnil();
        return RSRSLT;
    }
    struct resbuf* b = a->rbnext;
    // Reads a short, long or real as a double. Any other type returns false, and the caller then
    // answers nil without adding.
    auto num = [](const resbuf* r, double* v) {
        if (r->restype == RTSHORT) *v = r->resval.rint;
        else if (r->restype == RTLONG) *v = r->resval.rlong;
        else if (r->restype == RTREAL) *v = r->resval.rreal;
        else return false;
        return true;
    };
    double x, y;
    if (!num(a, &x) || !num(b, &y)) {
        ads_retnil();
        return RSRSLT;
    }
    // 2 and 3 give the integer 5; 2 and 1.5 give the real 3.5, since one real is enough to keep
    // the fraction.
    bool ints = a->restype != RTREAL && b->restype != RTREAL;
    if (ints) ads_retint(static_cast<int>(x + y));
    else ads_retreal(x + y);
    return RSRSLT;
}

// (TA_ECHO ...): the arguments as a list.
int fn_echo() {
    ads_retlist(ads_getargs());
    return RSRSLT;
}

// Calls TA_ADD through ads_invoke while a command runs.
int cmd_nest() {
    {
        // The function's name comes first, then its arguments, and the closing 0 ends the list.
        // Both chain holders free their buffers when the block ends, whichever branch printed.
        const chain args(ads_buildlist(RTSTR, "TA_ADD", RTSHORT, 2, RTSHORT, 3, 0));
        struct resbuf* result = nullptr;
        int rc = ads_invoke(args.get(), &result);
        const chain held(result);
        if (rc == RTNORM && result && result->restype == RTSHORT) ads_printf("\nNested sum: %d", result->resval.rint);
        else ads_printf("\nNested call failed (%d).", rc);
    }
    {
        // A function of an application that is not loaded.
        const chain args(ads_buildlist(RTSTR, "C:NRV_RDX90_GET_MATFILE", 0));
        struct resbuf* result = nullptr;
        int rc = ads_invoke(args.get(), &result);
        const chain held(result);
        ads_printf("\nAbsent application: %s", rc == RTERROR ? "RTERROR" : "other");
    }
    ads_retvoid();
    return RSRSLT;
}

// Three lines: one made directly, one through LINE inside the program's own UNDO group, one
// after it; U takes all three back at once.
int cmd_draw() {
    // The three lines lie at y 0, 1 and 2, so the way each was made can be told from its height.
    auto line = [](double y) {
        ads_point from = {0, y, 0}, to = {10, y, 0};
        const chain rb(ads_buildlist(RTDXF0, "LINE", 10, from, 11, to, 0));
        (void)ads_entmake(rb.get());  // what the drawing holds afterwards is what the test looks at
    };
    line(0);
    // Group and End must pair up around LINE; without the End the group would stay open over the
    // line made next.
    ads_command(RTSTR, "_.UNDO", RTSTR, "_Group", 0);
    ads_point from = {0, 1, 0}, to = {10, 1, 0};
    ads_command(RTSTR, "_.LINE", RT3DPOINT, from, RT3DPOINT, to, RTSTR, "", 0);
    ads_command(RTSTR, "_.UNDO", RTSTR, "_End", 0);
    line(2);
    ads_retvoid();
    return RSRSLT;
}

// The number of live entities in the drawing.
int cmd_count() {
    int n = 0;
    ads_name e;
    // A null name starts at the first entity; after that e is both the entity to step from and the
    // place for the next. An empty drawing gives 0.
    for (int rc = ads_entnext(nullptr, e); rc == RTNORM; rc = ads_entnext(e, e)) ++n;
    ads_printf("\nEntities: %d", n);
    ads_retvoid();
    return RSRSLT;
}

int cmd_color() {
    const chain args(ads_buildlist(RTSTR, "acad_colordlg", RTSHORT, 3, RTT, 0));
    struct resbuf* result = nullptr;
    int rc = ads_invoke(args.get(), &result);
    const chain held(result);
    // A cancelled chooser is a successful call with a null result, so the status and the result
    // are tested separately before rint is read.
    if (rc != RTNORM) ads_printf("\nColour chooser failed.");
    else if (!result) ads_printf("\nColour: cancelled");
    else ads_printf("\nColour: %d", result->resval.rint);
    ads_retvoid();
    return RSRSLT;
}

int cmd_exit() {
    ads_printf("\nLeaving with status 3.");
    ads_exit(3);
    return RSRSLT;
}

// Asks for points until RETURN or a cancel: ends however the input ends.
int cmd_loop() {
    ads_point p;
    int count = 0;
    for (;;) {
        int rc = ads_getpoint(nullptr, "\nNext point: ", p);
        // Enter, a cancel and an input error all leave here; asking again after any of them could
        // loop forever once the input has ended.
        if (rc != RTNORM) break;
        ++count;
    }
    ads_printf("\n%d points.", count);
    ads_retvoid();
    return RSRSLT;
}

int cmd_break() {
    // The limit of 1000 ends the loop when no break arrives; a smaller number in the message shows
    // that one did.
    int steps = 0;
    while (!ads_usrbrk() && steps < 1000) ++steps;
    ads_printf("\nStopped after %d steps.", steps);
    ads_retvoid();
    return RSRSLT;
}

int cmd_grread() {
    int type = 0;
    struct resbuf rb;
    ads_printf("\n -- more --");
    for (;;) {
        int rc = ads_grread(8, &type, &rb);
        if (rc != RTNORM) {
            ads_printf("\nRead cancelled.");
            break;
        }
        // Type 2 is a key press with its character code in rint. It ends the command, while other
        // events are reported and read past.
        if (type == 2) {
            ads_printf("\nKey %d.", rb.resval.rint);
            break;
        }
        ads_printf("\nEvent %d ignored.", type);
    }
    ads_retvoid();
    return RSRSLT;
}

// The test dialog: its values are read when OK is pressed and printed after it closes.
std::string g_dialog_values;

void on_name(ads_callback_packet* p) { ads_printf("\nName set to \"%s\" (reason %d).", p->value, p->reason); }

// Tiles can be read while the dialog is open, so their values are kept in g_dialog_values for
// cmd_dialog to print later. An action on accept replaces the built-in closing, so ads_done_dialog
// has to be called here.
void on_accept(ads_callback_packet* p) {
    char name[64] = "", flag[8] = "", items[32] = "";
    ads_get_tile(p->dialog, "name", name, sizeof name);
    ads_get_tile(p->dialog, "flag", flag, sizeof flag);
    ads_get_tile(p->dialog, "items", items, sizeof items);
    g_dialog_values = std::string("name=") + name + " flag=" + flag + " items=" + items;
    ads_done_dialog(p->dialog, DLGOK);
}

int cmd_dialog() {
    int id = 0;
    ads_hdlg h = nullptr;
    if (ads_load_dialog(PLANX_TESTAPP_DIR "/testapp.dcl", &id) != RTNORM) {
        ads_printf("\nCannot load the test dialog.");
    } else if (ads_new_dialog("ta_dialog", id, NULLCB, &h) != RTNORM) {
        ads_printf("\nCannot open the test dialog.");
        ads_unload_dialog(id);
    } else {
        // Entries are added between the start and end calls. The tile's value is a position as
        // text, so choosing Pine gives items=1.
        ads_start_list(h, "items", LIST_NEW, 0);
        for (const char* item : {"Oak", "Pine", "Birch"}) ads_add_list(item);
        ads_end_list();
        ads_action_tile(h, "name", on_name);
        ads_action_tile(h, "accept", on_accept);
        // Drops the text of an earlier run. ads_start_dialog then returns once the dialog has
        // closed, with the status that closed it.
        g_dialog_values.clear();
        int status = -1;
        ads_start_dialog(h, &status);
        ads_printf("\nDialog closed with status %d.", status);
        if (status == DLGOK) ads_printf("\n%s", g_dialog_values.c_str());
        ads_unload_dialog(id);
    }
    ads_retvoid();
    return RSRSLT;
}

int cmd_alert() {
    ads_alert("Something to know.\nSecond line.");
    ads_retvoid();
    return RSRSLT;
}

struct Entry {
    const char* name;
    int (*handler)();
};

// Transparent at a point prompt: the point halfway between two points, sent to the waiting
// command.
int cmd_mid() {
    ads_point a, b;
    // A failed first prompt skips the second, and either failure sends nothing to the waiting
    // command.
    if (ads_getpoint(nullptr, "\nFirst point: ", a) != RTNORM || ads_getpoint(a, "\nSecond point: ", b) != RTNORM) {
        ads_retvoid();
        return RSRSLT;
    }
    // Halves x and y but keeps the first point's z: (0,0,5) and (10,4,9) give (5,2,5).
    ads_point mid = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, a[2]};
    ads_command(RT3DPOINT, mid, 0);
    ads_retvoid();
    return RSRSLT;
}

// Transparent, but it cancels the command it was typed at (an empty call).
int cmd_stop() {
    ads_command(0);
    ads_retvoid();
    return RSRSLT;
}

// Names with C: can be typed as commands; the others are called from LISP. An entry's position is
// its function code.
const Entry kTable[] = {
    {"C:TA_HELLO", cmd_hello}, {"C:TA_ASK", cmd_ask},     {"TA_ADD", fn_add},
    {"TA_ECHO", fn_echo},      {"C:TA_NEST", cmd_nest},   {"C:TA_COLOR", cmd_color},
    {"C:TA_EXIT", cmd_exit},   {"C:TA_LOOP", cmd_loop},   {"C:TA_BREAK", cmd_break},
    {"C:TA_GRREAD", cmd_grread}, {"C:TA_ALERT", cmd_alert}, {"C:TA_DIALOG", cmd_dialog},
    {"C:TA_DRAW", cmd_draw},   {"C:TA_COUNT", cmd_count}, {"C:TA_MID", cmd_mid},
    {"C:TA_STOP", cmd_stop},
};

// The count starts afresh, so a repeated load does not add to the last one. The first failure
// stops the loop: failing at code 2 leaves registered at 2.
bool register_functions() {
    testapp_log().registered = 0;
    for (int code = 0; code < static_cast<int>(sizeof kTable / sizeof kTable[0]); ++code) {
        if (ads_defun(kTable[code].name, static_cast<short>(code)) != RTNORM) {
            ads_printf("\nU_ERROR: Could not define function \"%s\" ...", kTable[code].name);
            return false;
        }
        if (ads_regfunc(kTable[code].handler, code) != RTNORM) {
            ads_printf("\nU_ERROR: Could not register function \"%s\" ...", kTable[code].name);
            return false;
        }
        ++testapp_log().registered;
    }
    return true;
}

}  // namespace

TestAppLog& testapp_log() {
    static TestAppLog log;
    return log;
}

int testapp_main(int argc, char** argv) {
    ads_init(argc, argv);
    int result = RSRSLT;
    for (;;) {
        // Hands back the outcome of the last request and waits for the next. A negative value
        // means the link itself failed, so the message goes to stdout instead of through the host.
        int rq = ads_link(result);
        if (rq < 0) {
            std::printf("\nTESTAPP: Bad status from ads_link() = %d\n", rq);
            std::fflush(stdout);
            ads_exit(1);
        }
        // Set again for each request, so RSERR from a failed load is not reported for later ones.
        result = RSRSLT;
        switch (rq) {
        case RQXLOAD:
            ++testapp_log().loads;
            testapp_log().registration_failed = !register_functions();
            if (testapp_log().registration_failed) result = RSERR;
            else ads_printf("\nTest application loaded.");
            break;
        case RQSAVE: {
            ++testapp_log().saves;
            struct resbuf rb;
            // ads_getvar allocates the text of a string variable and leaves freeing it to the
            // caller; the type check keeps the free away from other values.
            if (ads_getvar("savename", &rb) == RTNORM && rb.restype == RTSTR) {
                ads_printf("\nTest application saving to %s.", rb.resval.rstring);
                std::free(rb.resval.rstring);
            }
            break;
        }
        case RQEND: ++testapp_log().ends; break;
        case RQQUIT: ++testapp_log().quits; break;
        case RQXUNLD:
            ++testapp_log().unloads;
            ads_printf("\nTest application has been unloaded ... ");
            break;
        default: break;
        }
    }
}
