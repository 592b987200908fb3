// The shipped files of records, tags and reports: the defaults the record map, the associative
// tags, the function templates and the default field names are written with when missing; the
// record style files the record map attaches; and the report templates REPORTS Add offers, each
// read as the template reader reads it and consistent with the fields and styles it names.
#include "core/dfl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// The three folders below are built from this one, so it must stay first: constants of one file
// are initialised in the order they stand.
const stdfs::path kSupport = stdfs::path(PLANX_SOURCE_DIR) / "support";
const stdfs::path kDefaults = kSupport / "defaults";
const stdfs::path kRecords = kSupport / "styles" / "record";
const stdfs::path kReports = kSupport / "template" / "reports";

// Read in binary so that the comparisons are byte for byte, line ends included. A file that cannot
// be opened is reported and gives "".
std::string slurp(const stdfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in) << p;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string header() {
    std::ostringstream s;
    dfl_header(s);
    return s.str();
}

// Pads the key with blanks to 20 characters, so "TAG" gets 17 of them before the colon; a longer
// key is kept whole. An empty value still leaves the blank after the colon at the end of the line.
std::string padded(const std::string& key, const std::string& value) {
    std::string k = key;
    if (k.size() < 20) k.resize(20, ' ');
    return k + ": " + value + "\n";
}

// ------------------------------------------------------------ files written when missing

TEST(RecordFiles, TheDefaultsAreWhatTheirOwnersWriteWhenTheyAreMissing) {
    // The record map: the kind, a colon and a blank, the style names (the key not padded).
    std::string recobmap = header();
    // BASELINE has no style, so its line is "BASELINE: " with the blank kept. The expected text is
    // built by hand because padded would widen the keys.
    for (const auto& [kind, styles] : std::vector<std::pair<std::string, std::string>>{
             {"DOOR", "door"}, {"WINDOW", "window"}, {"CASING", "casing"}, {"BASELINE", ""}, {"AREABND", "area"}})
        recobmap += kind + ": " + styles + "\n";
    EXPECT_EQ(slurp(kDefaults / "recobmap.dfl"), recobmap);

    // The tag blocks on offer, each followed by the formats of its attributes.
    std::string assoctag = header();
    // For block 01psdw08 with Size3_8 and Doortags the value is
    // ",^/01(01psdw08),^/01/01psdw08,Size3_8,Doortags": the block name goes in twice.
    auto tag = [&](const char* block, const char* size, const char* group) {
        assoctag += padded("TAG_BLK", std::string(",^/01(") + block + "),^/01/" + block + "," + size + "," + group);
    };
    // Writes four lines: width and height for ATT_SPEC_I, then both again for ATT_SPEC_M. The last
    // part of the metric ones, "A 10 /", is a postfix text that divides by ten, so 800 becomes 80
    // for the "%s cm" format.
    auto door_size_specs = [&] {
        for (const char* f : {"_WIDTH", "_HEIGHT"}) assoctag += padded("ATT_SPEC_I", std::string(f) + ",1,,-1,-1,");
        for (const char* f : {"_WIDTH", "_HEIGHT"}) assoctag += padded("ATT_SPEC_M", std::string(f) + ",1,%s cm,2,0,A 10 /");
    };
    // The divisors match the square inch and square millimetre templates of rep_func further down:
    // 144 for square feet and 1000000 for square metres.
    auto area_specs = [&] {
        assoctag += padded("ATT_SPEC_I", "_AREA,1,%s SQ. FT.,2,2,A 144 /");
        assoctag += padded("ATT_SPEC_M", "_AREA,1,%s SQ. M.,2,2,A 1000000 /");
    };
    // These five come in a row, 07 before 06, and share the one set of specs written after the
    // last of them. The file is compared as a whole, so moving a block or repeating the specs for
    // each would fail.
    for (const char* b : {"01psdw01", "01psdw02", "01psdw05", "01psdw07", "01psdw06"}) tag(b, "Size3_8", "Doortags");
    door_size_specs();
    tag("01psdw08", "Size3_8", "Doortags");
    door_size_specs();
    // This block has no attribute specs; the next tag line follows it directly.
    tag("01pdes01", "Size1_8", "Drawing_Tags");
    tag("01pare01", "Size1_8", "Room_Tags");
    area_specs();
    tag("01pare02", "Size1_8", "Room_Tags");
    area_specs();
    EXPECT_EQ(slurp(kDefaults / "assoctag.dfl"), assoctag);

    // The function templates, in the order of the built-in list.
    std::string rep_func = header();
    // Infix text, postfix text and description, joined with ";" below: the seventh line of the
    // list reads "A / 12;A 12 /;Inches --> Feet".
    const char* const templates[][3] = {
        {"A + B", "A B +", "Addition"},
        {"A - B", "A B -", "Subtraction"},
        {"A * B", "A B *", "Multiplication"},
        {"A / B", "A B /", "Division"},
        {"QTY * COST", "QTY COST *", "Quantity * Cost"},
        {"LN * WD * HT", "LN WD * HT *", "Length * Width * Height"},
        {"A / 12", "A 12 /", "Inches --> Feet"},
        {"A / 144", "A 144 /", "SQ. Inches --> SQ. Feet"},
        {"A / 1728", "A 1728 /", "CU. Inches --> CU. Feet"},
        {"A / 10", "A 10 /", "MM --> CM"},
        {"A / 1000", "A 1000 /", "MM --> M"},
        {"A / 1000000", "A 1000000 /", "SQ. MM --> SQ. M"},
        {"A / 1000000000", "A 1000000000 /", "CU. MM --> CU. M"},
    };
    for (const auto& t : templates) rep_func += std::string(t[0]) + ";" + t[1] + ";" + t[2] + "\n";
    EXPECT_EQ(slurp(kDefaults / "rep_func.dfl"), rep_func);

    // The default field names start empty: only the header.
    EXPECT_EQ(slurp(kDefaults / "rep_tags.dfl"), header());
}

