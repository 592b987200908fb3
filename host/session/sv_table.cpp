/*
 * Holds the fixed list of the host's variables and finds one by name. Small constexpr builders
 * turn each line of the table into an SvDef: name, type, store, DXF name and group code, default
 * as text, flags and bounds. sv_table hands out the whole list, while sv_find looks up a single
 * entry, first in a small cache keyed by where the caller's text lies, then in a hash index built
 * on first use. Both give access to the same constant entries, so a definition found stays valid
 * for the rest of the run. Values are not kept here, only what describes them.
 */
#include "host/session/sv_table.h"

#include "host/include/ads.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace planx::host {

namespace {

// Short names for the flags keep the table's lines readable. They are bits and combine: dimstyle
// and ucsname carry RO | TN, being both read-only and the name of a table entry.
constexpr unsigned RO = kSvReadOnly;
constexpr unsigned TN = kSvTableName;

// Header variables: the DXF group code follows from the type unless given.
constexpr SvDef hdr(const char* n, short t, const char* dxf, int code, const char* d, unsigned f = 0, double lo = 0,
                    double hi = 0) {
    // The group code is passed by hand because type alone does not settle it: clayer, celtype and
    // textstyle are all RTSTR but use 8, 6 and 7. cecolor is text as well, though its group 62 is
    // an integer in DXF. Bounds left out are 0 and 0, which is no range unless kSvRange is among
    // the flags.
    return {n, t, SvStore::Header, dxf, code, d, f, lo, hi};
}
constexpr SvDef hdr_range(const char* n, const char* dxf, const char* d, double lo, double hi) {
    // Sets kSvRange itself, so the bounds given count without the caller naming the flag. The type
    // is fixed to RTSHORT and so the group to 70; a variable that needs another group or a further
    // flag goes through hdr.
    return {n, RTSHORT, SvStore::Header, dxf, 70, d, kSvRange, lo, hi};
}
constexpr SvDef hreal_range(const char* n, const char* dxf, const char* d, double lo, double hi) {
    // The real counterpart, with group 40. It has no room for kSvNoZero, which is why ltscale and
    // textsize, where zero is barred too, are written with hdr, while filletrad, where 0 is the
    // default, can use this.
    return {n, RTREAL, SvStore::Header, dxf, 40, d, kSvRange, lo, hi};
}
// An on/off variable is a short limited to 0 and 1, not a type of its own.
constexpr SvDef hflag(const char* n, const char* dxf, const char* d) { return hdr_range(n, dxf, d, 0, 1); }
// No kSvRange here: dimlwd and dimlwe default to -2, and dimzin or the useri variables state no
// limits at all.
constexpr SvDef hshort(const char* n, const char* dxf, const char* d) { return hdr(n, RTSHORT, dxf, 70, d); }
constexpr SvDef hreal(const char* n, const char* dxf, const char* d) { return hdr(n, RTREAL, dxf, 40, d); }
constexpr SvDef hstr(const char* n, const char* dxf, const char* d) { return hdr(n, RTSTR, dxf, 1, d); }
constexpr SvDef vp(const char* n, short t, int code, const char* d, unsigned f = 0, double lo = 0, double hi = 0) {
    // A view variable has a group code but no header name, as it belongs to a view and not to the
    // drawing's header. The codes are those of a VPORT table entry, such as 12 for viewctr, 40 for
    // viewsize and 16 for viewdir.
    return {n, t, SvStore::Vport, "", code, d, f, lo, hi};
}
constexpr SvDef ses(const char* n, short t, const char* d, unsigned f = 0, double lo = 0, double hi = 0) {
    // Neither a DXF name nor a group code: nothing in a session entry ties it to a place in the
    // drawing. That holds even for dimfit and dimunit, which stand among header variables of the
    // same family.
    return {n, t, SvStore::Session, "", 0, d, f, lo, hi};
}
constexpr SvDef sflag(const char* n, const char* d) { return ses(n, RTSHORT, d, kSvRange, 0, 1); }
constexpr SvDef comp(const char* n, short t, const char* d, unsigned f = RO) {
    // Read-only unless told otherwise; errno is the one computed entry that passes 0 and so drops
    // the flag. The extents default to an inside-out box, extmin at 1e20 and extmax at -1e20, so
    // that no point lies within it.
    return {n, t, SvStore::Computed, "", 0, d, f, 0, 0};
}

constexpr unsigned R = kSvRange;
// The upper bound for reals that are limited only from below. With kSvRange from 0 to kBig a value
// may be zero or more; adding kSvNoZero, as hpscale does, leaves only values above zero.
constexpr double kBig = 1e300;

// Defaults are those of the host's imperial prototype drawing.
const SvDef kTable[] = {
    sflag("aflags", "0"),
    hdr("angbase", RTREAL, "$ANGBASE", 50, "0"),
    hflag("angdir", "$ANGDIR", "0"),
    ses("aperture", RTSHORT, "10", R, 1, 50),
    ses("area", RTREAL, "0", RO),
    hflag("attdia", "$ATTDIA", "0"),
    hdr_range("attmode", "$ATTMODE", "1", 0, 2),
    hflag("attreq", "$ATTREQ", "1"),
    hdr_range("aunits", "$AUNITS", "0", 0, 4),
    hdr_range("auprec", "$AUPREC", "0", 0, 8),
    vp("backz", RTREAL, 44, "0", RO),
    sflag("blipmode", "0"),
    hdr("cecolor", RTSTR, "$CECOLOR", 62, "BYLAYER"),
    hdr("celtscale", RTREAL, "$CELTSCALE", 40, "1", kSvRange | kSvNoZero, 0, kBig),
    hdr("celtype", RTSTR, "$CELTYPE", 6, "BYLAYER", TN),
    hreal_range("chamfera", "$CHAMFERA", "0", 0, kBig),
    hreal_range("chamferb", "$CHAMFERB", "0", 0, kBig),
    hdr("clayer", RTSTR, "$CLAYER", 8, "0", TN),
    comp("cmdactive", RTSHORT, "0"),
    sflag("cmddia", "1"),
    sflag("cmdecho", "1"),
    ses("cmdnames", RTSTR, "", RO),
    hdr_range("coords", "$COORDS", "1", 0, 2),
    ses("cvport", RTSHORT, "2", R, 1, 32767),
    hshort("dimadec", "$DIMADEC", "0"),
    hflag("dimalt", "$DIMALT", "0"),
    hdr_range("dimaltd", "$DIMALTD", "2", 0, 8),
    hreal("dimaltf", "$DIMALTF", "25.4"),
    hreal("dimaltrnd", "$DIMALTRND", "0"),
    hshort("dimalttd", "$DIMALTTD", "2"),
    hshort("dimalttz", "$DIMALTTZ", "0"),
    hshort("dimaltu", "$DIMALTU", "2"),
    hshort("dimaltz", "$DIMALTZ", "0"),
    hstr("dimapost", "$DIMAPOST", ""),
    hflag("dimaso", "$DIMASO", "1"),
    hreal("dimasz", "$DIMASZ", "0.18"),
    hshort("dimatfit", "$DIMATFIT", "3"),
    hshort("dimaunit", "$DIMAUNIT", "0"),
    hshort("dimazin", "$DIMAZIN", "0"),
    hstr("dimblk", "$DIMBLK", ""),
    hstr("dimblk1", "$DIMBLK1", ""),
    hstr("dimblk2", "$DIMBLK2", ""),
    hreal("dimcen", "$DIMCEN", "0.09"),
    hdr_range("dimclrd", "$DIMCLRD", "0", 0, 256),
    hdr_range("dimclre", "$DIMCLRE", "0", 0, 256),
    hdr_range("dimclrt", "$DIMCLRT", "0", 0, 256),
    hdr_range("dimdec", "$DIMDEC", "4", 0, 8),
    hreal("dimdle", "$DIMDLE", "0"),
    hreal("dimdli", "$DIMDLI", "0.38"),
    hshort("dimdsep", "$DIMDSEP", "46"),
    hreal("dimexe", "$DIMEXE", "0.18"),
    hreal("dimexo", "$DIMEXO", "0.0625"),
    ses("dimfit", RTSHORT, "3", R, 0, 5),
    hshort("dimfrac", "$DIMFRAC", "0"),
    hreal("dimgap", "$DIMGAP", "0.09"),
    hdr_range("dimjust", "$DIMJUST", "0", 0, 4),
    hstr("dimldrblk", "$DIMLDRBLK", ""),
    hreal("dimlfac", "$DIMLFAC", "1"),
    hflag("dimlim", "$DIMLIM", "0"),
    hdr_range("dimlunit", "$DIMLUNIT", "2", 1, 6),
    hshort("dimlwd", "$DIMLWD", "-2"),
    hshort("dimlwe", "$DIMLWE", "-2"),
    hstr("dimpost", "$DIMPOST", ""),
    hreal("dimrnd", "$DIMRND", "0"),
    hflag("dimsah", "$DIMSAH", "0"),
    hdr("dimscale", RTREAL, "$DIMSCALE", 40, "1", R, 0, kBig),
    hflag("dimsd1", "$DIMSD1", "0"),
    hflag("dimsd2", "$DIMSD2", "0"),
    hflag("dimse1", "$DIMSE1", "0"),
    hflag("dimse2", "$DIMSE2", "0"),
    hflag("dimsho", "$DIMSHO", "1"),
    hflag("dimsoxd", "$DIMSOXD", "0"),
    hdr("dimstyle", RTSTR, "$DIMSTYLE", 2, "STANDARD", RO | TN),
    hdr_range("dimtad", "$DIMTAD", "0", 0, 3),
    hdr_range("dimtdec", "$DIMTDEC", "4", 0, 8),
    hreal("dimtfac", "$DIMTFAC", "1"),
    hflag("dimtih", "$DIMTIH", "1"),
    hflag("dimtix", "$DIMTIX", "0"),
    hreal("dimtm", "$DIMTM", "0"),
    hshort("dimtmove", "$DIMTMOVE", "0"),
    hflag("dimtofl", "$DIMTOFL", "0"),
    hflag("dimtoh", "$DIMTOH", "1"),
    hflag("dimtol", "$DIMTOL", "0"),
    hdr_range("dimtolj", "$DIMTOLJ", "1", 0, 2),
    hreal("dimtp", "$DIMTP", "0"),
    hreal("dimtsz", "$DIMTSZ", "0"),
    hreal("dimtvp", "$DIMTVP", "0"),
    hdr("dimtxsty", RTSTR, "$DIMTXSTY", 7, "STANDARD", TN),
    hreal("dimtxt", "$DIMTXT", "0.18"),
    hshort("dimtzin", "$DIMTZIN", "0"),
    ses("dimunit", RTSHORT, "2", R, 1, 8),
    hflag("dimupt", "$DIMUPT", "0"),
    hshort("dimzin", "$DIMZIN", "0"),
    ses("distance", RTREAL, "0", RO),
    hdr_range("dragmode", "$DRAGMODE", "2", 0, 2),
    ses("dwgname", RTSTR, "UNNAMED", RO),
    ses("dwgprefix", RTSTR, "", RO),
    ses("dwgtitled", RTSHORT, "0", RO),
    hreal("elevation", "$ELEVATION", "0"),
    comp("errno", RTSHORT, "0", 0),
    ses("expert", RTSHORT, "0", R, 0, 5),
    comp("extmax", RT3DPOINT, "-1e20,-1e20,-1e20"),
    comp("extmin", RT3DPOINT, "1e20,1e20,1e20"),
    sflag("filedia", "1"),
    hreal_range("filletrad", "$FILLETRAD", "0", 0, kBig),
    hflag("fillmode", "$FILLMODE", "1"),
    vp("frontz", RTREAL, 43, "0", RO),
    vp("gridmode", RTSHORT, 76, "0", R, 0, 1),
    vp("gridunit", RTPOINT, 15, "0,0"),
    ses("gripcolor", RTSHORT, "5", R, 1, 255),
    ses("griphot", RTSHORT, "1", R, 1, 255),
    sflag("grips", "1"),
    ses("gripsize", RTSHORT, "3", R, 1, 255),
    ses("handles", RTSHORT, "1", RO),
    sflag("highlight", "1"),
    ses("hpang", RTREAL, "0"),
    sflag("hpdouble", "0"),
    ses("hpname", RTSTR, "ANSI31"),
    ses("hpscale", RTREAL, "1", kSvRange | kSvNoZero, 0, kBig),
    ses("hpspace", RTREAL, "1", kSvRange | kSvNoZero, 0, kBig),
    ses("hpstyle", RTSHORT, "0", R, 0, 2),
    hdr("insbase", RT3DPOINT, "$INSBASE", 10, "0,0,0"),
    ses("lastangle", RTREAL, "0", RO),
    ses("lastpoint", RT3DPOINT, "0,0,0"),
    vp("lenslength", RTREAL, 42, "50", RO),
    hflag("limcheck", "$LIMCHECK", "0"),
    hdr("limmax", RTPOINT, "$LIMMAX", 10, "12,9"),
    hdr("limmin", RTPOINT, "$LIMMIN", 10, "0,0"),
    hdr("ltscale", RTREAL, "$LTSCALE", 40, "1", kSvRange | kSvNoZero, 0, kBig),
    hdr_range("lunits", "$LUNITS", "2", 1, 5),
    hdr_range("luprec", "$LUPREC", "4", 0, 8),
    hdr_range("maxactvp", "$MAXACTVP", "64", 2, 64),
    ses("menuname", RTSTR, "", RO),
    hflag("mirrtext", "$MIRRTEXT", "1"),
    hflag("orthomode", "$ORTHOMODE", "0"),
    hdr_range("osmode", "$OSMODE", "0", 0, 16383),
    hshort("pdmode", "$PDMODE", "0"),
    hreal("pdsize", "$PDSIZE", "0"),
    hflag("pellipse", "$PELLIPSE", "0"),
    ses("perimeter", RTREAL, "0", RO),
    ses("pickbox", RTSHORT, "3", R, 0, 50),
    ses("platform", RTSTR, "Linux", RO),
    hflag("plinegen", "$PLINEGEN", "0"),
    hreal_range("plinewid", "$PLINEWID", "0", 0, kBig),
    ses("plotid", RTSTR, ""),
    ses("plotter", RTSHORT, "0", R, 0, 29),
    ses("popups", RTSHORT, "0", RO),
    hflag("psltscale", "$PSLTSCALE", "1"),
    hflag("qtextmode", "$QTEXTMODE", "0"),
    hflag("regenmode", "$REGENMODE", "1"),
    ses("savefile", RTSTR, "", RO),
    ses("savename", RTSTR, "", RO),
    ses("screenboxes", RTSHORT, "0", RO),
    ses("screensize", RTPOINT, "640,480", RO),
    hdr_range("shadedge", "$SHADEDGE", "3", 0, 3),
    hdr_range("shadedif", "$SHADEDIF", "70", 0, 100),
    ses("shpname", RTSTR, ""),
    hreal("sketchinc", "$SKETCHINC", "0.1"),
    hflag("skpoly", "$SKPOLY", "0"),
    vp("snapang", RTREAL, 50, "0"),
    vp("snapbase", RTPOINT, 13, "0,0"),
    vp("snapisopair", RTSHORT, 78, "0", R, 0, 2),
    vp("snapmode", RTSHORT, 75, "0", R, 0, 1),
    vp("snapstyl", RTSHORT, 77, "0", R, 0, 1),
    vp("snapunit", RTPOINT, 14, "1,1", kSvNoZero),
    ses("sortents", RTSHORT, "96", R, 0, 127),
    hflag("splframe", "$SPLFRAME", "0"),
    hdr_range("splinesegs", "$SPLINESEGS", "8", -32768, 32767),
    hdr_range("splinetype", "$SPLINETYPE", "6", 5, 6),
    hdr_range("surftab1", "$SURFTAB1", "6", 2, 32766),
    hdr_range("surftab2", "$SURFTAB2", "6", 2, 32766),
    hshort("surftype", "$SURFTYPE", "6"),
    hdr_range("surfu", "$SURFU", "6", 2, 200),
    hdr_range("surfv", "$SURFV", "6", 2, 200),
    vp("target", RT3DPOINT, 17, "0,0,0", RO),
    hdr("tdcreate", RTREAL, "$TDCREATE", 40, "0", RO),
    hdr("tdindwg", RTREAL, "$TDINDWG", 40, "0", RO),
    hdr("tdupdate", RTREAL, "$TDUPDATE", 40, "0", RO),
    comp("tdusrtimer", RTREAL, "0"),
    sflag("texteval", "0"),
    hdr("textsize", RTREAL, "$TEXTSIZE", 40, "0.2", kSvRange | kSvNoZero, 0, kBig),
    hdr("textstyle", RTSTR, "$TEXTSTYLE", 7, "STANDARD", TN),
    hreal("thickness", "$THICKNESS", "0"),
    hflag("tilemode", "$TILEMODE", "1"),
    hreal_range("tracewid", "$TRACEWID", "0.05", 0, kBig),
    hdr_range("treedepth", "$TREEDEPTH", "3020", -32768, 32767),
    sflag("trimmode", "1"),
    sflag("ucsfollow", "0"),
    vp("ucsicon", RTSHORT, 74, "1", R, 0, 3),
    hdr("ucsname", RTSTR, "$UCSNAME", 2, "", RO | TN),
    hdr("ucsorg", RT3DPOINT, "$UCSORG", 10, "0,0,0", RO),
    hdr("ucsxdir", RT3DPOINT, "$UCSXDIR", 10, "1,0,0", RO),
    hdr("ucsydir", RT3DPOINT, "$UCSYDIR", 10, "0,1,0", RO),
    ses("undoctl", RTSHORT, "5", RO),
    hflag("unitmode", "$UNITMODE", "0"),
    hshort("useri1", "$USERI1", "0"),
    hshort("useri2", "$USERI2", "0"),
    hshort("useri3", "$USERI3", "0"),
    hshort("useri4", "$USERI4", "0"),
    hshort("useri5", "$USERI5", "0"),
    hreal("userr1", "$USERR1", "0"),
    hreal("userr2", "$USERR2", "0"),
    hreal("userr3", "$USERR3", "0"),
    hreal("userr4", "$USERR4", "0"),
    hreal("userr5", "$USERR5", "0"),
    ses("users1", RTSTR, ""),
    ses("users2", RTSTR, ""),
    ses("users3", RTSTR, ""),
    ses("users4", RTSTR, ""),
    ses("users5", RTSTR, ""),
    hflag("usrtimer", "$USRTIMER", "1"),
    vp("viewctr", RT3DPOINT, 12, "6.5,4.5,0", RO),
    vp("viewdir", RT3DPOINT, 16, "0,0,1", RO),
    vp("viewmode", RTSHORT, 71, "0", RO),
    vp("viewsize", RTREAL, 40, "9", RO),
    vp("viewtwist", RTREAL, 51, "0", RO),
    hflag("visretain", "$VISRETAIN", "1"),
    comp("worlducs", RTSHORT, "1"),
    hflag("worldview", "$WORLDVIEW", "1"),
};

}  // namespace

