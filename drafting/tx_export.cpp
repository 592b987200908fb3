// C:NRV_PLANX_TEXT_EXPRT: the strings of selected TEXT entities written to a file one per line,
// in the selection's order or from top to bottom.
#include "core/context.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/selset.h"
#include "drafting/dr_annot.h"
#include "drawing/dwgstate.h"
#include "drawing/style_guard.h"
#include "platform/fs/fs_file.h"

#include <fstream>
#include <list>
#include <string>

namespace {

// One exported line with the Y it is sorted by; filled only when the lines are to be ordered.
struct line_y {
    std::string text;
    double y;
};

// The string and stored Y of a TEXT; 0 after reporting the group it lacks.
int read_text(const ads_name e, std::string& text, double& y) {
    // The owner holds the entity's list until the return, so s and p can point into it and the
    // string is copied out before the list goes. When a group is missing, text and y keep the
    // values they came with.
    rb_owner list(ads_entget(e));
    resbuf* s = ent_assoc(list.get(), 1);
    if (!s) {
        report_u_error(msg_code::dbase_access, nullptr, 1);
        return 0;
    }
    resbuf* p = ent_assoc(list.get(), 10);
    if (!p) {
        report_u_error(msg_code::dbase_access, nullptr, 10);
        return 0;
    }
    text = s->resval.rstring ? s->resval.rstring : "";
    y = p->resval.rpoint[Y];
    return 1;
}

void export_texts() {
    std::string path;
    if (!file_dialog("Text File To Export", "", "", path, 1, 1, 0)) return;
    rb_owner filter(ads_buildlist(RTDXF0, "TEXT", 0));
    ads_name ss = {0, 0};
    if (!ss_get(nullptr, nullptr, nullptr, filter.get(), ss, 0, nullptr)) return;
    std::string answer;
    int32_t n = 0;
    ss_length(ss, &n);
    if (prompt_kword_default(0, "Yes No", "\nOrder lines by Y value? ", "Y", answer, nullptr)) {
        // Any answer but "No" sorts.
        const bool ordered = answer != "No";
        std::list<line_y> order;
        bool read_all = true;
        if (ordered) {
            // Everything is read first, so that a failed read leaves no file behind.
            long count = 0;
            for (int32_t i = 0; i < n && read_all; ++i) {
                ads_name e;
                line_y l;
                read_all = ads_ssname(ss, i, e) == RTNORM && read_text(e, l.text, l.y);
                if (!read_all) break;
                progress_count("Ordering text line:", &count);
                // order is kept in descending Y at every insertion: a line higher than the first
                // goes in front of it, and any other is moved past the lines that are higher. Y
                // values read as 3, 7, 5 give 3, then 7 3, then 7 5 3.
                auto at = order.begin();
                if (!order.empty() && !(l.y > at->y)) {
                    ++at;
                    while (at != order.end() && at->y > l.y) ++at;
                }
                order.insert(at, l);
            }
        }
        // read_all is still true when no ordering was asked for, because nothing has been read by
        // then.
        if (read_all) {
            std::ofstream out = planx::fs::open_out(path);
            if (!out.is_open()) {
                report_warning(msg_code::file_write, path.c_str(), 0);
            } else {
                long written = 0, count = 0;
                // Both branches write through this, so written counts the lines handed to the file
                // and not the entities selected.
                auto put = [&](const std::string& text) {
                    progress_count("Writing text line:", &count);
                    out << text << '\n';
                    ++written;
                };
                if (ordered) {
                    for (const line_y& l : order) put(l.text);
                } else {
                    // Unordered lines are read and written in one pass: the first entity that
                    // cannot be read ends the loop, and the lines before it stay in the file and
                    // in the count.
                    for (int32_t i = 0; i < n; ++i) {
                        ads_name e;
                        std::string text;
                        double y = 0;
                        if (ads_ssname(ss, i, e) != RTNORM || !read_text(e, text, y)) break;
                        put(text);
                    }
                }
                out.close();
                ads_printf("\n%ld line(s) of text written to \"%s\".", written, path.c_str());
            }
        }
    }
    ss_free(ss);
}

}  // namespace

int cmd_text_exprt() {
    cmd_entry(0x80);
    export_texts();
    cmd_exit();
    return RSRSLT;
}
