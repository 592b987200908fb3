// A recorder in the table of host calls: every host command request is logged as its items
// joined with "|" (texts as sent, integers as decimals, reals with %g, points as x,y,z, "" for
// the empty request) and answered without reaching the host. File searches still go to the
// host. One recorder installed at a time; it puts the host's own calls back when it goes.
#pragma once

#include "ads.h"

#include <functional>
#include <string>
#include <vector>

namespace planx::test {

class HostCallsRecorder {
public:
    HostCallsRecorder() = default;
    ~HostCallsRecorder();
    // Puts the recorder in the table (over whatever the table held), or the host's own calls back.
    void install();
    void uninstall();
    HostCallsRecorder(const HostCallsRecorder&) = delete;
    HostCallsRecorder& operator=(const HostCallsRecorder&) = delete;

    std::vector<std::string> requests;
    // The answer to a request; RTNORM when not set.
    std::function<int(const std::string& request)> answer;
};

// One request as the recorder logs it.
std::string request_text(const resbuf* list);

}  // namespace planx::test
