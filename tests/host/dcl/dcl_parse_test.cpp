// The dialog language: what parses into which tiles, and every way a file is refused.
#include "host/dcl/dcl_resolve.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

using namespace planx::host::dcl;

namespace {

// Reads a whole file unchanged, line ends included. A file that cannot be opened gives an empty
// string rather than an error.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parsed on the first call and then shared by the tests. The static object also gives load an
// address that stays valid as long as its results may need it.
const ParsedFile& base() {
    static ParsedFile b = dcl_parse(slurp(std::string(PLANX_HOST_DATA) + "/base.dcl"), "base.dcl");
    return b;
}

// In-memory files for @include.
SourceReader reader(std::map<std::string, std::string> files) {
    // The map is captured by value, so the reader stays usable after the caller's map is gone.
    // Files are found by the text of the reference alone; the second argument is ignored.
    return [files](const std::string& ref, const std::string&) -> std::optional<SourceText> {
        auto it = files.find(ref);
        // An empty optional is how a reader says that a file is not there, which the
        // missing_include case expects to become an error at the line of the @include.
        if (it == files.end()) return std::nullopt;
        // The first member is the name that errors report, so a fault inside an included file is
        // blamed on that file and not on main.dcl.
        return SourceText{it->first, it->second};
    };
}

// Loads text under the name main.dcl on top of the base file. A fault leaves as a DclError, which
// fails any test that does not catch it.
LoadedFile load(const std::string& text, std::map<std::string, std::string> files = {}) {
    return dcl_load_text("main.dcl", text, reader(std::move(files)), &base());
}

// Searches depth first, the node itself before its children, and returns the first match or
// nullptr. The pointer points into the tree given, so that tree must outlive it.
const Node* find_key(const Node& n, const std::string& key) {
    if (n.text("key") == key) return &n;
    for (const auto& c : n.children)
        if (const Node* f = find_key(c, key)) return f;
    return nullptr;
}

}  // namespace

TEST(DclParse, BaseFileParsesAndItsStandardTilesCarryTheirKeys) {
    // The standard tiles are clusters, so the keys sit at some depth below the dialog, and
    // find_key is used instead of fixed child positions.
    LoadedFile f = load("d : dialog { ok_cancel_help_errtile; }  o : dialog { ok_only; }");
    const Node& d = f.dialogs.at("d");
    for (const char* key : {"accept", "cancel", "help", "error"}) EXPECT_NE(find_key(d, key), nullptr) << key;
    EXPECT_TRUE(find_key(d, "accept")->flag("is_default"));
    EXPECT_TRUE(find_key(d, "cancel")->flag("is_cancel"));
    EXPECT_EQ(find_key(d, "error")->kind, "text");
    const Node* ok = find_key(f.dialogs.at("o"), "accept");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->flag("is_cancel"));  // the only button also answers the cancel key
}

TEST(DclParse, EveryBuiltInKindIsATile) {
    const char* kinds[] = {"row", "column", "boxed_row", "boxed_column", "radio_row", "radio_column",
                           "boxed_radio_row", "boxed_radio_column", "concatenation", "paragraph", "button",
                           "edit_box", "list_box", "popup_list", "radio_button", "toggle", "slider", "text",
                           "text_part", "image", "image_button", "spacer", "spacer_0", "spacer_1", "errtile"};
    std::string text = "d : dialog {\n";
    int i = 0;
    // Each tile gets the key k plus its position in kinds, so the indices checked below follow the
    // order of that array: inserting a kind before text_part moves 18, 23 and 24.
    for (const char* k : kinds) text += ": " + std::string(k) + " { key = \"k" + std::to_string(i++) + "\"; }\n";
    text += "}\n";
    LoadedFile f = load(text);
    const Node& d = f.dialogs.at("d");
    ASSERT_EQ(d.children.size(), std::size(kinds));
    EXPECT_EQ(d.children[18].kind, "text");    // text_part
    EXPECT_EQ(d.children[23].kind, "spacer");  // spacer_1
    EXPECT_EQ(d.children[24].text("key"), "k24");  // errtile's own key overridden
}

