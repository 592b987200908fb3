// The style preview: a side section of one sample step (rise 7, run 11, inches) with the style's
// nosing, tread and riser, scaled to fill the image tile "image1".
#include "core/dlg.h"
#include "core/names.h"
#include "stairs/stair_dialogs.h"
#include "stairs/stair_state.h"
#include "stairs/stair_style.h"
#include "stairs/stair_work.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double sample_rise = 7.0, sample_run = 11.0;
enum { color_nosing = 1, color_tread = 2, color_riser = 3, color_frame = -16, color_back = -2 };

// Halves go up: 2.5 gives 3 and -2.5 gives -2.
int px(double v) { return static_cast<int>(std::floor(v + 0.5)); }
// An odd size grows by one pixel, 7 to 8, so that half of it is a whole number of pixels.
int even(int n) { return n % 2 ? n + 1 : n; }

void vec(int x1, int y1, int x2, int y2, int color) {
    auto s = [](int v) { return static_cast<short>(v); };
    ads_vector_image(s(x1), s(y1), s(x2), s(y2), s(color));
}

struct fit {
    int width, height;
    int mx = 10, my = 10;
    double scale = 1.0;
    // Takes the smaller of the two scales, so the picture fits both ways. A tile of 120 by 100
    // leaves 100 by 80 inside margins of 10; a step of 11 by 7 is wider in proportion, so the
    // scale is 100 / 11, about 9.09.
    void compute(double w, double h) {
        double fw = width - 2 * mx, fh = height - 2 * my;
        scale = h / w >= fh / fw ? fh / h : fw / w;
    }
    // Margins grow so that the picture of w by h is centred.
    void centre(double w, double h) {
        // Margins only grow. In the 120 by 100 tile the step is 63 pixels high, which leaves 37
        // over, more than the 20 of both margins, so my becomes 19.
        int slack_x = width - static_cast<int>(std::trunc(w * scale));
        if (slack_x > 2 * mx) mx = static_cast<int>(std::ceil(slack_x / 2.0));
        int slack_y = height - static_cast<int>(std::trunc(h * scale));
        if (slack_y > 2 * my) my = static_cast<int>(std::ceil(slack_y / 2.0));
    }
};

int scaled(const fit& f, double v) { return static_cast<int>(std::trunc(f.scale * v)); }

// Draws the nosing to the left of xf. One wider than half its thickness gets straight edges from
// xf to xs and a half circle in front; a narrower one is a shallower arc that starts at xf itself.
void round_nosing(const fit& f, double nw, double nt, int xf, int x0, int yt, int yb) {
    int xs = nt / 2 >= nw ? xf : x0 + (yb - yt) / 2;
    if (xs != xf) {
        vec(xs, yt, xf, yt, color_nosing);
        vec(xs, yb, xf, yb, color_nosing);
    }
    // A quarter of the arc's sweep. The cap of pi / 4 makes the sweep at most a half circle, and
    // the test for zero thickness avoids a division by zero.
    double h = nt == 0.0 ? 0.0 : std::min(pi / 4, std::atan(f.scale * nw / (f.scale * nt / 2)));
    double cx, cy, r;
    if (nw >= nt / 2) {
        cx = xs;
        cy = yt + (yb - yt) / 2.0;
        r = nw == 0.0 ? 0.0 : (yb - yt) / 2.0;
    } else {
        // The shallow arc has its centre to the right of xf, further away the flatter the nosing
        // is.
        double k = std::tan(h) == 0.0 ? 0.0 : 1 / std::tan(h);
        cx = xf + std::trunc((yb - yt) / 4.0 * k);
        cy = yt + (yb - yt) / 2.0;
        r = nw == 0.0 ? 0.0 : std::hypot(xs - cx, yt - cy);
    }
    double sweep = 4 * h;
    // Image y grows downwards, so this angle lies at the upper end of the arc. Seven steps of an
    // eighth of the sweep go round the front, and the line after the loop closes the last eighth
    // at xs, yb.
    double a = sweep / 2 + pi;
    int lx = xs, ly = yt;
    for (int i = 0; i < 7; ++i) {
        a -= sweep / 8;
        int x = px(cx + r * std::cos(a)), y = px(cy + r * std::sin(a));
        vec(lx, ly, x, y, color_nosing);
        lx = x;
        ly = y;
    }
    vec(lx, ly, xs, yb, color_nosing);
    vec(xf, yt, xf, yb, color_nosing);
}

}  // namespace