// ------------------------------------------------------------ record style files

struct Field {
    std::string name;
    // The number after the comma on the TAG line. The tests accept 0 to 2 and give 1 numeric and 2
    // boolean values.
    int type = 0;
    std::vector<std::string> values;
    // How many values carried the "!" mark that makes a value the default. The mark is taken off
    // the stored text, so this count is all that is left of it, and it does not tell which value
    // was marked.
    int defaults = 0;
};

struct RecStyle {
    std::string description;
    std::vector<Field> fields;
};

// Reads a record style file as the style reader does; every line must be one it takes.
RecStyle read_rec(const stdfs::path& p) {
    RecStyle s;
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in) << p;
    std::string line, text;
    while (dfl_read_line(in, line)) {
        if (!line.empty() && line.back() == '\n') line.pop_back();
        // Added before comment lines are skipped, because the header comparison after the loop
        // needs them.
        text += line + "\n";
        if ((!line.empty() && line[0] == '#') || is_blank_line(line)) continue;
        std::string key, value;
        split_key_value(line, key, value);
        if (key == "DESCRIPTION") {
            s.description = value;
        } else if (key == "TAG") {
            auto comma = value.find(',');
            EXPECT_NE(comma, std::string::npos) << p << ": " << line;
            if (comma == std::string::npos) continue;
            // "width,1" gives the name "width" and type 1. The field starts without values and
            // collects them from the VAL lines that follow.
            s.fields.push_back({value.substr(0, comma), std::atoi(value.c_str() + comma + 1), {}, 0});
        } else if (key == "VAL") {
            // A VAL line has no field name of its own; it belongs to the latest TAG, so the order
            // of the lines carries meaning.
            EXPECT_FALSE(s.fields.empty()) << p << ": VAL before any TAG";
            if (s.fields.empty()) continue;
            // "!FALSE" is stored as "FALSE" and raises the count of defaults by one.
            if (!value.empty() && value[0] == '!') {
                ++s.fields.back().defaults;
                value.erase(0, 1);
            }
            s.fields.back().values.push_back(value);
        } else {
            ADD_FAILURE() << p << ": key " << key;
        }
    }
    EXPECT_EQ(text.substr(0, header().size()), header()) << p;
    return s;
}

