// The inspector's page of each entity kind: the header tiles, then one line per field of the
// kind's record with the lines that explain its flag words and codes.
#include "app/text.h"
#include "core/dlg.h"
#include "core/report.h"
#include "drafting/entinfo.h"
#include "drawing/color.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

// Adds rows to a page it does not own: page is the caller's slot, filled through page_add. The
// one-letter methods differ mainly in how they turn the value into text; the rest add the lines
// that explain a code or a flag word under its row.
struct page_builder {
    nlist** page;
    void add(const std::string& line) const { page_add(page, line); }
    void P(const char* l, int c, const ads_point p) const { add(page_line(l, c, point_text(p))); }
    void D(const char* l, int c, double v) const { add(page_line(l, c, dist_units_text(v))); }
    void A(const char* l, int c, double v) const { add(page_line(l, c, angle_text(v))); }
    // For names, unquoted; a null gives an empty value. Q quotes the text instead, which makes
    // blanks at its ends visible.
    void S(const char* l, int c, const char* s) const { add(page_line(l, c, s ? s : "")); }
    void Q(const char* l, int c, const char* s) const { add(page_quoted(l, c, s)); }
    void I(const char* l, int c, int v) const { add(page_int(l, c, v)); }
    // Up to 15 significant digits, untouched by the drawing's units, where D follows the current
    // units and precision.
    void R(const char* l, int c, double v) const { add(page_real(l, c, v)); }
    void E(const char* l, int c, const ads_name e) const { add(page_ename(l, c, e)); }
    void N(const ads_point e) const { add(normal_line(e)); }
    // One line per bit set, in table order.
    template <std::size_t K>
    void bits(int flags, const std::pair<int, const char*> (&table)[K]) const {
        // Tests every bit on its own: flags 9 (8 + 1) with the polyline table add the closed line
        // and then the 3D polyline line. Flags 0 add nothing, and a bit missing from the table
        // passes without a line.
        for (const auto& [bit, text] : table)
            if (flags & bit) add(text);
    }
    template <std::size_t K>
    void value(int v, const std::pair<int, const char*> (&table)[K]) const {
        // Compares the whole number instead of bits, so 0 can have a text of its own; a value
        // missing from the table adds nothing.
        for (const auto& [key, text] : table)
            if (v == key) add(text);
    }
    void chunks(const ent_chunk* c) const {
        // One line per piece in chain order, with the piece's own group code in front; a null text
        // leaves just the code.
        for (; c; c = c->next) add("(" + std::to_string(c->code) + ") " + (c->text ? c->text : ""));
    }
    // Writes all four states, set or not: 9 (8 + 1) gives T for INVISIBLE and PRESET and F for
    // CONSTANT and VERIFY.
    void attflags(int f) const {
        auto tf = [&](int bit) { return std::string(f & bit ? "T" : "F"); };
        add("\tINVISIBLE:\t" + tf(1));
        add("\tCONSTANT:\t" + tf(2));
        add("\tVERIFY:\t" + tf(4));
        add("\tPRESET:\t" + tf(8));
    }
    // Names only the bits that are set, unlike attflags: 6 gives both lines, 0 gives none.
    void genflags(int f) const {
        if (f & 2) add("\tBACKWARDS");
        if (f & 4) add("\tUPSIDEDOWN");
    }
    // The name depends on the horizontal and the vertical code together, so both are passed
    // although the row shows only v. The group code is a parameter because it is 73 in a text and
    // 74 in an attribute.
    void vjust(int code, int h, int v) const {
        std::string name;
        text_justify_name(h, v, name);
        add(page_int("VERTICAL JUST", code, v) + "  (" + name + ")");
    }
};

constexpr std::pair<int, const char*> dim_types[] = {
    {0, "\t(ROT/HORIZ/VERT)"}, {1, "\t(ALIGNED)"},       {2, "\t(ANGULAR)"},  {3, "\t(DIAMETER)"},
    {4, "\t(RADIUS)"},         {5, "\t(ANGULAR 3-PT)"}, {6, "\t(ORDINATE)"}, {64, "\t(X-TYPE ORDINATE)"}};