// Follows a chain of prototypes: wider is made from wide_button, which is made from button. The
// nearest setting wins, so b1 takes its label from the instance, width 30 from wider and
// fixed_width from wide_button, while its kind is the built-in at the end of the chain.
TEST(DclParse, PrototypesInheritAndOverride) {
    LoadedFile f = load(R"(
        wide_button : button { width = 20; label = "Wide"; fixed_width = true; }
        wider : wide_button { width = 30; }
        boxed : boxed_column { label = "Box"; : text { key = "inner"; label = "from the prototype"; } }
        d : dialog {
          label = "Title";
          : wider { key = "b1"; label = "Mine"; }
          wide_button;
          : boxed { key = "bx"; : toggle { key = "t1"; value = "1"; } }
        }
    )");
    const Node& d = f.dialogs.at("d");
    EXPECT_EQ(d.text("label"), "Title");
    const Node* b1 = find_key(d, "b1");
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->kind, "button");
    EXPECT_EQ(b1->text("width"), "30");
    EXPECT_EQ(b1->text("label"), "Mine");
    EXPECT_TRUE(b1->flag("fixed_width"));
    // A bare reference with no braces takes everything from its prototype, here the label.
    EXPECT_EQ(d.children[1].text("label"), "Wide");
    const Node* bx = find_key(d, "bx");
    ASSERT_NE(bx, nullptr);
    ASSERT_EQ(bx->children.size(), 2u);  // the prototype's child, then the instance's own
    EXPECT_EQ(bx->children[0].text("key"), "inner");
    EXPECT_EQ(bx->children[1].text("key"), "t1");
    EXPECT_EQ(bx->text("label"), "Box");
}

TEST(DclParse, DefinitionsMayFollowTheirUseAndOnlyDialogsAreOpenable) {
    // The tile later is used before it is defined, so names can only be resolved once the whole
    // text has been read. It is a text, not a dialog, so it does not count among the dialogs.
    LoadedFile f = load("d : dialog { later; }  later : text { key = \"x\"; label = \"L\"; }");
    EXPECT_EQ(f.dialogs.size(), 1u);
    EXPECT_EQ(f.dialogs.at("d").children.at(0).text("label"), "L");
}

TEST(DclParse, CommentsStringsAndNumbers) {
    LoadedFile f = load(
        "// line comment\n"
        "d : dialog { /* block\n comment */ label = \"say \\\"hi\\\"\\\\\";\n"
        "  : list_box { key = \"l\"; list = \"a\\nb\\tc\"; height = 10.5; }\n"
        "  : slider { key = \"s\"; min_value = -10; max_value = 10; }\n"
        "  : image { key = \"i\"; aspect_ratio = .5; color = graphics_background; }\n"
        "}\n");
    const Node& d = f.dialogs.at("d");
    EXPECT_EQ(d.text("label"), "say \"hi\"\\");
    EXPECT_EQ(find_key(d, "l")->text("list"), "a\nb\tc");
    EXPECT_EQ(find_key(d, "l")->text("height"), "10.5");
    EXPECT_EQ(find_key(d, "s")->text("min_value"), "-10");
    // Numbers are kept as the text that was written: .5 does not become 0.5, and -10 keeps its
    // sign.
    EXPECT_EQ(find_key(d, "i")->text("aspect_ratio"), ".5");
}

// main.dcl includes lib.dcl, which includes deep.dcl, so libtext arrives through two levels. The
// name shared is defined in both main.dcl and lib.dcl, and the including file wins; two
// definitions within one file are refused in the defined_twice case.
TEST(DclParse, IncludesBringPrototypesAndDialogsAndTheFileOverridesThem) {
    LoadedFile f = load("@include \"lib.dcl\"\n"
                        "shared : button { label = \"Own\"; }\n"
                        "d : dialog { : shared { key = \"b\"; } : libtext { key = \"t\"; } }\n",
                        {{"lib.dcl", "@include \"deep.dcl\"\nshared : button { label = \"Lib\"; }\n"
                                     "from_lib : dialog { : button { key = \"x\"; } }\n"},
                         {"deep.dcl", "libtext : text { label = \"Deep\"; }\n"}});
    EXPECT_EQ(find_key(f.dialogs.at("d"), "b")->text("label"), "Own");
    EXPECT_EQ(find_key(f.dialogs.at("d"), "t")->text("label"), "Deep");
    EXPECT_TRUE(f.dialogs.count("from_lib"));
}

TEST(DclParse, AFileMayRedefineAStandardTile) {
    // A standard tile gives way to the file's own definition, unlike a built-in kind such as
    // button, whose redefinition is refused in the builtin_redefined case.
    LoadedFile f = load("errtile : text { key = \"error\"; label = \"mine\"; }\nd : dialog { errtile; }");
    EXPECT_EQ(find_key(f.dialogs.at("d"), "error")->text("label"), "mine");
}

// One refused text and the error it must give. The file may be an included one, lines count from
// 1, and reason needs to be only a part of the real message. The name becomes part of the test's
// name, so it must be unique and made of letters, digits and underscores.
struct BadCase {
    const char* name;
    const char* text;
    std::string file;
    int line;
    const char* reason;
};

// GoogleTest finds this by argument lookup and prints the case's name; without it the parameter
// would be shown as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class DclRefused : public testing::TestWithParam<BadCase> {};

