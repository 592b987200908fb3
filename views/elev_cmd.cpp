/*
 * Builds a host command as a linked list of result buffers and sends it in one call. Each word
 * method makes one item, appends it through add and returns the object, so calls chain in the
 * order the command's prompts expect. send runs the list and turns a refusal into a reported error
 * and a 0.
 */
#include "views/elev_cmd.h"

#include "core/hostcmd.h"
#include "core/report.h"

#include <cstdlib>
#include <cstring>

void elev_cmd::add(resbuf* rb) {
    if (!rb) return;
    // head_ takes only the first item; later ones hang from tail_, so the whole list is reached
    // from head_.
    if (tail_) tail_->rbnext = rb;
    else head_.reset(rb);
    tail_ = rb;
}

elev_cmd& elev_cmd::text(const char* word) {
    resbuf* rb = ads_newrb(RTSTR);
    if (rb) {
        // A null word is sent as an empty text, which a command reads as Enter.
        const char* w = word ? word : "";
        rb->resval.rstring = static_cast<char*>(std::malloc(std::strlen(w) + 1));
        if (rb->resval.rstring) std::strcpy(rb->resval.rstring, w);
    }
    add(rb);
    return *this;
}

elev_cmd& elev_cmd::point(const ads_point p) {
    resbuf* rb = ads_newrb(RT3DPOINT);
    if (rb) ads_point_set(p, rb->resval.rpoint);
    add(rb);
    return *this;
}

elev_cmd& elev_cmd::point2d(const ads_point p) {
    resbuf* rb = ads_newrb(RTPOINT);
    if (rb) {
        rb->resval.rpoint[X] = p[X];
        rb->resval.rpoint[Y] = p[Y];
        rb->resval.rpoint[Z] = 0.0;
    }
    add(rb);
    return *this;
}

elev_cmd& elev_cmd::real(double v) {
    resbuf* rb = ads_newrb(RTREAL);
    if (rb) rb->resval.rreal = v;
    add(rb);
    return *this;
}

elev_cmd& elev_cmd::set(const ads_name ss) {
    resbuf* rb = ads_newrb(RTPICKS);
    if (rb) ads_name_set(ss, rb->resval.rlname);
    add(rb);
    return *this;
}

int elev_cmd::run() { return host_cmd(head_.get()); }

int elev_cmd::send(const char* name) {
    if (run() == RTNORM) return 1;
    report_u_error(msg_code::command_failed, name, 0);
    return 0;
}

int elev_send_texts(std::initializer_list<const char*> words) {
    if (host_cmd_texts(words) == RTNORM) return 1;
    report_u_error(msg_code::command_failed, words.size() ? *words.begin() : "", 0);
    return 0;
}