// A view of the table itself, not a copy. The entries come in order of name; sv_find does not
// depend on that order, but whoever walks the span sees it.
std::span<const SvDef> sv_table() { return kTable; }

namespace {

// The table's names are lower case and plain ASCII: a name asked is folded as it is hashed and
// compared, without a copy (variables are asked for many times per command).
constexpr char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Must fold exactly as FoldEqual does: names that compare equal have to hash alike, or the index
// would miss "CLAYER" when it holds "clayer".
struct FoldHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const {
        std::size_t h = 14695981039346656037ull;
        // FNV-1a over the folded bytes; the product is meant to wrap. The cast to unsigned char
        // keeps a byte above 127 from being sign-extended into the upper bits of the hash.
        for (char c : s) h = (h ^ static_cast<unsigned char>(fold(c))) * 1099511628211ull;
        return h;
    }
};

struct FoldEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        // Different lengths settle it at once, and the loop below relies on this to index both
        // texts by the size of one.
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (fold(a[i]) != fold(b[i])) return false;
        return true;
    }
};

}  // namespace

// Gives the entry for a name in either case, or null when the table has none. The cache only
// shortens the way: any miss falls through to the index, whose answer then replaces what the slot
// held.
const SvDef* sv_find(std::string_view name) {
    // Built once, on the first call, and only read afterwards. Keys and pointers refer to kTable's
    // own data, so nothing is copied and nothing can go stale.
    static const auto index = [] {
        std::unordered_map<std::string_view, const SvDef*, FoldHash, FoldEqual> m;
        // emplace keeps the first entry if a name occurs twice, so a second line for the same
        // variable would still show in sv_table but not be found here.
        for (const auto& d : kTable) m.emplace(d.name, &d);
        return m;
    }();
    // Most names are asked again and again from the same literal: the answer found for a text at
    // that place is taken again while the text there is still the same, a look at a few bytes
    // instead of a hash.
    struct Asked {
        // Only compared, never read through: the caller's buffer may be gone by the next call. The
        // text to compare with is therefore a copy of its own.
        const char* at = nullptr;
        std::string text;
        // Null is an answer too: a name the table lacks is remembered as such, and asking for it
        // again from the same place needs no hash either.
        const SvDef* def = nullptr;
    };
    static std::array<Asked, 64> asked;
    // Each name has just one slot it can use. For a text of 7 characters at address 0x1000, the
    // shift gives 512, the xor with 7 gives 519, and 519 % 64 is slot 7. Names that share a slot
    // displace each other, which costs a lookup but not a wrong answer.
    Asked& a = asked[((reinterpret_cast<std::uintptr_t>(name.data()) >> 3) ^ name.size()) % asked.size()];
    // The address alone is not enough, since a buffer may be refilled with another name between
    // calls. The text is compared exactly, so a change of case at the same place goes to the
    // index. An unused slot has a null address, and the null check keeps a name without data from
    // matching it.
    if (a.at == name.data() && a.at != nullptr && std::string_view(a.text) == name) return a.def;
    auto it = index.find(name);
    const SvDef* def = it == index.end() ? nullptr : it->second;
    a.at = name.data();
    // Assigning into the slot's string lets it use the room it already has.
    a.text.assign(name);
    a.def = def;
    return def;
}

}  // namespace planx::host
