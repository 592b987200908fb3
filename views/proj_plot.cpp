// Reading a plot file back: the ASCII records of PLPFILE (level 2, 1/1000 inch) or the host's
// HPGL (1/1016 inch), each pen move to a LINE of a new block definition.
#include "views/proj_tool.h"

#include "core/dfl.h"
#include "core/names.h"
#include "core/report.h"
#include "drawing/dwgstate.h"
#include "drawing/entmake.h"
#include "drawing/tbl.h"
#include "drawing/style_guard.h"
#include "platform/fs/fs_file.h"

#include <cstdlib>
#include <cstring>

namespace {

// The block definition the lines go into; abandoned unless ended.
class proj_block {
public:
    proj_block() = default;
    // A copy would cancel the same definition a second time when it is destroyed.
    proj_block(const proj_block&) = delete;
    proj_block& operator=(const proj_block&) = delete;
    int open(const std::string& name) {
        tbl_block b;
        tbl_init_block(b);
        ent_set_text(b.name, name.c_str());
        b.flags = 0;
        open_ = entmake_block(b, ENT_MAKE, COORD_WCS) != 0;
        return open_;
    }
    int end() {
        // Cleared before the call, so the destructor does not cancel a definition for which the
        // end was already attempted, even if that fails.
        open_ = false;
        return entmake_endblk(nullptr, 0);
    }
    // Lets the readers simply return on an error or a user break: the half-made definition is
    // dropped here.
    ~proj_block() {
        if (open_) entmake_cancel();
    }

private:
    bool open_ = false;
};

// The LINE made for every draw: its points and colour set in place.
struct line_template {
    // The three pointers aim into this list and are good only as long as it is.
    rb_owner list;
    resbuf* start = nullptr;
    resbuf* end = nullptr;
    resbuf* color = nullptr;
    int build() {
        const ads_point zero = {0, 0, 0}, up = {0, 0, 1};
        // Group 62 starts as 256, BYLAYER, and holds until the plot file first selects a pen.
        // Layer "0" lets the lines take on the layer of the insert.
        list.reset(ads_buildlist(RTDXF0, "LINE", 6, "CONTINUOUS", 8, "0", 10, zero, 11, zero, 39, 0.0, 62, 256, 67, 0,
                                 210, up, 0));
        for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
            if (rb->restype == 10) start = rb;
            if (rb->restype == 11) end = rb;
            if (rb->restype == 62) color = rb;
        }
        // A failed ads_buildlist gives a null list; the loop then finds nothing and the result is
        // 0.
        return start && end && color;
    }
};

// The lines made, the user's break polled before every tenth.
struct progress {
    long lines = 0;
    int step = 0;
    // 0 when the user asked to stop.
    int next() {
        // Nine calls only count; the tenth polls for a break, starts the cycle again and hands the
        // count by address to progress_count. The readers call this before making each line, and
        // on 0 they return and so drop the block.
        if (step == 9) {
            if (ads_usrbrk()) {
                ads_printf("%s", "\nProjection canceled.");
                return 0;
            }
            step = 0;
            progress_count("Creating projected lines:", &lines);
            return 1;
        }
        ++step;
        ++lines;
        return 1;
    }
};

// The lines need a block even when the user asked for no insert; it then gets a free temporary
// name.
int settle_name(const proj_tool& t, std::string& name) {
    if (t.create_insert) {
        name = t.insert_name;
        return 1;
    }
    return proj_temp_block_name(name);
}

// Used by both readers; the pen named in the text has to agree with the 7 they fall back to.
const char* const pen_message = "\nPen out of range.  Resetting to pen 7 ...";

void created(long lines) {
    // The carriage return writes this over the running count.
    ads_printf("%s", ("\rCreated block with " + std::to_string(lines) + " projected lines.").c_str());
}

}  // namespace

int proj_temp_block_name(std::string& name) {
    // Tries nrv_temp0 to nrv_temp65000 in turn; name is left alone when none is free.
    for (unsigned n = 0; n <= 65000; ++n) {
        std::string candidate = "nrv_temp" + std::to_string(n);
        if (!tbl_exists("BLOCK", candidate.c_str())) {
            name = candidate;
            return 1;
        }
    }
    return 0;
}