constexpr std::pair<int, const char*> path_types[] = {{0, "\tStraight line segments."}, {1, "\tSpline."}};
// Numbered row by row from the top, left to right: 5 is the middle of the second row.
constexpr std::pair<int, const char*> attachments[] = {
    {1, "\tTop left"},      {2, "\tTop center"},      {3, "\tTop right"},   {4, "\tMiddle left"},  {5, "\tMiddle center"},
    {6, "\tMiddle right"},  {7, "\tBottom left"},     {8, "\tBottom center"}, {9, "\tBottom right"}};
constexpr std::pair<int, const char*> directions[] = {
    {1, "\tLeft to right"}, {2, "\tRight to left"}, {3, "\tTop to bottom"}, {4, "\tBottom to top"}};
// A bit table for bits: 17 (16 + 1) explains itself as a mesh closed in M, 48 (32 + 16) as one
// closed in N. The inspector offers face records on bit 64.
constexpr std::pair<int, const char*> pline_flags[] = {
    {1, "\tClosed Polyline (or polygon mesh closed in M direction)."},
    {2, "\tCurve-fit verticies have been added."},
    {4, "\tSpline-fit verticies have been added."},
    {8, "\tThis is a 3D polyline."},
    {16, "\tThis is a 3D polygon mesh."},
    {32, "\tPolygon mesh closed in N direction."},
    {64, "\tThis is a polyface mesh."}};
constexpr std::pair<int, const char*> surfaces[] = {{0, "\tNot smooth surface fitted."},
                                                     {5, "\tQuadratic B-spline surface."},
                                                     {6, "\tCubic B-spline surface."},
                                                     {8, "\tBezier surface."}};
// Bits again: a planar rational spline has 12 (8 + 4) and gets two lines.
constexpr std::pair<int, const char*> spline_flags[] = {
    {1, "\tClosed Spline."}, {2, "\tPeriodic Spline."}, {4, "\tRational Spline."}, {8, "\tPlanar."}, {16, "\tLinear."}};
// A corner location of a polyface mesh has 192 (128 + 64) and gets the last two lines; a face
// record has 128 and gets only the last.
constexpr std::pair<int, const char*> vertex_flags[] = {{1, "\tExtra vertex created by curve-fitting."},
                                                         {2, "\tCurve-fit tangent direction (50) for this vertex."},
                                                         {4, "\tUnused."},
                                                         {8, "\tSpline vertex created by spline-fitting."},
                                                         {16, "\tSpline frame control point."},
                                                         {32, "\t3D polyline vertex."},
                                                         {64, "\t3D polygon mesh vertex."},
                                                         {128, "\tPolyface mesh vertex."}};

constexpr const char* incomplete = "*** INCOMPLETE DUE TO AUTODESK !!! ***";

// Numbers the items of a chain from 1, so the third knot reads KNOT #3. The label is used as the
// format and needs exactly one %d. point must fit the chain, because resval is a union: true reads
// a point, false a real. An empty chain adds no rows.
void numbered(const page_builder& b, const char* label, int code, const resbuf* chain, bool point) {
    int i = 1;
    for (const resbuf* r = chain; r; r = r->rbnext, ++i) {
        char l[64];
        std::snprintf(l, sizeof l, label, i);
        if (point) b.P(l, code, r->resval.rpoint);
        else b.D(l, code, r->resval.rreal);
    }
}

// The rows an attribute shares with its definition, from the text style on.
template <class Attribute>
void attribute_rows(const page_builder& b, const Attribute& r) {
    b.S("STYLE", 7, r.style);
    b.P("START PT", 10, r.p10);
    b.P("ALIGN PT", 11, r.p11);
    b.D("THICKNESS", 39, r.thickness);
    b.D("HEIGHT", 40, r.height);
    b.R("X SCALE", 41, r.width);
    b.A("ROTATION", 50, r.rotation);
    b.A("OBLIQ ANG", 51, r.oblique);
    b.I("ATTFLAGS", 70, r.att_flags);
    b.attflags(r.att_flags);
    b.I("GENFLAGS", 71, r.gen_flags);
    b.genflags(r.gen_flags);
    b.I("HORIZ JUST", 72, r.hjust);
    // Group 74, because in attributes 73 already holds the field length on the next row.
    b.vjust(74, r.hjust, r.vjust);
    b.I("FIELD LENGTH", 73, r.field_len);
    b.N(r.extrusion);
}

}  // namespace

