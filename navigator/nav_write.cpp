// The lines the generator writes into an index and a data file.
#include "navigator/nav_files.h"

#include "core/dfl.h"
#include "core/dlg.h"
#include "core/paths.h"

#include <ostream>

void nvx_write_division(std::ostream& out, const std::string& name) { out << "***" << name << '\n'; }

void nvx_write_group(std::ostream& out, const std::string& name) { out << "**" << name << '\n'; }

// The three named views have their own letter; any other number, in range or not, is written as
// "p".
const char* nav_view_letter(int view) {
    switch (view) {
    case NAV_VIEW_ELEV: return "e";
    case NAV_VIEW_QUICK: return "q";
    case NAV_VIEW_FULL: return "z";
    default: return "p";
    }
}

// The data file is named without its extension, so "doors.nvi" is written as "doors". The
// stripping works on a copy.
void nvx_write_entry(std::ostream& out, const std::string& slide, const std::string& block, int view,
                     const std::string& data_file, const std::string& tag) {
    std::string data = data_file;
    fname_strip_ext(data);
    out << slide << ';' << block << ';' << nav_view_letter(view) << ';' << data << ';' << tag << '\n';
}

// The FUNC and HEIGHT_OFF lines are left out when empty, and a blank line ends the entry.
void nvi_write_entry(std::ostream& out, const nvi_section_text& s) {
    std::string group = s.group;
    strip_blanks(group);
    if (group.size() > 31) group.resize(31);
    out << "**" << s.tag << '\n';
    out << "DIR:" << s.dir << '\n';
    out << "GRP:" << group << '\n';
    if (!s.func.empty()) out << "FUNC:" << s.func << '\n';
    if (!s.height_pair.empty()) out << "HEIGHT_OFF:" << s.height_pair << '\n';
    for (const std::string& line : s.description) out << line << '\n';
    out << '\n';
}

const char* nav_block_type_name(int type) {
    static const char* const names[] = {"real", "schem", "unit_1", "unit_2", "unit_3", "unit_1s", "unit_1z", "unit_2xy"};
    // A type outside 0 to 7 gives null, which nvi_func_line turns into "real".
    return type >= 0 && type < 8 ? names[type] : nullptr;
}

// The table and tag fields stay in place even when empty: type 0 with unit "in" and options
// 1,0,0,0,1 gives "blkins,real,in,,,t,f,f,f,t".
std::string nvi_func_line(int type, const std::string& unit, const std::string& table, const std::string& tag,
                          const std::array<int, 5>& options) {
    const char* name = nav_block_type_name(type);
    std::string s = "blkins,";
    s += name ? name : "real";
    s += "," + unit + ",";
    // A real block takes no standards table.
    if (type != 0) s += table + "," + tag;
    else s += ",";
    for (int o : options) s += o ? ",t" : ",f";
    return s;
}

std::string navgen_height_pair(double height) {
    const std::string base = unit_base();
    // Both start as the unconverted height, which remains if a conversion stores nothing.
    double in = height, mm = height;
    unit_convert(base.c_str(), "in", height, &in);
    unit_convert(base.c_str(), "mm", height, &mm);
    return dfl_pair_text(in, mm);
}

// Plain lines are gathered between an opening and a closing marker, and a ">>>" line closes the
// open block first. "a", ">>>f;t" gives "DESCRIPTION->:", "a", "<-DESCRIPTION:",
// "DESCRIPTION:f;t".
void nvi_description_lines(const std::vector<std::string>& editor, std::vector<std::string>& out) {
    bool open = false;
    for (const std::string& line : editor) {
        if (line.rfind(">>>", 0) == 0) {
            if (open) out.push_back("<-DESCRIPTION:");
            open = false;
            out.push_back("DESCRIPTION:" + line.substr(3));
            continue;
        }
        if (!open) out.push_back("DESCRIPTION->:");
        open = true;
        out.push_back(line);
    }
    if (open) out.push_back("<-DESCRIPTION:");
}