// One to 31 characters out of lower-case letters, digits and "_". Style names use the same test
// with a tighter limit of 8.
bool field_name_ok(const std::string& n) {
    return !n.empty() && n.size() <= 31 && std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Keyed by file name without the extension, which is the name that the record map and the report
// templates use for a style. The map also puts the styles in a fixed order, whatever order the
// directory lists them in.
std::map<std::string, RecStyle> shipped_styles() {
    std::map<std::string, RecStyle> out;
    for (const auto& e : stdfs::directory_iterator(kRecords))
        if (e.path().extension() == ".rec") out[e.path().stem().string()] = read_rec(e.path());
    return out;
}

TEST(RecordFiles, RecordStylesAreWhatTheStyleWriterWouldWriteBack) {
    const auto styles = shipped_styles();
    // Stops the test here, since with no styles the loops below would pass without checking
    // anything.
    ASSERT_FALSE(styles.empty());
    for (const auto& [name, s] : styles) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(name.size() <= 8 && field_name_ok(name)) << "style name";
        EXPECT_FALSE(s.description.empty());
        ASSERT_FALSE(s.fields.empty());
        std::vector<std::string> names;
        for (const Field& f : s.fields) {
            SCOPED_TRACE(f.name);
            names.push_back(f.name);
            EXPECT_TRUE(field_name_ok(f.name));
            EXPECT_TRUE(f.type >= 0 && f.type <= 2) << f.type;
            EXPECT_LE(f.defaults, 1);
            std::set<std::string> distinct;
            for (const std::string& v : f.values) {
                // Values that differ just in case count as the same, so "Oak" and "OAK" in one
                // field fail.
                std::string up = v;
                for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                EXPECT_TRUE(distinct.insert(up).second) << "repeated value " << v;
            }
            if (f.type == 2) {  // a boolean field has exactly TRUE and FALSE, FALSE the default
                EXPECT_EQ(f.values, (std::vector<std::string>{"TRUE", "FALSE"}));
            }
            if (f.type == 1) {  // numeric values are the "%.15g" texts of numbers
                for (const std::string& v : f.values) {
                    char buf[64];
                    // The text must survive a trip through a number: "1.50" comes back as "1.5"
                    // and fails, and so does a word, which comes back as "0".
                    std::snprintf(buf, sizeof buf, "%.15g", std::strtod(v.c_str(), nullptr));
                    EXPECT_EQ(v, buf);
                }
            }
        }
        // The field list is kept in name order, so the style writer writes the fields back so.
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "fields out of name order";
    }
    // A boolean field's default is FALSE: the second of its two values.
    for (const auto& [name, s] : styles)
        for (const Field& f : s.fields)
            if (f.type == 2) {
                // The raw text is searched because read_rec strips the "!" and so cannot show
                // which value had it. Joining the three lines also requires the two VAL lines to
                // follow their TAG line directly.
                std::string text = slurp(kRecords / (name + ".rec"));
                EXPECT_NE(text.find(padded("TAG", f.name + ",2") + padded("VAL", "TRUE") + padded("VAL", "!FALSE")),
                          std::string::npos)
                    << name << " " << f.name;
            }
}

TEST(RecordFiles, TheRecordMapAttachesShippedStyles) {
    const auto styles = shipped_styles();
    std::ifstream in(kDefaults / "recobmap.dfl");
    std::string line;
    std::set<std::string> mapped;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::string key, value;
        split_key_value(line, key, value);
        // One kind may list several styles with commas between them. An empty value, as for
        // BASELINE, adds nothing.
        std::stringstream names(value);
        for (std::string n; std::getline(names, n, ',');)
            if (!n.empty()) mapped.insert(n);
    }
    EXPECT_EQ(mapped, (std::set<std::string>{"area", "casing", "door", "window"}));
    for (const std::string& n : mapped) EXPECT_TRUE(styles.count(n)) << n << ".rec is not shipped";
}

// ------------------------------------------------------------ report templates

// A value split at ";" with a backslash keeping a ";" in its part, as the template reader splits.
std::vector<std::string> parts(const std::string& value) {
    // Starts with one empty part, so n separators give n + 1 parts and an empty value gives one.
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        // "a\;b;c" becomes "a;b" and "c". A backslash before any other character stays in the
        // text, which the count of carets in the concatenation check depends on.
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == ';') {
            out.back() += ';';
            ++i;
        } else if (value[i] == ';') {
            out.emplace_back();
        } else {
            out.back() += value[i];
        }
    }
    return out;
}

struct ReportField {
    std::vector<std::string> p;  // the 20 parts
    std::string source() const { return p[1]; }
    std::string name() const { return p[2]; }
    int type() const { return std::atoi(p[3].c_str()); }
    // 0 is the head of a concatenation, 1 a field joined to the head before it, and 2 a field that
    // stands alone and has no format in part 19.
    int role() const { return std::atoi(p[18].c_str()); }
};