// any.type tells which member of the store holds the record, so each case reads only its own
// member. Rows go in one by one and a case ends with 1; a kind without a case leaves the page
// empty and gives 0. A new kind needs a case here before the inspector can show its page.
int entity_page_lines(const ent_any& any, nlist** page) {
    const page_builder b{page};
    const auto& s = any.store;
    switch (any.type) {
    case ET_3DFACE: {
        const ent_3dface& r = s.face;
        b.P("1st CORNER", 10, r.p1);
        b.P("2nd CORNER", 11, r.p2);
        b.P("3rd CORNER", 12, r.p3);
        b.P("4th CORNER", 13, r.p4);
        b.I("INVIS FLAGS", 70, r.edge_flags);
        // Bit 0 is the first edge: flags 5 (4 + 1) hide edges 1 and 3 and leave 2 and 4 visible.
        for (int edge = 0; edge < 4; ++edge)
            b.add("\tEDGE " + std::to_string(edge + 1) + " : " + (r.edge_flags & (1 << edge) ? "INVISIBLE" : "VISIBLE"));
        return 1;
    }
    case ET_3DSOLID:
    case ET_BODY:
    case ET_REGION:
        // The three kinds share one record, a chain of text pieces and a number; only the label of
        // group 70 tells them apart.
        b.chunks(s.solid3d.chunks);
        b.I(any.type == ET_3DSOLID ? "SOLID FLAGS" : any.type == ET_BODY ? "BODY FLAGS" : "REGION FLAGS", 70,
            s.solid3d.version);
        return 1;
    case ET_ARC: {
        const ent_arc& r = s.arc;
        b.P("CENTER PT", 10, r.center);
        b.D("THICKNESS", 39, r.thickness);
        b.D("RADIUS", 40, r.radius);
        b.A("START ANGLE", 50, r.start_angle);
        b.A("ENDING ANGLE", 51, r.end_angle);
        b.N(r.extrusion);
        return 1;
    }
    case ET_ATTDEF: {
        const ent_attdef& r = s.attdef;
        b.Q("VALUE", 1, r.value);
        b.Q("TAG  ", 2, r.tag);
        // The prompt exists only in the definition; the rows from the text style on are shared
        // with the attribute.
        b.Q("PROMPT", 3, r.prompt);
        attribute_rows(b, r);
        return 1;
    }
    case ET_ATTRIB: {
        const ent_attrib& r = s.attrib;
        b.Q("VALUE", 1, r.value);
        b.Q("TAG    ", 2, r.tag);
        attribute_rows(b, r);
        return 1;
    }
    case ET_CIRCLE: {
        const ent_circle& r = s.circle;
        b.P("CENTER PT", 10, r.center);
        b.D("THICKNESS", 39, r.thickness);
        b.D("RADIUS", 40, r.radius);
        b.N(r.extrusion);
        return 1;
    }
    case ET_DIMENSION: {
        const ent_dimension& r = s.dimension;
        b.Q("DIM TEXT", 1, r.text);
        b.Q("BLOCKNAME", 2, r.block);
        b.Q("DIMSTYLE", 3, r.dimstyle);
        b.P("DEFINITION PT", 10, r.p10);
        b.P("MID PT TEXT", 11, r.p11);
        b.P("CLONED DIM PT", 12, r.p12);
        b.P("DEF PT 2", 13, r.p13);
        b.P("DEF PT 3", 14, r.p14);
        b.P("DEF PT 4", 15, r.p15);
        b.P("DEF PT 5", 16, r.p16);
        b.D("LEADER LEN", 40, r.leader_len);
        b.A("DIM ROT", 50, r.a50);
        b.A("HORIZ DIR", 51, r.a51);
        b.A("EXTLINE ANGLE", 52, r.a52);
        b.A("TEXT ROT", 53, r.a53);
        b.I("DIM TYPE", 70, r.dim_type);
        b.value(r.dim_type, dim_types);
        b.N(r.extrusion);
        return 1;
    }
    case ET_ELLIPSE: {
        const ent_ellipse& r = s.ellipse;
        b.P("CENTER PT", 10, r.center);
        b.P("MAJOR AXIS", 11, r.major_end);
        b.D("MINOR LENGTH", 40, r.ratio);
        b.D("BEG PARAM", 41, r.start_param);
        b.D("END PARAM", 42, r.end_param);
        return 1;
    }
    case ET_INSERT: {
        const ent_insert& r = s.insert;
        b.Q("BLKNAME", 2, r.block);
        b.P("INSERT PT", 10, r.point);
        b.D("X SCALE", 41, r.xscale);
        b.D("Y SCALE", 42, r.yscale);
        b.D("Z SCALE", 43, r.zscale);
        b.D("COLUMN SPACE", 44, r.col_spacing);
        b.D("ROW SPACE", 45, r.row_spacing);
        b.A("ROTATION ANG", 50, r.rotation);
        b.I("ATTSFOLLOW", 66, r.attribs_follow);
        b.I("COLUMNS", 70, r.columns);
        b.I("ROWS", 71, r.rows);
        b.N(r.extrusion);
        return 1;
    }
    case ET_LEADER: {
        const ent_leader& r = s.leader;
        b.add(incomplete);
        b.S("DIMSTYLE", 3, r.dimstyle);
        numbered(b, "VERTEX PT #%d", 10, r.vertices, true);
        b.R("DXF_?????", 40, r.text_height);
        b.R("DXF_?????", 41, r.text_width);
        b.I("HOOK LINE", 71, r.arrowhead);
        b.I("PATH_TYPE", 72, r.path_type);
        b.value(r.path_type, path_types);
        b.I("# OF VERTICES", 73, r.creation);
        b.I("DXF_?????", 74, r.hook_dir);
        b.I("DXF_?????", 75, r.hook_line);
        b.I("DXF_?????", 76, r.vertex_count);
        b.I("DXF_?????", 77, r.color77);
        b.N(r.extrusion);
        b.P("DXF_?????", 211, r.horiz_dir);
        b.P("DXF_?????", 212, r.offset);
        b.E("ANNO ENT", 340, r.annotation);
        return 1;
    }
    case ET_LINE: {
        const ent_line& r = s.line;
        b.P("1st END PT", 10, r.start);
        b.P("2nd END PT", 11, r.end);
        b.D("THICKNESS", 39, r.thickness);
        b.N(r.extrusion);
        return 1;
    }
    case ET_MLINE: {
        const ent_mline& r = s.mline;
        b.add(incomplete);
        b.S("STYLE", 2, r.style);
        b.D("SCALE", 40, r.scale);
        // The number counts vertices only: the offsets of vertex 1 stand under VERTEX PT #1,
        // before #2 begins. A vertex without parameters has just its point.
        int i = 1;
        for (const ent_mline_vertex* v = r.vertices; v; v = v->next, ++i) {
            b.P(("VERTEX PT #" + std::to_string(i)).c_str(), 10, v->point);
            for (const ent_mline_param* p = v->params; p; p = p->next) b.D("OFFSET", 41, p->value);
        }
        return 1;
    }
    case ET_MTEXT: {
        const ent_mtext& r = s.mtext;
        b.add(incomplete);
        // Long text is stored in several pieces, so each gets a row of its own with the group code
        // it came with.
        for (const ent_chunk* c = r.chunks; c; c = c->next) b.Q("VALUE", c->code, c->text);
        b.S("STYLE", 7, r.style);
        b.P("LOCATION PT", 10, r.point);
        b.D("HEIGHT", 40, r.height);
        b.R("WIDTH", 41, r.rect_width);
        b.A("ROTATION", 50, r.rotation);
        b.I("ATTACHMENT", 71, r.attachment);
        b.value(r.attachment, attachments);
        b.I("FLOW DIR", 72, r.direction);
        b.value(r.direction, directions);
        return 1;
    }
    case ET_POINT: {
        const ent_point& r = s.point;
        b.P("PT       ", 10, r.point);
        b.D("THICKNESS", 39, r.thickness);
        b.A("X AXIS ANG", 50, r.xangle);
        b.N(r.extrusion);
        return 1;
    }
    case ET_POLYLINE: {
        const ent_polyline& r = s.polyline;
        b.P("START PT", 10, r.point);
        b.D("THICKNESS", 39, r.thickness);
        b.D("START WIDTH", 40, r.start_width);
        b.D("END WIDTH", 41, r.end_width);
        b.I("VERTSFOLLOW", 66, r.vertices_follow);
        b.I("PLINE FLAGS", 70, r.flags);
        b.bits(r.flags, pline_flags);
        b.I("M VERTICIES", 71, r.m_count);
        b.I("N VERTICIES", 72, r.n_count);
        b.I("M SURF DENS", 73, r.m_density);
        b.I("N SURF DENS", 74, r.n_density);
        b.I("SURFACE TYPE", 75, r.smooth_type);
        b.value(r.smooth_type, surfaces);
        b.N(r.extrusion);
        return 1;
    }
    case ET_RAY:
    case ET_XLINE:
        // Both kinds are read through the ray member, a base point and a direction.
        b.P("BASE PT", 10, s.ray.point);
        b.P("UNIT DIRECTION", 11, s.ray.direction);
        return 1;
    // The name here leads back to the entity whose sub-entities this record closes.
    case ET_SEQEND: b.E("BEG ENTNAME", -2, s.seqend.owner); return 1;
    case ET_SHAPE: {
        const ent_shape& r = s.shape;
        b.Q("SHAPE NAME", 2, r.name);
        b.P("INSERT PT", 10, r.point);
        b.D("THICKNESS", 39, r.thickness);
        b.D("SIZE", 40, r.size);
        b.R("X SCALE", 41, r.xscale);
        b.A("ROTATION", 50, r.rotation);
        b.A("OBLIQ ANGLE", 51, r.oblique);
        b.N(r.extrusion);
        return 1;
    }
    case ET_SOLID:
    case ET_TRACE: {
        const ent_solid& r = s.solid;
        b.P("1st CORNER", 10, r.p1);
        b.P("2nd CORNER", 11, r.p2);
        b.P("3rd CORNER", 12, r.p3);
        b.P("4th CORNER", 13, r.p4);
        b.D("THICKNESS", 39, r.thickness);
        b.N(r.extrusion);
        return 1;
    }
    case ET_SPLINE: {
        const ent_spline& r = s.spline;
        // Three chains, each numbered from 1; false for the knots because they are reals. A chain
        // that is empty simply has no rows.
        numbered(b, "CONTROL PT #%d", 10, r.control, true);
        numbered(b, "FIT PT #%d", 11, r.fit, true);
        numbered(b, "KNOT #%d", 40, r.knots, false);
        b.D("FIT TOLERANCE", 42, r.knot_tol);
        b.I("SPLINE FLAG", 70, r.flags);
        b.bits(r.flags, spline_flags);
        b.I("CURVE DEGREE", 71, r.degree);
        b.I("# KNOTS", 72, r.knot_count);
        b.I("# CONTROL PTS", 73, r.control_count);
        b.I("# FIT PTS", 74, r.fit_count);
        return 1;
    }
    case ET_TEXT: {
        const ent_text& r = s.text;
        b.Q("VALUE", 1, r.value);
        b.S("STYLE", 7, r.style);
        b.P("INSERT PT", 10, r.p10);
        b.P("ALIGN PT", 11, r.p11);
        b.D("THICKNESS", 39, r.thickness);
        b.D("HEIGHT", 40, r.height);
        b.R("X SCALE", 41, r.width);
        b.A("ROTATION", 50, r.rotation);
        b.A("OBLIQ ANGLE", 51, r.oblique);
        b.I("GENFLAGS", 71, r.gen_flags);
        b.genflags(r.gen_flags);
        b.I("HORIZ JUST", 72, r.hjust);
        b.vjust(73, r.hjust, r.vjust);
        b.N(r.extrusion);
        return 1;
    }
    case ET_TOLERANCE: {
        const ent_tolerance& r = s.tolerance;
        b.Q("TEXT VAL", 1, r.text);
        b.Q("DIMSTYLE", 3, r.dimstyle);
        b.P("INSERT PT", 10, r.point);
        return 1;
    }
    case ET_VERTEX: {
        const ent_vertex& r = s.vertex;
        b.P("LOCATION", 10, r.point);
        b.D("START WIDTH", 40, r.start_width);
        b.D("END WIDTH", 41, r.end_width);
        b.D("BULGE", 42, r.bulge);
        b.A("CRVFIT TAN DIR", 50, r.tangent);
        b.I("VERTEX FLAGS", 70, r.flags);
        b.bits(r.flags, vertex_flags);
        // Only the indexes in use get a row, with code 71 + i: a triangle with i74 at 0 has three
        // rows, the last being VFACE INDEX3 with code 73. A negative index is not 0, so it is
        // shown with its sign.
        const int corners[] = {r.i71, r.i72, r.i73, r.i74};
        for (int i = 0; i < 4; ++i)
            if (corners[i]) b.I(("VFACE INDEX" + std::to_string(i + 1)).c_str(), 71 + i, corners[i]);
        return 1;
    }
    case ET_VIEWPORT: {
        const ent_viewport& r = s.viewport;
        b.P("CENTER PT", 10, r.center);
        b.D("WD IN PSPACE", 40, r.width);
        b.D("HT IN PSAPCE", 41, r.height);
        b.I("VP STATUS", 68, r.status);
        // -1 and 0 are states; other values are a place in the stack, so 2 reads position in stack
        // = 2.
        if (r.status == -1) b.add("\tOn, but fully or partially off-screen, or > MAXACTVP.");
        else if (r.status == 0) b.add("\tVport is Off.");
        else b.add("\tOn and active, position in stack = " + std::to_string(r.status));
        b.I("VP ID  ", 69, r.id);
        return 1;
    }
    // Returns 1 although there is nothing to list, so that the kind is not reported as unknown.
    case ET_ENDBLK: b.add("ENDBLK ENTITY HAS NO GROUPS."); return 1;
    default: return 0;
    }
}

