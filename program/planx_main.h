// planxwin's entry: the request loop that serves the host.
#pragma once

// Opens the link and answers the host's requests one at a time. Never returns normally: the
// process ends through ads_exit (status 1 after a broken link).
int planx_main(int argc, char** argv);
