/*
 * Implements the session shared by the record tests, together with the one-text form in which they
 * state styles. from_summary fills a tool's description and fields from such a text, and
 * load_style packs them as extended data into the tool's style list. drawing_styles goes the other
 * way, reading the drawing's meshes through a second tool and returning texts to compare.
 * ade_texts and set_ade read and write the records of single entities below the style level. All
 * of it relies on SetUp having registered the "ADE" application and begun the tool.
 */
#include "rec_session.h"

#include "core/owned.h"
#include "drawing/ade.h"
#include "drawing/style_mesh.h"
#include "drawing/style_ref.h"
#include "host/db/db_resbuf.h"
#include "records/rec_state.h"
#include "support/tool_session.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace rec_test {

namespace {

// std::getline reports no empty piece after a final separator, so that one is added by hand: "a,"
// gives "a" and "", while an empty text gives no pieces at all.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) out.push_back(part);
    if (!text.empty() && text.back() == sep) out.emplace_back();
    return out;
}

// Letters other than "N" and "B" count as character fields.
int type_of(const std::string& letter) { return letter == "N" ? REC_NUMERIC : letter == "B" ? REC_BOOLEAN : REC_CHAR; }

}  // namespace

std::string summary(const record_tool& tool) {
    std::string out = tool.description + "|";
    for (std::size_t i = 0; i < tool.fields.size(); ++i) {
        const record_field& f = tool.fields[i];
        if (i) out += ";";
        out += f.name + ":" + rec_type_letter(f.type) + "=";
        for (std::size_t j = 0; j < f.values.size(); ++j)
            out += (j ? "," : "") + std::string(f.values[j].is_default ? "*" : "") + f.values[j].text;
    }
    return out;
}

// The text needs its "|" even when the description is empty; "|" alone gives a style without
// fields. The reset comes first because fields are appended below.
void from_summary(record_tool& tool, const std::string& text) {
    rec_style_reset(tool);
    const std::size_t bar = text.find('|');
    tool.description = text.substr(0, bar);
    const std::string rest = text.substr(bar + 1);
    if (rest.empty()) return;
    for (const std::string& part : split(rest, ';')) {
        record_field f;
        const std::size_t colon = part.find(':');
        f.name = part.substr(0, colon);
        f.type = type_of(part.substr(colon + 1, 1));
        // Skips the colon, the type letter and the "=": in "cost:N=*0" the colon is at 4 and the
        // values start at 7. The "=" is required even without values, since substr throws when its
        // start lies beyond the end.
        const std::string values = part.substr(colon + 3);
        if (!values.empty())
            for (std::string v : split(values, ',')) {
                const bool def = !v.empty() && v[0] == '*';
                f.values.push_back({def ? v.substr(1) : v, def});
            }
        rec_field_fill_default(f);
        tool.fields.push_back(f);  // in the order given, so that a summary reads back as written
    }
}

// The base set-up runs first because copy_file creates no folders: the install tree must already
// have its DclsWin folder.
void RecSession::SetUp() {
    DlgSession::SetUp();
    for (const char* f : {"records.dcl", "styles.dcl", "nav.dcl"})
        stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "dclswin" / f, install / "DclsWin" / f);
    style_dir = install / "Styles" / "Record";
    stdfs::create_directories(style_dir);
    ASSERT_NO_FATAL_FAILURE(planx::test::tool_session_start());
    ASSERT_EQ(ads_regapp(ade_app), RTNORM);
    style_mesh_refs_clear();
    rec_current_style = "standard";
    hang.emplace(tool);
    ASSERT_EQ(rec_tool_begin(tool, REC_MODE_PLAIN), 1);
    clear_output();
}

// Undoes SetUp in reverse. The tool is a member and outlives this call, so its styles are emptied
// here, while the session that their extended data came from is still running.
void RecSession::TearDown() {
    hang.reset();
    tool.styles.clear();
    style_mesh_refs_clear();
    planx::test::tool_session_end();
    DlgSession::TearDown();
}

std::string RecSession::rec_file(const std::string& name, const std::string& body) {
    const stdfs::path p = style_dir / name;
    write_file(p, "## one\n## two\n## three\n" + body);
    return p.string();
}

std::vector<std::string> RecSession::ade_texts(const ads_name e) {
    resbuf apps{};
    apps.restype = RTSTR;
    apps.resval.rstring = const_cast<char*>(ade_app);
    const rb_ptr list{ads_entgetx(e, &apps)};
    std::vector<std::string> out;
    bool in = false;
    // Each 1001 item opens another application's data, so the flag is set anew there and only
    // strings under "ADE" are kept; the brace items (1002) are passed over.
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
        if (rb->restype == 1001) in = std::string(rb->resval.rstring) == ade_app;
        else if (in && rb->restype == 1000) out.push_back(rb->resval.rstring);
    }
    return out;
}

std::vector<std::string> RecSession::ade_texts(db::ObjId id) {
    ads_name e;
    db::make_name(host::drawing(), id, e);
    return ade_texts(e);
}

void RecSession::set_ade(db::ObjId id, const std::vector<std::string>& texts) {
    ads_name e;
    db::make_name(host::drawing(), id, e);
    const rb_ptr list{ads_entget(e)};
    resbuf* last = list.get();
    while (last->rbnext) last = last->rbnext;
    resbuf** tail = &last->rbnext;
    // Links each new item through the address of the last next pointer, which keeps the order of
    // the calls. Strings are copied with their closing zero, as the item must not point into a
    // std::string that may be a temporary.
    auto add = [&](int type, const std::string& s) {
        resbuf* rb = ads_newrb(type);
        if (type == -3) {
            *tail = rb;
        } else {
            rb->resval.rstring = static_cast<char*>(std::malloc(s.size() + 1));
            std::memcpy(rb->resval.rstring, s.c_str(), s.size() + 1);
            *tail = rb;
        }
        tail = &rb->rbnext;
    };
    add(-3, "");
    add(1001, ade_app);
    add(1002, "{");
    for (const std::string& t : texts) add(1000, t);
    add(1002, "}");
    EXPECT_EQ(ads_entmod(list.get()), RTNORM);
}

int RecSession::mesh_count() {
    nlist_ptr current;
    nlist_ptr other;
    int nc = 0, no = 0;
    style_kind kind;
    style_kind_init(STYLE_RECORD, kind);
    style_find_meshes(kind, slot_of(current), slot_of(other), &nc, &no);
    // Both counts are added so that meshes saved under another drawing name are included.
    return nc + no;
}

// Uses a tool of its own, so styles loaded in the fixture's tool but not yet saved cannot appear
// in the result.
std::vector<std::pair<std::string, std::string>> RecSession::drawing_styles() {
    record_tool fresh;
    work_scope h(fresh);
    rec_tool_begin(fresh, REC_MODE_PLAIN);
    style_load_existing(fresh);
    std::vector<std::pair<std::string, std::string>> out;
    for (const style_entry& s : fresh.styles) {
        rec_style_from_xdata(fresh, s.xdata.get());
        out.emplace_back(s.name.c_str(), summary(fresh));
    }
    fresh.styles.clear();
    return out;
}

// Leaves the tool's description and fields set to this style as a side effect. The style is only
// in the tool's list until rec_style_save_mesh writes it to the drawing.
void RecSession::load_style(const std::string& name, const std::string& summary_text) {
    from_summary(tool, summary_text);
    resbuf* node_xdata = nullptr;
    rec_style_to_xdata(tool, name.c_str(), &node_xdata);
    tool.styles.insert(style_entry(name, rb_ptr(node_xdata)));
}

}  // namespace rec_test
