// The objects every R2000 file has, for a drawing that was read from R12 or made new.
#include "host/dxf/dxf_object_tags.h"
#include "host/dxf/dxf_value.h"
#include "host/dxf/dxf_write_parts.h"

namespace planx::dxf {

namespace {

std::string hex(db::Handle h) {
    std::string s;
    append_handle(s, h);
    return s;
}

// Appends tags through chained calls, such as t(0, "CLASS")(1, dxf), to a list it only refers to,
// so the list must outlive it. Values are text in the form a file has them, since read_objects
// parses the objects made here.
struct Tags {
    db::RawTags& out;
    Tags& operator()(int code, std::string v) {
        out.push_back({code, std::move(v)});
        return *this;
    }
    // Head of an object owned by `owner`, listed in its reactors.
    Tags& object(const char* type, db::Handle h, db::Handle owner) {
        (*this)(0, type)(5, hex(h));
        // The brace group goes between handle and owner, the order object_of expects. The root,
        // with owner 0, has no reactors but still gets its 330.
        if (owner != 0) (*this)(102, "{ACAD_REACTORS")(330, hex(owner))(102, "}");
        return (*this)(330, hex(owner));
    }
    Tags& dictionary(db::Handle h, db::Handle owner) {
        return object("DICTIONARY", h, owner)(100, "AcDbDictionary")(281, "1");
    }
};

// The plot settings come first, then the layout's own subclass, whose closing 330 names the block
// record it belongs to. Limits 10 and 11 are given without z and the other points with it;
// otherwise object_of would refuse the object and it would stay raw tags.
void layout(Tags& t, db::Handle h, db::Handle owner, const char* name, int tab, db::Handle record) {
    t.object("LAYOUT", h, owner)(100, "AcDbPlotSettings")(1, "")(2, "none_device")(4, "")(6, "")(40, "0.0")(41, "0.0")
        (42, "0.0")(43, "0.0")(44, "0.0")(45, "0.0")(46, "0.0")(47, "0.0")(48, "0.0")(49, "0.0")(140, "0.0")(141, "0.0")
        (142, "1.0")(143, "1.0")(70, tab == 0 ? "1024" : "0")(72, "0")(73, "0")(74, "5")(7, "")(75, "16")(147, "1.0")
        (148, "0.0")(149, "0.0")(100, "AcDbLayout")(1, name)(70, "1")(71, std::to_string(tab))(10, "0.0")(20, "0.0")
        (11, "420.0")(21, "297.0")(12, "0.0")(22, "0.0")(32, "0.0")(14, "1e+20")(24, "1e+20")(34, "1e+20")(15, "-1e+20")
        (25, "-1e+20")(35, "-1e+20")(146, "0.0")(13, "0.0")(23, "0.0")(33, "0.0")(16, "1.0")(26, "0.0")(36, "0.0")
        (17, "0.0")(27, "1.0")(37, "0.0")(76, "0")(330, hex(record));
}

void class_(db::RawTags& out, const char* dxf, const char* cpp, int flags) {
    Tags t{out};
    t(0, "CLASS")(1, dxf)(2, cpp)(3, "ObjectDBX Classes")(90, std::to_string(flags))(280, "0")(281, "0");
}

}  // namespace

// Old 340 links are removed from each kept run before the new one is added, so one link is left
// however often this is called; in the other order the new link would go too. The id must be that
// of a block's entry.
void set_layout(db::Drawing& d, db::ObjId block, db::Handle layout) {
    auto& kept = d.edit_entry(block)->block->record_kept;
    for (auto& k : kept)
        std::erase_if(k.tags, [](const db::RawTag& t) { return t.code == 340; });
    kept.push_back({"AcDbBlockTableRecord", {{340, hex(layout)}}});
}

// The handles are all drawn up front because objects name others that are made later: the root
// lists its dictionaries before they exist. The drawing's previous object list is replaced whole.
void make_objects(db::Drawing& d, db::ObjId model, db::ObjId paper) {
    db::Handle root = d.new_handle(), groups = d.new_handle(), layouts = d.new_handle(), mlstyles = d.new_handle(),
               plotsettings = d.new_handle(), plotstyles = d.new_handle(), normal = d.new_handle(),
               standard = d.new_handle(), model_layout = d.new_handle(), paper_layout = d.new_handle();
    db::RawTags tags;
    Tags t{tags};
    t.dictionary(root, 0)(3, "ACAD_GROUP")(350, hex(groups))(3, "ACAD_LAYOUT")(350, hex(layouts))(3, "ACAD_MLINESTYLE")
        (350, hex(mlstyles))(3, "ACAD_PLOTSETTINGS")(350, hex(plotsettings))(3, "ACAD_PLOTSTYLENAME")
        (350, hex(plotstyles));
    t.dictionary(groups, root);
    t.dictionary(layouts, root)(3, "Model")(350, hex(model_layout))(3, "Layout1")(350, hex(paper_layout));
    t.dictionary(mlstyles, root)(3, "Standard")(350, hex(standard));
    t.dictionary(plotsettings, root);
    // This kind is not one read_objects models, so it stays as raw tags. Its default, 340, is the
    // same placeholder its Normal entry names.
    t.object("ACDBDICTIONARYWDFLT", plotstyles, root)(100, "AcDbDictionary")(281, "1")(3, "Normal")(350, hex(normal))
        (100, "AcDbDictionaryWithDefault")(340, hex(normal));
    t.object("ACDBPLACEHOLDER", normal, plotstyles);
    // Group 71 gives the number of line elements, 2, and must match the runs of 49, 62 and 6 that
    // follow.
    t.object("MLINESTYLE", standard, mlstyles)(100, "AcDbMlineStyle")(2, "Standard")(70, "0")(3, "")(62, "256")
        (51, "90.0")(52, "90.0")(71, "2")(49, "0.5")(62, "256")(6, "BYLAYER")(49, "-0.5")(62, "256")(6, "BYLAYER");
    layout(t, model_layout, layouts, "Model", 0, d.record(model)->handle);
    layout(t, paper_layout, layouts, "Layout1", 1, d.record(paper)->handle);
    set_layout(d, model, model_layout);
    set_layout(d, paper, paper_layout);
    // Going through the reader gives these dictionaries and layouts the same form as those read
    // from a file.
    d.objects = read_objects(tags);

    if (d.classes.empty()) {
        class_(d.classes, "ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", 0);
        class_(d.classes, "ACDBPLACEHOLDER", "AcDbPlaceHolder", 0);
        class_(d.classes, "LAYOUT", "AcDbLayout", 0);
    }
}

}  // namespace planx::dxf