struct Template {
    std::map<std::string, std::string> single;
    std::vector<std::vector<std::string>> props, sorting, functions, vars;
    std::vector<ReportField> fields;
    // Runs parallel to vars and holds an index into functions; -1 marks a VAR line that came
    // before any FUNCTION line.
    std::vector<int> var_owner;  // the FUNCTION each VAR line follows
};

Template read_template(const stdfs::path& p) {
    Template t;
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in) << p;
    std::string line;
    int lines = 0;
    while (dfl_read_line(in, line)) {
        if (!line.empty() && line.back() == '\n') line.pop_back();
        EXPECT_LE(line.size(), 498u) << "read in pieces: " << line;
        // The first three lines must begin with "##" and are not parsed. The counter goes up for
        // every line read, blank ones included.
        if (lines++ < 3) {
            EXPECT_EQ(line.substr(0, 2), "##");
            continue;
        }
        if ((!line.empty() && line[0] == '#') || is_blank_line(line)) continue;
        std::string key, value;
        split_key_value(line, key, value);
        // Laying the key and value out again must give the same line, so a key not padded to 20
        // characters fails.
        EXPECT_EQ(line + "\n", padded(key, value)) << "not in data-file form";
        if (key == "REPORT_PROPS") t.props.push_back(parts(value));
        else if (key == "FIELD") t.fields.push_back({parts(value)});
        else if (key == "SORTING") t.sorting.push_back(parts(value));
        else if (key == "FUNCTION") t.functions.push_back(parts(value));
        else if (key == "VAR") {
            t.vars.push_back(parts(value));
            // The latest FUNCTION read is the owner, so after the second one the index is 1.
            t.var_owner.push_back(static_cast<int>(t.functions.size()) - 1);
        } else if (key == "TITLE" || key == "DESCRIPTION" || key == "DRAW_TITLE" || key == "DRAW_HEADINGS") {
            t.single[key] = value;
        } else {
            ADD_FAILURE() << p << ": key " << key;
        }
    }
    return t;
}

// The whole text must be taken by the conversion; empty text and a number with trailing characters
// are refused.
bool is_number(const std::string& s) {
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0';
}

// The names a postfix text uses, in ascending order ignoring case, each once.
std::vector<std::string> postfix_names(const std::string& text) {
    // "LN WD * HT *" gives HT, LN, WD. A name starts with a letter and may go on with letters,
    // digits and "_", so the 12 in "A 12 /" is passed over and just A is found.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        if (std::isalpha(static_cast<unsigned char>(text[i]))) {
            std::size_t j = i;
            while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
            std::string n = text.substr(i, j - i);
            if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
            i = j;
        } else {
            ++i;
        }
    }
    // The comparison takes its strings by value because it changes them to upper case; the names
    // in the list keep their own case.
    std::sort(out.begin(), out.end(), [](std::string a, std::string b) {
        for (char& c : a) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : b) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return a < b;
    });
    return out;
}

std::map<std::string, Template> shipped_templates() {
    std::map<std::string, Template> out;
    for (const auto& e : stdfs::directory_iterator(kReports))
        if (e.path().extension() == ".rpt") out[e.path().stem().string()] = read_template(e.path());
    return out;
}