int plot_read_vectors(proj_tool& t, std::string& name) {
    // f is the number of plot units per drawing unit, by which the readers divide each coordinate.
    // With 35 plotted inches per unit it is 35000 for ASCII, so a plotted 17500 comes back as 0.5,
    // and 35560 for HPGL. Zero drawing units give 0 here instead of a division by zero, and the
    // test below stops on either zero.
    const double f = t.drawing_units != 0.0 ? t.plotted_inches / t.drawing_units * (t.ascii ? 1000.0 : 1016.0) : 0.0;
    if (f == 0.0) {
        show_alert("The scale factor for converting\nthe plot's vectors equals 0.0.\nExiting to avoid divide by 0 errors.");
        return 0;
    }
    return t.ascii ? ascii_plot_read(t, name, f) : hpgl_plot_read(t, name, f);
}

int ascii_plot_read(proj_tool& t, std::string& name, double f) {
    std::ifstream in = planx::fs::open_in(t.plot_path);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, t.plot_path.c_str(), 0);
        return 0;
    }
    // The file is opened and the name settled before the definition is begun, so failures up to
    // here leave nothing to cancel.
    if (!settle_name(t, name)) return 0;
    proj_block block;
    if (!block.open(name)) return 0;
    line_template tmpl;
    if (!tmpl.build()) return 0;
    progress count;
    // The pen starts at the plot's origin.
    double x0 = 0.0, y0 = 0.0;
    std::string line;
    while (dfl_read_line(in, line)) {
        if (line.empty() || line[0] == '#' || line[0] == '\n') continue;
        dfl_fields<3> fl;
        split_fields(line, fl.f, 3, ',', 1);
        // Field 1 is the record's code and the values follow: 4,1500,2000 draws to x 1500, y 2000,
        // still in plot units.
        switch (fl.integer(1)) {
        // Draws from the last point to this one, which then becomes the start of the next line.
        case 4: {
            if (!count.next()) return 0;
            const double x = fl.real(2) / f, y = fl.real(3) / f;
            tmpl.start->resval.rpoint[X] = x0;
            tmpl.start->resval.rpoint[Y] = y0;
            tmpl.end->resval.rpoint[X] = x;
            tmpl.end->resval.rpoint[Y] = y;
            if (ads_entmake(tmpl.list.get()) != RTNORM) return 0;
            x0 = x;
            y0 = y;
            break;
        }
        // A move with the pen up: only the start of the next line changes.
        case 3:
            x0 = fl.real(2) / f;
            y0 = fl.real(3) / f;
            break;
        case 5: {
            int c = fl.integer(2);
            if (c < 1 || c > 255) {
                ads_printf("%s", pen_message);
                c = 7;
            }
            // Set in the shared template, so it applies to every later line until the next pen
            // record.
            tmpl.color->resval.rint = static_cast<short>(c);
            break;
        }
        case 1:
            // Only a warning; reading goes on.
            if (fl.integer(2) != 2)
                show_alert("The file level is not set to 2,\nso the entity colors may not be correct.\nTo ensure that "
                           "the proper colors are used,\nconfigure the plotter to use ASCII file level 2.");
            break;
        case 2: goto done;
        case 9:
            show_alert("The plot was aborted prematurely.\nAll of the entities may not have been imported\ninto the "
                       "drawing.");
            // The lines read so far are kept and the block is ended normally.
            goto done;
        default: break;
        }
    }
done:
    // Also reached when the file runs out without an end record.
    if (!block.end()) return 0;
    created(count.lines);
    return 1;
}

int hpgl_fill_buffer(hpgl_stream& s) {
    s.in.read(s.buf, static_cast<std::streamsize>(hpgl_fill_max));
    s.count = static_cast<std::size_t>(s.in.gcount());
    // A short last fill sets the end and fail bits but not the bad bit, so it is no error; gcount
    // tells how much arrived. At the end of the stream the result is 1 with a count of 0.
    if (s.in.bad()) {
        ads_printf("%s", ("\nError reading \"" + s.path + "\".").c_str());
        s.count = 0;
        return 0;
    }
    return 1;
}