void stair_style_preview(ads_hdlg dlg) {
    stair_work& w = stair_rec();
    short tw = 0, th = 0;
    ads_dimensions_tile(dlg, "image1", &tw, &th);
    if (name_icmp(stair_current_style, "*VARIES*") == 0) {
        ads_start_image(dlg, "image1");
        ads_fill_image(0, 0, tw, th, color_back);
        image_box(0, 0, tw, th, color_frame);
        ads_end_image();
        return;
    }
    double factor = 1.0;
    // The sample step is in inches, so the style's lengths are brought to inches as well; a style
    // in millimetres with a tread of 25.4 draws it 1 thick.
    unit_convert(stair_style_unit_abbrev().c_str(), "in", 1.0, &factor);
    double t = w.tread_thickness() * factor, nw = w.nosing_width() * factor, nt = w.nosing_thickness() * factor;
    double rt = w.riser_thickness() * factor, angle = w.riser_angle();
    double hx = std::max({sample_rise, t, nt});
    double c = std::cos(angle);
    // Keeps the divisions by the cosine finite for a riser angle of a quarter turn.
    if (c == 0.0) c = 1e-6;
    double rise_part = hx - t;
    // How far the riser reaches sideways: its slant over the height below the tread, plus its
    // thickness measured horizontally.
    double riser_extent = std::tan(angle) * rise_part + rt / c;
    double slant = std::hypot(std::tan(angle) * rise_part, rise_part);
    double horizontal = rt / c;
    double wx = std::max(sample_run, nw + (w.risers ? riser_extent : 0.0));

    fit f{tw, th};
    // Margins are set for the bare step first and grow again if the real extent needs it. The last
    // compute is required because centring may have changed the margins the scale depends on.
    f.compute(sample_run, sample_rise);
    f.centre(sample_run, sample_rise);
    f.compute(wx, hx);
    f.centre(wx, hx);
    f.compute(wx, hx);

    ads_start_image(dlg, "image1");
    ads_fill_image(0, 0, tw, th, color_back);
    image_box(0, 0, tw, th, color_frame);
    // Counted back from the right margin, so the picture ends there.
    int x0 = tw - f.mx - scaled(f, wx);
    int xf = x0 + scaled(f, nw);
    // An even height gives round_nosing a whole pixel for its middle.
    int yt = f.my, yb = yt + even(scaled(f, nt));
    if (w.nosing_shape == STAIR_NOSING_SQUARE) {
        vec(x0, yt, xf, yt, color_nosing);
        vec(xf, yt, xf, yb, color_nosing);
        vec(xf, yb, x0, yb, color_nosing);
        vec(x0, yb, x0, yt, color_nosing);
    } else {
        round_nosing(f, nw, nt, xf, x0, yt, yb);
    }
    int yf = f.my + even(scaled(f, t));
    int xe = xf + scaled(f, wx - nw);
    vec(xf, yt, xe, yt, color_tread);
    vec(xf, yt, xf, yf, color_tread);
    vec(xf, yf, xe, yf, color_tread);
    if (w.risers) {
        // Measured from the horizontal, so a riser angle of 0 points straight down: dx is 0 and dy
        // the full length.
        double dir = pi / 2 - angle, len = f.scale * slant;
        int dx = px(len * std::cos(dir)), dy = px(len * std::sin(dir));
        int xb = xf + even(scaled(f, horizontal));
        vec(xf, yf, xf + dx, yf + dy, color_riser);
        vec(xf, yf, xb, yf, color_tread);
        vec(xb, yf, xb + dx, yf + dy, color_riser);
    }
    ads_end_image();
}
