// Reads an extended-data group of a door or window style item by item: the first item that is
// missing, of another type or refused by its check stops the reading, and a group so cut short is
// reported (-2013, naming its tag) when the reader goes. Optional items may be cut off by the end
// of the group without a warning.
#pragma once

#include "core/report.h"
#include "drawing/xitems.h"
#include "drawing/xtag.h"

#include <functional>

class dw_group_reader {
public:
    using check = std::function<bool(double)>;

    dw_group_reader(resbuf* xdata, int tag) : tag_(tag) {
        present_ = xtag_find(xdata, tag, nullptr) != nullptr;
        cur_ = xgroup_first(xdata, tag);
        ok_ = present_ && cur_;
    }
    ~dw_group_reader() {
        if (present_ && !ok_) report_warning(msg_code::xdata_format, nullptr, tag_);
    }
    dw_group_reader(const dw_group_reader&) = delete;
    dw_group_reader& operator=(const dw_group_reader&) = delete;

    bool present() const { return present_; }
    void integer(int& out, const check& ok = {}) {
        int v = 0;
        if (ok_ && (ok_ = xcur_int(&cur_, &v) && (!ok || ok(v)))) out = v;
    }
    void real(double& out, const check& ok = {}) {
        double v = 0.0;
        if (ok_ && (ok_ = xcur_real(&cur_, &v) && (!ok || ok(v)))) out = v;
    }
    void optional_integer(int& out) {
        if (ok_ && (!cur_ || xcur_is_close(cur_))) ended_ = true;
        if (!ended_) integer(out);
    }

private:
    int tag_;
    bool present_ = false, ok_ = false, ended_ = false;
    resbuf* cur_ = nullptr;
};
