// Host commands of the elevation, section, edge and perspective tools: one request built word by
// word (texts, points, reals, selection sets) and sent through the core's host call, a refusal
// reported under the command's name.
#pragma once

#include "ads.h"
#include "core/owned.h"

#include <initializer_list>

class elev_cmd {
public:
    elev_cmd() = default;
    elev_cmd(const elev_cmd&) = delete;
    elev_cmd& operator=(const elev_cmd&) = delete;

    elev_cmd& text(const char* word);
    // A 3D point (RT3DPOINT) or a 2D one (RTPOINT).
    elev_cmd& point(const ads_point p);
    elev_cmd& point2d(const ads_point p);
    elev_cmd& real(double v);
    elev_cmd& set(const ads_name ss);
    // The host's result.
    int run();
    // 1, or 0 after "Could not execute the %s command." with name.
    int send(const char* name);

private:
    rb_ptr head_;
    resbuf* tail_ = nullptr;  // the last item of head_
    void add(resbuf* rb);
};

// A request of texts only, reported under its first word when refused. 1 or 0.
int elev_send_texts(std::initializer_list<const char*> words);