TEST(ReportTemplates, EveryLineReadsAsTheTemplateReaderTakesIt) {
    const auto templates = shipped_templates();
    ASSERT_FALSE(templates.empty()) << "REPORTS Add would have no template to offer";
    for (const auto& [name, t] : templates) {
        SCOPED_TRACE(name);
        EXPECT_LE(name.size(), 8u);
        // Fails when the key is absent or its text is empty. The count comes first, so at() is not
        // reached for an absent key.
        for (const char* k : {"TITLE", "DESCRIPTION"}) EXPECT_FALSE(t.single.count(k) == 0 || t.single.at(k).empty()) << k;
        for (const char* k : {"DRAW_TITLE", "DRAW_HEADINGS"})
            EXPECT_TRUE(t.single.count(k) && (t.single.at(k) == "0" || t.single.at(k) == "1")) << k;

        // The thirteen components, each once, by id; lengths and switches as numbers.
        const std::map<int, std::string> components{
            {6060, "Border Lines"},     {6061, "Horizontal Body Lines"}, {6062, "Vertical Body Lines"},
            {6063, "Total Lines"},      {6064, "Sub Total Lines"},       {6065, "Lines Below Headers"},
            {6066, "Lines Below Title"}, {6067, "Title Text"},           {6068, "Body Text"},
            {6069, "Header Text"},      {6070, "Total Text"},            {6071, "Sub Total Text"},
            {6072, "*ASSEMBLY*"}};
        std::map<int, std::string> got;
        for (const auto& p : t.props) {
            ASSERT_EQ(p.size(), 11u);
            int id = std::atoi(p[7].c_str());
            // emplace does not replace an id already present, so a repeat is reported here and the
            // map keeps the first name for the comparison below.
            EXPECT_TRUE(got.emplace(id, p[0]).second) << "component " << id << " twice";
            for (int i : {1, 4, 7, 8, 9, 10}) EXPECT_TRUE(is_number(p[i])) << p[0] << " part " << i + 1;
            const int mode = std::atoi(p[1].c_str());
            EXPECT_TRUE(mode >= 0 && mode <= 3);
            // Mode 0 is automatic layering, allowed just for the *ASSEMBLY* component, 6072.
            if (id != 6072) {
                EXPECT_NE(mode, 0) << p[0] << ": only the report block may use automatic layering";
            }
            // Ids 6067 to 6071 are the five text components, so part 8 is a text height and must
            // be above zero; for the line components it merely has to be a number.
            if (id >= 6067 && id <= 6071) {
                EXPECT_GT(std::atof(p[8].c_str()), 0) << p[0] << " text height";
            }
        }
        EXPECT_EQ(got, components);

        // Fields: 20 parts each, numbered in order; sorting and functions name fields.
        std::set<int> sort_priorities;
        for (std::size_t i = 0; i < t.fields.size(); ++i) {
            const ReportField& f = t.fields[i];
            ASSERT_EQ(f.p.size(), 20u) << "field " << i;
            // Part 0 repeats the position of the field in the file, counted from 0. Sorting and
            // function lines refer to fields by this number, so adding or moving a field means
            // renumbering all of them.
            EXPECT_EQ(std::atoi(f.p[0].c_str()), static_cast<int>(i));
            EXPECT_TRUE(f.type() >= 0 && f.type() <= 2);
            for (int k : {3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18}) EXPECT_TRUE(is_number(f.p[k])) << i << ":" << k;
            for (int k : {7, 12}) EXPECT_TRUE(f.p[k] == "500" || f.p[k] == "501" || f.p[k] == "502") << i << ":" << k;
            const int format = std::atoi(f.p[13].c_str()), precision = std::atoi(f.p[14].c_str());
            EXPECT_TRUE(format >= 1 && format <= 5 && precision >= 0 && precision <= 8) << i;
            EXPECT_TRUE(f.role() >= 0 && f.role() <= 2) << i;
            if (f.source() == "FUNC") {
                EXPECT_EQ(f.type(), 1) << "function fields are numeric";
            }
        }
        for (const auto& s : t.sorting) {
            ASSERT_EQ(s.size(), 6u);
            int index = std::atoi(s[0].c_str());
            EXPECT_TRUE(index >= 0 && index < static_cast<int>(t.fields.size())) << "sort entry " << index;
            // A set takes a priority once, so a second sort entry with the same one is reported.
            EXPECT_TRUE(sort_priorities.insert(std::atoi(s[2].c_str())).second) << "repeated priority";
        }
        // The set is walked in ascending order, so the priorities must be 1, 2, 3 and so on: 1 and
        // 3 alone fail at 3, where 2 is expected. A template without sorting passes.
        int expected = 1;
        for (int p : sort_priorities) EXPECT_EQ(p, expected++) << "sort priorities without gaps";

        // Concatenations: a head and the joined fields after it share a format that takes as many
        // texts as they are fields.
        for (std::size_t i = 0; i < t.fields.size(); ++i) {
            if (t.fields[i].role() != 0) {
                if (t.fields[i].role() == 2) {
                    EXPECT_TRUE(t.fields[i].p[19].empty()) << i;
                }
                continue;
            }
            // The run covers the head and the role 1 fields directly after it, j - i fields in
            // all. A head followed by two joined fields gives 3 and so needs three carets.
            std::size_t j = i + 1;
            while (j < t.fields.size() && t.fields[j].role() == 1) ++j;
            const std::string& format = t.fields[i].p[19];
            int carets = 0;
            for (std::size_t k = 0; k < format.size(); ++k) {
                // An escaped caret is literal text and takes no field, so both characters are
                // passed over.
                if (format[k] == '\\' && k + 1 < format.size() && format[k + 1] == '^') ++k;
                else if (format[k] == '^') ++carets;
            }
            EXPECT_EQ(carets, static_cast<int>(j - i)) << "format of field " << i;
            for (std::size_t k = i + 1; k < j; ++k) EXPECT_EQ(t.fields[k].p[19], format) << k;
        }

        // Each function: of a FUNC field, named as the function field namer names it, with one
        // variable per name of its postfix text, bound to a field of the report.
        for (std::size_t fi = 0; fi < t.functions.size(); ++fi) {
            const auto& fn = t.functions[fi];
            ASSERT_EQ(fn.size(), 4u);
            // The first part of a FUNCTION line is the number of the field it computes. at()
            // throws if the report has no such field.
            const ReportField& owner = t.fields.at(std::atoi(fn[0].c_str()));
            EXPECT_EQ(owner.source(), "FUNC");
            // A function whose second part is "QTY * COST" must belong to a field named "(QTY *
            // COST)".
            EXPECT_EQ(owner.name(), "(" + fn[1] + ")");
            std::vector<std::string> bound;
            for (std::size_t v = 0; v < t.vars.size(); ++v) {
                if (t.var_owner[v] != static_cast<int>(fi)) continue;
                ASSERT_EQ(t.vars[v].size(), 3u);
                bound.push_back(t.vars[v][0]);
                EXPECT_TRUE(std::any_of(t.fields.begin(), t.fields.end(), [&](const ReportField& f) {
                    return f.source() == t.vars[v][1] && f.name() == t.vars[v][2] && f.type() == 1;
                })) << fn[1] << " uses " << t.vars[v][1] << ":" << t.vars[v][2];
            }
            // Compared in order: for "QTY COST *" the VAR lines must bind COST first and then QTY,
            // once each, with no variable that the postfix text does not use.
            EXPECT_EQ(bound, postfix_names(fn[2])) << fn[1];
        }
        // The check in the other direction: the loop above starts from the functions and would not
        // notice a FUNC field that none of them computes.
        for (const ReportField& f : t.fields) {
            if (f.source() != "FUNC") continue;
            EXPECT_TRUE(std::any_of(t.functions.begin(), t.functions.end(), [&](const auto& fn) {
                return std::atoi(fn[0].c_str()) == std::atoi(f.p[0].c_str());
            })) << f.name() << " has no function";
        }
    }
}