int hpgl_next_command(hpgl_stream& s, std::string& command) {
    command.clear();
    for (;;) {
        // The command is not cleared on a refill, so one that spans two fills is joined. Filling
        // does not touch pos, which is why it is reset here.
        if (s.pos >= s.count) {
            if (!hpgl_fill_buffer(s)) return 0;
            s.pos = 0;
            // The stream ended before a ";": what was collected is not handed on as a command.
            if (s.count == 0) {
                show_alert("Could not read HPGL command.");
                return 0;
            }
        }
        const char c = s.buf[s.pos++];
        if (c == ';') return 1;
        // A longer command is cut: what does not fit is dropped up to its end.
        if (command.size() < hpgl_command_max) command += c;
    }
}

// "PA100,200" gives 100 and 200. Without a comma y stays 0, and a bare two-letter command gives
// 0,0.
void hpgl_parse_point(const std::string& command, double& x, double& y) {
    x = y = 0.0;
    if (command.size() <= 2) return;
    const std::string rest = command.substr(2);
    const std::size_t comma = rest.find(',');
    x = std::atof(rest.substr(0, comma).c_str());
    if (comma != std::string::npos) y = std::atof(rest.c_str() + comma + 1);
}

int hpgl_plot_read(proj_tool& t, std::string& name, double f) {
    std::ifstream in = planx::fs::open_in(t.plot_path, true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, t.plot_path.c_str(), 0);
        return 0;
    }
    if (!settle_name(t, name)) return 0;
    proj_block block;
    if (!block.open(name)) return 0;
    line_template tmpl;
    if (!tmpl.build()) return 0;
    hpgl_stream s{in, t.plot_path};
    if (!hpgl_fill_buffer(s)) return 0;
    progress count;
    // An empty plot file is not an error: it gives a block with no lines.
    if (s.count > 0) {
        int up = 0;
        double x0 = 0.0, y0 = 0.0;
        // Only PG or OE ends the loop normally. If the stream runs out first, hpgl_next_command
        // fails and the block is dropped, whereas ascii_plot_read accepts the end of the file.
        for (bool end = false; !end;) {
            std::string cmd;
            if (!hpgl_next_command(s, cmd)) return 0;
            strip_blanks(cmd);
            upcase(cmd);
            if (cmd.size() < 2) continue;
            const std::string op = cmd.substr(0, 2);
            if (op == "PA") {
                double x = 0.0, y = 0.0;
                hpgl_parse_point(cmd, x, y);
                // With the pen up, PA only moves the start of the next line.
                if (up) {
                    x0 = x / f;
                    y0 = y / f;
                    continue;
                }
                if (!count.next()) return 0;
                tmpl.start->resval.rpoint[X] = x0;
                tmpl.start->resval.rpoint[Y] = y0;
                x0 = x / f;
                y0 = y / f;
                tmpl.end->resval.rpoint[X] = x0;
                tmpl.end->resval.rpoint[Y] = y0;
                if (ads_entmake(tmpl.list.get()) != RTNORM) return 0;
            } else if (op == "PU") {
                up = 1;
            } else if (op == "PD") {
                up = 0;
            } else if (op == "SP") {
                // SP without a number selects pen 7. The limit of 8 matches the pens pcp_write
                // assigns for HPGL.
                int c = 7;
                if (cmd.size() > 2) {
                    c = std::atoi(cmd.c_str() + 2);
                    if (c < 1 || c > 8) {
                        ads_printf("%s", pen_message);
                        c = 7;
                    }
                }
                tmpl.color->resval.rint = static_cast<short>(c);
            } else if (op == "PG") {
                end = true;
            } else if (op == "OE") {
                // As with an aborted ASCII plot, the lines made so far are kept.
                show_alert("An output error occurred.\nAll of the entities may not have been imported\ninto the "
                           "drawing.");
                end = true;
            }
        }
    }
    if (!block.end()) return 0;
    created(count.lines);
    return 1;
}
