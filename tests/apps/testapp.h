// A small application for exercising the host's link: it serves the request loop the way the
// real program does and registers a handful of commands and LISP functions.
#pragma once

int testapp_main(int argc, char** argv);

// What the application saw, for tests.
struct TestAppLog {
    int loads = 0, saves = 0, ends = 0, quits = 0, unloads = 0;
    int registered = 0;          // functions registered on the last load
    bool registration_failed = false;
    bool load_arm_alloc_failure = false;  // C:TA_ALLOC asks for an allocation that fails
};
TestAppLog& testapp_log();