TEST(ReportTemplates, TogetherTheyUseEverySourceAndEveryStage) {
    const auto templates = shipped_templates();
    const auto styles = shipped_styles();
    std::set<std::string> sources;
    // Gathered over all the templates together, so a feature may be shown by any one of them.
    bool concatenated = false, sorted = false, subtotals = false, totals = false, quantity = false, symbols = false;
    for (const auto& [name, t] : templates) {
        for (const ReportField& f : t.fields) {
            const std::string& s = f.source();
            // Any source outside these five is taken as the name of a record style and must then
            // be a shipped one.
            const bool fixed = s == "ADE" || s == "ATTRIB" || s == "PLANX" || s == "ACAD" || s == "FUNC";
            sources.insert(fixed ? s : "record style");
            // A record style's field is one of a shipped style, with its type.
            if (!fixed) {
                // Ends the test before the lookup below, where at() would throw for an unknown
                // style.
                ASSERT_TRUE(styles.count(s)) << name << ": style " << s;
                const auto& fields = styles.at(s).fields;
                auto it = std::find_if(fields.begin(), fields.end(), [&](const Field& x) { return x.name == f.name(); });
                ASSERT_NE(it, fields.end()) << name << ": " << s << ":" << f.name();
                EXPECT_EQ(it->type, f.type()) << name << ": " << s << ":" << f.name();
            }
            concatenated |= f.role() == 0;
            totals |= f.p[8] == "1";
            quantity |= s == "PLANX" && f.name() == "_quantity";
            symbols |= f.type() == 2 && (f.p[16] == "0" || f.p[16] == "1");
        }
        for (const auto& srt : t.sorting) {
            sorted |= srt[1] == "1";
            subtotals |= srt[4] == "1";
        }
    }
    // The sets must be equal, so taking out the last template field that uses one of the sources
    // fails here.
    EXPECT_EQ(sources, (std::set<std::string>{"record style", "ADE", "ATTRIB", "PLANX", "ACAD", "FUNC"}));
    EXPECT_TRUE(concatenated && sorted && subtotals && totals && quantity && symbols);
}

}  // namespace