// Loads the text and compares the error with the case. The same include files are offered to each
// case, though only those with an @include reach them.
TEST_P(DclRefused, WithFileLineAndReason) {
    const BadCase& c = GetParam();
    // The two files include each other. Starting from loop_a.dcl, the circle closes at the second
    // line of loop_b.dcl, which is the place the include_loop case expects.
    std::map<std::string, std::string> files{{"loop_a.dcl", "@include \"loop_b.dcl\"\n"},
                                             {"loop_b.dcl", "\n@include \"loop_a.dcl\"\n"},
                                             {"broken.dcl", "x : text {\n label = 3;\n}\n"}};
    try {
        load(c.text, files);
        // Reached only when the load raised no error. FAIL records the failure and returns, so it
        // does not end up in the handler below.
        FAIL() << "accepted";
    } catch (const DclError& e) {
        EXPECT_EQ(e.file, c.file);
        EXPECT_EQ(e.line, c.line);
        EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.reason;
        EXPECT_NE(e.message().find(c.file), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DclRefused,
    testing::Values(
        BadCase{"open_string", "d : dialog {\n label = \"abc;\n}", "main.dcl", 2, "string not closed"},
        BadCase{"open_comment", "d : dialog {}\n/* never\nclosed", "main.dcl", 2, "comment not closed"},
        BadCase{"missing_semicolon", "d : dialog {\n label = \"x\"\n}", "main.dcl", 3, "expected ';'"},
        BadCase{"missing_value", "d : dialog { label = ; }", "main.dcl", 1, "expected a value"},
        BadCase{"missing_equals", "d : dialog {\n label \"x\"; }", "main.dcl", 2, "expected '=' or ';'"},
        BadCase{"missing_base", "d : { }", "main.dcl", 1, "expected a name"},
        BadCase{"missing_colon", "d dialog { }", "main.dcl", 1, "expected ':'"},
        BadCase{"end_inside_tile", "d : dialog {\n : row {\n", "main.dcl", 3, "'}' missing"},
        BadCase{"bad_character", "d : dialog {\n # }", "main.dcl", 2, "unexpected character '#'"},
        BadCase{"bad_number", "d : dialog { width = 12ab; }", "main.dcl", 1, "malformed number"},
        BadCase{"unknown_directive", "@import \"x\"", "main.dcl", 1, "unknown directive"},
        BadCase{"unknown_tile", "d : dialog {\n : buton { key = \"b\"; }\n}", "main.dcl", 2, "unknown tile \"buton\""},
        BadCase{"unknown_reference", "d : dialog {\n\n nothing;\n}", "main.dcl", 3, "unknown tile \"nothing\""},
        BadCase{"made_from_itself", "a : b { }\nb : a { }\nd : dialog { a; }", "main.dcl", 1, "made from itself"},
        BadCase{"defined_twice", "a : text { }\na : text { }", "main.dcl", 2, "defined twice"},
        BadCase{"builtin_redefined", "button : text { }", "main.dcl", 1, "built-in"},
        BadCase{"attribute_twice", "d : dialog {\n label = \"a\";\n label = \"b\"; }", "main.dcl", 3, "given twice"},
        BadCase{"children_in_button", "d : dialog {\n : button {\n  : text { } } }", "main.dcl", 3,
                "a button cannot hold"},
        BadCase{"dialog_in_dialog", "d : dialog {\n : dialog { } }", "main.dcl", 2, "dialog cannot be placed"},
        BadCase{"width_not_number", "d : dialog { width = \"10\"; }", "main.dcl", 1, "needs a number"},
        BadCase{"label_not_string", "d : dialog { label = Title; }", "main.dcl", 1, "quoted string"},
        BadCase{"bool_not_bool", "d : dialog { : button { is_default = yes; } }", "main.dcl", 1, "true or false"},
        BadCase{"bad_alignment", "d : dialog { alignment = middle; }", "main.dcl", 1, "left, right"},
        BadCase{"edit_limit_fraction", "d : dialog { : edit_box { edit_limit = 1.5; } }", "main.dcl", 1,
                "whole number"},
        BadCase{"bad_colour", "d : dialog { : image { color = purple; } }", "main.dcl", 1, "colour"},
        BadCase{"duplicate_key", "d : dialog {\n : button { key = \"k\"; }\n : toggle { key = \"k\"; } }", "main.dcl",
                3, "the key \"k\" is used twice in the dialog \"d\""},
        BadCase{"duplicate_key_by_prototype", "kb : button { key = \"x\"; }\nd : dialog {\n kb;\n kb;\n}",
                "main.dcl", 4, "used twice"},
        BadCase{"duplicate_standard_key", "d : dialog { ok_cancel;\n ok_only; }", "main.dcl", 2, "\"accept\""},
        BadCase{"first_fault_in_file_order", "b : dialog {\n : nothing1 { } }\na : dialog { : nothing2 { } }",
                "main.dcl", 2, "nothing1"},
        BadCase{"missing_include", "\n@include \"nope.dcl\"", "main.dcl", 2, "cannot find the included file"},
        BadCase{"include_loop", "@include \"loop_a.dcl\"", "loop_b.dcl", 2, "includes itself"},
        BadCase{"fault_in_include", "@include \"broken.dcl\"", "broken.dcl", 2, "quoted string"}),
    [](const testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });
