// A session for the record tool's tests: the install tree with the record and style dialogs and
// a folder of record style files, the program's applications and "ADE" registered, and a record
// tool hung as the tool's users hang it. Readers of what the drawing holds: the records of an
// entity as its "ADE" texts, the RECORDSTYLE meshes, and styles summarised as one text.
#pragma once

#include "core/dialogs/dlg_session.h"
#include "host/db/db_drawing.h"
#include "records/rec_style.h"

#include <optional>
#include <string>
#include <vector>

namespace rec_test {

using namespace core_test;
namespace db = planx::db;

// A style as one text: "description|name:T=v1,*v2;name2:T=" with T the type letter and "*" before
// each default value; fields in the order held.
std::string summary(const record_tool& tool);
// A style built from such a text (the inverse of summary).
void from_summary(record_tool& tool, const std::string& text);

class RecSession : public DlgSession {
protected:
    record_tool tool;
    std::optional<work_scope> hang;
    stdfs::path style_dir;  // the install tree's record style files

    void SetUp() override;
    void TearDown() override;

    // A REC file of the style folder (the three header lines, then the body).
    std::string rec_file(const std::string& name, const std::string& body);
    // The "ADE" texts of an entity, in order.
    static std::vector<std::string> ade_texts(const ads_name e);
    static std::vector<std::string> ade_texts(db::ObjId id);
    // An entity given "ADE" texts (one brace group).
    static void set_ade(db::ObjId id, const std::vector<std::string>& texts);
    // The RECORDSTYLE meshes of the drawing that are not erased.
    static int mesh_count();
    // The styles of the drawing, loaded into a fresh tool: name and summary, in list order.
    static std::vector<std::pair<std::string, std::string>> drawing_styles();
    // A style added to the tool's loaded styles from a summary.
    void load_style(const std::string& name, const std::string& summary_text);
};

}  // namespace rec_test
