// The help topics the program opens (the core's dialogs and pickers, automatic layering, the
// wall, door, window, custom-opening, casing, stair and roof dialogs, those of the views, levels
// and layout generators, and those of the keynote, multiple-line, area-boundary, layer, record,
// report and navigator tools): each, as the program hands it to the host, is a topic of the help
// file.
#include "core/help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

// The topics the program gives show_help, as its dialogs' Help buttons name them.
const char* const kTopics[] = {
    "VARIABLES,PLANX",
    "VARIABLES,Walls/Parallel_Lines",
    "VARIABLES,Messages",
    "VARIABLES,Save_Defaults",
    "OBJECT_PROPERTIES",
    "STANDARDS_TABLES",
    "LTYPE,Select",
    "LAYER,Select",
    "BLOCK,Select",
    "LAYER,Autolayer_Restricted",
    "AUTOLAYER,Set",
    "AUTOLAYER,Edit_Layers",
    "STYLES,Import/Export",
    "WALLS,Styles",
    "WALLS,Component_Pouche",
    "WALLS,Add",
    "WALLS,Modify",
    "WALLS,Dim",
    "DOORS,Styles",
    "DOORS,Add",
    "DOORS,Modify",
    "DOORS,Hardware",
    "DOORS,Predefined",
    "DOORS,Define_Predefined",
    "WINDOWS,Styles",
    "WINDOWS,Add",
    "WINDOWS,Modify",
    "WINDOWS,Divided_Lites",
    "WINDOWS,Predefined",
    "WINDOWS,Define_Predefined",
    "CUSTOM_OPENINGS,Add",
    "CUSTOM_OPENINGS,Modify",
    "CASINGS,Styles",
    "CASINGS,Add",
    "CASINGS,Modify",
    "STAIRWAYS,Styles",
    "STAIRWAYS,Stringers",
    "STAIRWAYS,Add",
    "STAIRWAYS,Modify",
    "STAIRWAYS,Items",
    "ROOFS,Add",
    "ROOFS,Modify",
    "ROOFS,Complex_Pitch",
    "2D_PROJECTOR,Main",
    "2D_PROJECTOR,Options",
    "ELEVATIONS",
    "SLIDE_SHOW,Make",
    "SLIDE_SHOW,Camera_Add/Delete",
    "MATERIALS",
    "MULTILEVEL,Editor",
    "MULTILEVEL,Add/Modify_Level",
    "MULTILEVEL,Configure_Overlays",
    "MULTILEVEL,Set_Level/Overlay",
    "CAMERAS",
    "STEEL",
    "COLUMN_GRID",
    "COLUMN_GRID,Bubbles",
    "KEYNOTES,Add",
    "MULTILINES,Editor",
    "AREA_BOUNDARY",
    "LAYER_BY_DIALOGUE",
    "LAYER_STYLE,Save",
    "LAYER_STYLE,Restore",
    "RECORDS,Styles",
    "RECORDS,Add",
    "RECORDS,Modify",
    "RECORDS,FieldAdd",
    "RECORDS,FieldModify",
    "REPORTS,Editor",
    "REPORTS,Field_Spec",
    "REPORTS,AddDelete_Fields",
    "REPORTS,Modify_Field",
    "REPORTS,Functions",
    "REPORTS,Tag_Scan",
    "REPORTS,Add",
    "REPORTS,Properties",
    "REPORTS,Concatenation",
    "REPORTS,Sorting",
    "NAVIGATOR",
    "NAVIGATOR,Division",
    "NAVIGATOR,Text_Magnify",
    "NAV_FILE_GEN,Main",
    "NAV_FILE_GEN,Division/Group",
    "NAV_FILE_GEN,Blocks",
    "NAV_FILE_GEN,Function",
    "NAV_FILE_GEN,File/Tag",
    "NAV_FILE_GEN,Slides",
    "NAV_FILE_GEN,Data",
    "NAV_FILE_GEN,Description",
};

// The help file's topics: a heading line underlined by as many dashes, followed by its text.
std::set<std::string> help_file_topics() {
    std::ifstream in(std::filesystem::path(PLANX_SOURCE_DIR) / "support" / "planxwin.hlp");
    std::set<std::string> topics;
    std::string prev, line;
    while (std::getline(in, line)) {
        if (!prev.empty() && line == std::string(prev.size(), '-')) topics.insert(prev);
        prev = line;
    }
    return topics;
}

TEST(HelpTopics, EveryTopicTheProgramOpensIsInTheHelpFile) {
    const std::set<std::string> topics = help_file_topics();
    for (const char* t : kTopics) {
        std::string topic = t;
        show_help(nullptr, &topic);  // the keyword the host is asked for
        EXPECT_TRUE(topics.count(topic)) << t << " (\"" << topic << "\") is not in planxwin.hlp";
    }
}

}  // namespace