// Sets the header tiles from the header common to the kinds, then builds and shows the page. For
// an unknown kind the tiles are already changed when the alert comes, and the list box keeps the
// lines it had.
void entity_page(ads_hdlg dlg, const ent_any& any) {
    const ent_header& h = any.store.h;
    std::string colour;
    // 256 and 0 are not colours but references to the layer and the block, so they are named
    // before color_to_text is asked.
    if (h.color == 256) colour = "BYLAYER";
    else if (h.color == 0) colour = "BYBLOCK";
    else color_to_text(h.color, colour, 1);
    char scale[64];
    std::snprintf(scale, sizeof scale, "%.15g", h.ltscale);
    ads_set_tile(dlg, "text1", ename_text(h.ename).c_str());
    ads_set_tile(dlg, "text2", h.type);
    ads_set_tile(dlg, "text3", h.handle);
    // A record without a linetype name takes the layer's linetype.
    ads_set_tile(dlg, "text4", *h.ltype ? h.ltype : "BYLAYER");
    ads_set_tile(dlg, "text5", h.layer);
    ads_set_tile(dlg, "text7", scale);
    ads_set_tile(dlg, "text8", h.invisible ? "INVISIBLE" : "VISIBLE");
    ads_set_tile(dlg, "text9", colour.c_str());
    ads_set_tile(dlg, "text10", std::to_string(h.space).c_str());
    ads_set_tile(dlg, "text11", std::to_string(static_cast<long>(h.g90)).c_str());
    nlist_ptr page;
    if (!entity_page_lines(any, slot_of(page))) {
        show_alert(("Unknown entity type encountered! (\"" + std::string(h.type) + "\")").c_str());
        return;
    }
    // Ownership goes along: the inspector keeps the page for its magnified view, and for another
    // dialog it is released on return.
    page_list_show(dlg, std::move(page));
}
