// A session stand-in for dialog tests: scripted input lines, a record of callbacks, the cmdactive switch.
#pragma once

#include "adsdlg.h"
#include "host/dcl/dcl_engine.h"
#include "host/dcl/dcl_hooks.h"
#include "host/host_setup.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace dcltest {

struct Call {
    std::string dialog;  // the dialog's name
    std::string key;     // the tile's key as read through ads_get_attr_string
    std::string value;
    int reason;
    void* client_data;
    bool operator==(const Call&) const = default;
};

// SetUp empties this list, so a test sees only the calls made since its own start.
inline std::vector<Call> g_calls;
inline std::map<std::string, std::function<void(ads_callback_packet*)>> g_then;  // by key, after recording

// The packet's values are copied into g_calls before a handler from g_then runs, so the record
// shows what the callback was given, whatever the handler does next. A dialog that dcl_dialog does
// not find is recorded as "?".
inline void record_cb(ads_callback_packet* p) {
    char key[64] = "";
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    auto* d = planx::host::dcl::dcl_dialog(p->dialog);
    g_calls.push_back({d ? d->name : "?", key, p->value, p->reason, p->client_data});
    auto it = g_then.find(key);
    if (it != g_then.end()) it->second(p);
}

inline std::string data(const std::string& name) { return std::string(PLANX_TEST_DATA) + "/" + name; }

class DialogTest : public testing::Test {
protected:
    void SetUp() override {
        using namespace planx::host::dcl;
        planx::host::reset_host();
        dcl_clear_log();
        g_calls.clear();
        g_then.clear();
        // Hands out one scripted line per request, and nullopt once the lines are used up. Both
        // hooks capture this fixture, so they must not outlive it.
        dcl_set_input_hook([this]() -> std::optional<std::string> {
            if (input.empty()) return std::nullopt;
            std::string s = input.front();
            input.pop_front();
            return s;
        });
        dcl_set_active_hook([this](bool on) { active.push_back(on); });
        ASSERT_EQ(ads_load_dialog(data("test.dcl").c_str(), &id), RTNORM) << planx::host::dcl::dcl_last_load_error();
    }
    void TearDown() override {
        using namespace planx::host::dcl;
        // The hooks are taken out before the reset, so nothing the reset does can reach input or
        // active.
        dcl_set_input_hook(nullptr);
        dcl_set_active_hook(nullptr);
        planx::host::reset_host();
        g_then.clear();
    }

    // The tiles in bind report to record_cb; def goes to ads_new_dialog. A failure is reported
    // without ending the test, so the caller may get BAD_DIALOG back.
    ads_hdlg open(const char* name, std::vector<const char*> bind = {}, CLIENTFUNC def = NULLCB) {
        ads_hdlg h = BAD_DIALOG;
        EXPECT_EQ(ads_new_dialog(name, id, def, &h), RTNORM);
        for (const char* k : bind) EXPECT_EQ(ads_action_tile(h, k, record_cb), RTNORM) << k;
        return h;
    }

    // Lines left from an earlier run are replaced, not added to. A result of -99 means that
    // ads_start_dialog stored no status.
    int run(ads_hdlg h, std::vector<std::string> lines) {
        input.assign(lines.begin(), lines.end());
        int status = -99;
        EXPECT_EQ(ads_start_dialog(h, &status), RTNORM);
        return status;
    }

    std::string tile(ads_hdlg h, const char* key) {
        char buf[300] = "";
        EXPECT_EQ(ads_get_tile(h, key, buf, sizeof buf), RTNORM) << key;
        return buf;
    }

    // Each log line is searched by itself, so text that spans two lines is not found.
    bool logged(const std::string& part) const {
        for (const auto& l : planx::host::dcl::dcl_log_lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    int id = -1;
    std::deque<std::string> input;
    std::vector<bool> active;
};

}  // namespace dcltest
