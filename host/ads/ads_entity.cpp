// The entity calls of the host's interface over the current drawing: ads_entget, ads_entgetx,
// ads_entnext, ads_entlast, ads_handent, ads_entmake, ads_entmod, ads_entdel and ads_xdsize.
#include "host/db/db_handle_limit.h"
#include "host/ads/ads_entity.h"

#include "host/ads/ads_dim.h"

#include "host/db/db_entcheck.h"
#include "host/db/db_erase.h"
#include "host/db/db_entities.h"
#include "host/db/db_entmake.h"
#include "host/db/db_errno.h"
#include "host/db/db_packed_scan.h"
#include "host/db/db_records.h"
#include "host/db/db_resbuf.h"
#include "host/db/db_tables.h"
#include "host/db/db_undo.h"
#include "host/db/db_viewcache.h"
#include "host/db/db_viewport.h"
#include "host/db/db_xdata.h"
#include "host/db/db_xdata_pack.h"
#include "host/geom/geom_wcmatch.h"
#include "host/select/sel_index.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"
#include "host/session/in_prompt.h"
#include "host/session/sv_layout.h"
#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace planx::host::ads {

using namespace planx::db;

namespace {

// The status of a database call, its refusal's number in errno.
int answer(const Outcome& o) {
    if (o.status == RTERROR) set_errno(o.error);
    return o.status;
}

// A list made in the drawing; a dimension gets its block.
Outcome make_one(Drawing& d, GroupList&& list) {
    const Group* type = find_group(list, 0);
    bool dimension = type != nullptr && type->str() != nullptr && same_name(*type->str(), "DIMENSION");
    return dimension ? make_dimension(list) : db::make_entity(d, std::move(list));
}

// The same of a chain read up to its -3: a dimension reads its extended data as groups.
Outcome make_one(Drawing& d, ChainParts&& parts) {
    const Group* type = find_group(parts.groups, 0);
    if (type == nullptr || type->str() == nullptr || !same_name(*type->str(), "DIMENSION"))
        return db::make_entity(d, std::move(parts));
    XdataTail tail{true, parts.has_xdata, parts.xdata};
    take_xdata_tail(d, parts.groups, tail);
    return make_dimension(parts.groups);
}

// Made while paper space is current, an entity of a list that names no space goes there.
void to_paper_space(const Drawing& d, GroupList& list) {
    // A list that names its space, as a program's mostly do, is not asked about the layout.
    if (find_group(list, 67) == nullptr && !db_making_block(d) && host::layout_in_paper_space()) {
        const Group* type = find_group(list, 0);
        std::string t = type != nullptr && type->str() != nullptr ? upper(*type->str()) : std::string();
        // Before the extended data, where the list's own groups end.
        auto xdata = std::find_if(list.begin(), list.end(), [](const Group& g) { return g.code == -3; });
        if (t != "BLOCK" && t != "ENDBLK") list.insert(xdata, {67, std::int16_t{1}});
    }
}

// A group list, or a chain's parts, made in the current drawing: the call's answer.
template <class List>
int make_list(Drawing& d, List&& list) {
    Outcome o;
    try {
        o = make_one(d, std::move(list));
    } catch (const db::HandlesExhausted&) {
        Outcome none(RTERROR);  // no handle is left for it
        none.error = err::kOutOfRange;
        return answer(none);
    }
    // ads_getinput answers with the name after ENDBLK's RTKWORD.
    if (o.status == RTKWORD) input::set_last_keyword(db_last_block_name(d));
    return answer(o);
}

}  // namespace

int make_entity(GroupList list) {
    Drawing& d = drawing();
    to_paper_space(d, list);
    return make_list(d, std::move(list));
}

namespace {

int make_parts(Drawing& d, ChainParts parts) {
    to_paper_space(d, parts.groups);
    return make_list(d, std::move(parts));
}

}  // namespace

int define_block(const GroupList& header, const std::vector<GroupList>& members, std::string& name) {
    Drawing& d = drawing();
    ConstructionAside aside(d);
    auto step = [&](const GroupList& l) {
        Outcome o = make_one(d, GroupList(l));
        if (o.status == RTNORM || o.status == RTKWORD) return true;
        db_abandon_construction(d);
        answer(o);
        return false;
    };
    if (!step(header)) return RTERROR;
    for (const auto& m : members)
        if (!step(m)) return RTERROR;
    if (!step({{0, std::string("ENDBLK")}})) return RTERROR;
    name = db_last_block_name(d);
    return RTNORM;
}

int modify_entity(GroupList list) { return answer(db::modify_entity(drawing(), std::move(list))); }

namespace {

int refuse(int code) {
    set_errno(code);
    return RTERROR;
}

// An application pattern of ads_entgetx, worked out once for all the sections it is held to, and
// only as far as a section needs: most name their application as it is.
struct AppPattern {
    std::string_view text;
    bool star = false;
    bool known = false;    // whether `literal` and `upper` are worked out
    bool literal = false;  // no wildcard in it
    std::string upper;     // for a wildcard match
};

bool wanted_app(std::span<AppPattern> apps, std::string_view app) {
    std::string app_upper;
    for (auto& a : apps) {
        // Most name the application as it is stored.
        if (a.star || a.text == app || same_name(a.text, app)) return true;
        if (!a.known) {
            // A program reads list after list naming one or two applications: their patterns
            // worked out last are mostly these.
            struct Known {
                std::string text, upper;
                const void* code_page = nullptr;  // the letters upper() went by
                bool literal = false;
            };
            thread_local std::array<Known, 4> known;
            thread_local std::size_t next = 0;
            const void* cp = &fs::ansi_code_page();
            a.known = true;
            auto k = std::find_if(known.begin(), known.end(), [&](const Known& x) { return x.code_page == cp && x.text == a.text; });
            if (k == known.end()) {
                k = known.begin() + static_cast<std::ptrdiff_t>(next++ % known.size());
                k->text.assign(a.text);
                k->code_page = cp;
                k->literal = geom::geom_wcmatch_literal(a.text);
                k->upper = k->literal ? std::string() : upper(a.text);
            }
            a.literal = k->literal;
            if (!a.literal) a.upper = k->upper;
        }
        if (a.literal) continue;
        if (app_upper.empty()) app_upper = upper(app);
        if (geom::geom_wcmatch(app_upper, a.upper)) return true;
    }
    return false;
}

// A chain grown at its end; after a failed allocation it stays the chain so far.
struct Chain {
    const Drawing& d;
    resbuf* head = nullptr;
    resbuf** link = &head;

    bool open() const { return link != nullptr; }
    void add(resbuf* rb) {
        *link = rb;
        link = rb != nullptr ? &rb->rbnext : nullptr;
    }
    void emit(const Group& g) {
        if (open()) add(group_to_resbuf(d, g));
    }
    void add_all(const GroupList& groups) {
        if (open()) link = append_groups(d, groups, link);
    }
    void add_packed(Bytes groups) {
        if (open()) link = append_packed_groups(d, groups, link);
    }
    void add_text(int code, std::string_view text) {
        if (open()) add(text_resbuf(code, text));
    }
    void add_name(int code, ObjId id) {
        if (open()) add(name_resbuf(d, code, id));
    }
    // The view of an entity whose groups are stored as the view has them.
    void add_stored(const Entity& e, const StoredView& stored) {
        add_head(e);
        add_all(*stored.groups);
        if (stored.owner != 0) add_name(-2, stored.owner);
    }
    // The same of groups still packed, read in place.
    void add_stored(const Entity& e, const StoredPacked& stored) {
        add_head(e);
        add_packed(stored.groups);
        if (stored.owner != 0) add_name(-2, stored.owner);
    }
    void add_head(const Entity& e) {
        add_name(-1, e.id);
        add_text(0, e.type);
        add_text(5, handle_digits(e.handle));
    }
    // An application's section after -3 (given once, before the first): its name in capitals.
    void add_app(bool& any, std::string_view app) {
        if (!any) emit({-3, std::monostate{}});
        any = true;
        if (open()) add(app_is_upper(app) ? text_resbuf(1001, app) : text_resbuf(1001, upper(app)));
    }
    // name_is_upper of an application's name: mostly the one read last.
    static bool app_is_upper(std::string_view app) {
        thread_local std::string last;
        thread_local const void* last_code_page = nullptr;
        const void* cp = &fs::ansi_code_page();
        if (cp == last_code_page && app == last) return true;
        if (!name_is_upper(app)) return false;
        last.assign(app);
        last_code_page = cp;
        return true;
    }

    // The handle's text as handle_text writes it (upper-case hex), without a string of its own.
    std::string_view handle_digits(Handle h) {
        static constexpr char digits[] = "0123456789ABCDEF";
        char* end = handle_room + sizeof handle_room;
        char* p = end;
        do {
            *--p = digits[h & 15];
            h >>= 4;
        } while (h != 0);
        return {p, static_cast<std::size_t>(end - p)};
    }
    char handle_room[16];
};

resbuf* get_list(const ads_name ent, std::span<AppPattern>* apps) {
    Drawing& d = drawing();
    const Record* r = resolve(d, ent);
    if (r == nullptr) {
        set_errno(err::kBadName);
        return nullptr;
    }
    if (r->erased) {
        set_errno(err::kErasedEntity);
        return nullptr;
    }
    // The chain is built straight from the record, or from its view kept since the last read.
    Chain chain{d};
    auto emit = [&chain](const Group& g) { chain.emit(g); };
    if (r->kind == RecordKind::Entity) {
        const auto& e = static_cast<const Entity&>(*r);
        GroupList unpacked;
        // Packed groups are read straight into the chain, without a list in between.
        if (StoredPacked packed = stored_packed_view(d, e); packed.stored)
            chain.add_stored(e, packed);
        else if (StoredView stored = stored_entity_view(d, e, unpacked); stored.groups != nullptr)
            chain.add_stored(e, stored);
        else if (const GroupList* kept = kept_entity_view(d, e))
            chain.add_all(*kept);
        else
            entity_view_each(d, e, emit);
    } else {
        for (const auto& g : entry_view(d, static_cast<const TableEntry&>(*r), true)) chain.emit(g);
    }
    // A viewport read without its "ACAD" data (another program's file) has it from its view.
    bool view_data = r->kind == RecordKind::Entity && r->type == "VIEWPORT" &&
                     std::none_of(r->xdata().begin(), r->xdata().end(), [](const XdataSection& s) { return same_name(s.app, "ACAD"); });
    if (apps != nullptr && (r->has_xdata() || view_data)) {
        // Each name is a wildcard pattern of application names, as the host's own entgetx takes it.
        bool any = false;
        if (view_data && wanted_app(*apps, "ACAD")) {
            chain.add_app(any, "ACAD");
            chain.add_all(viewport_mview_groups(viewport_view(d, static_cast<const Entity&>(*r))));
        }
        if (r->packed_state().xdata) {
            // Read in place: the sections of applications not asked for are stepped over unread.
            scan_xdata_sections(r->packed_xdata(), [&](std::string_view app, Bytes groups) {
                if (!wanted_app(*apps, app)) return;
                chain.add_app(any, app);
                chain.add_packed(groups);
            });
        } else {
            for (const auto& sec : r->xdata()) {
                if (!wanted_app(*apps, sec.app)) continue;
                chain.add_app(any, sec.app);
                chain.add_all(sec.groups);
            }
        }
    }
    return chain.head;
}

}  // namespace

}  // namespace planx::host::ads

using namespace planx;
using namespace planx::db;
using namespace planx::host::ads;

extern "C" {

int ads_entmake(const struct resbuf* ent) {
    Drawing& d = host::drawing();
    if (ent == nullptr) {
        db_abandon_construction(d);
        return RTNORM;
    }
    // A list with nothing wrong in it is packed from the buffers; any other is read as groups.
    std::optional<Outcome> made;
    const std::size_t before = d.entities().size();
    // A main entity placed by this call is filed by the selection's index now, while it is fresh.
    auto filed = [&](int rc) {
        if (rc == RTNORM && d.entities().size() == before + 1) select::sel_index_note_made(d, d.entities().back());
        return rc;
    };
    try {
        made = db::make_from_buffers(d, ent, &host::layout_in_paper_space);
    } catch (const db::HandlesExhausted&) {
        return refuse(err::kOutOfRange);  // no handle is left for it
    }
    if (made) return filed(answer(*made));
    auto parts = resbuf_to_parts(d, ent);
    if (!parts) return refuse(err::kBadArgument);
    return filed(make_parts(d, std::move(*parts)));
}

int ads_entmod(const struct resbuf* ent) {
    Drawing& d = host::drawing();
    if (ent == nullptr) return refuse(err::kNullPointer);
    // Mostly an entity's own list given back with new extended data: its groups are not read.
    if (std::optional<Outcome> done = db::modify_as_stored(d, ent)) return answer(*done);
    auto parts = resbuf_to_parts(d, ent);
    if (!parts) return refuse(err::kBadArgument);
    return answer(db::modify_entity(d, std::move(*parts)));
}

int ads_entdel(const ads_name ent) {
    Drawing& d = host::drawing();
    const Record* r = resolve(d, ent);
    if (r == nullptr || r->kind != RecordKind::Entity) return refuse(err::kBadName);
    const auto& e = static_cast<const Entity&>(*r);
    // Only main entities of model and paper space: sub-entities go with their owner, and a block
    // definition changes only as a whole.
    if (e.owner != 0 || e.block != 0 || std::string_view(e.type) == "ENDBLK") return refuse(err::kBadName);
    // Mostly no layer is locked: the entity's own layer is then not read.
    if (any_layer_locked(d) && layer_locked(d, entity_layer(e))) return refuse(err::kLockedLayer);
    UndoCall step(d);
    db::set_erased_whole(d, e, !e.erased);
    return RTNORM;
}

int ads_xdsize(const struct resbuf* xdata, int32_t* result) {
    if (xdata == nullptr || result == nullptr) return refuse(err::kNullPointer);
    auto list = resbuf_to_groups(host::drawing(), xdata);
    if (!list) return refuse(err::kBadArgument);
    const GroupList& g = *list;
    // Measured as it would be stored; its applications need not be registered yet.
    Xdata x;
    for (std::size_t i = !g.empty() && g.front().code == -3 ? 1 : 0; i < g.size(); ++i) {
        if (g[i].code == 1001) {
            if (g[i].str() == nullptr) return refuse(err::kBadArgument);
            x.push_back({*g[i].str(), {}});
        } else if (g[i].code < 1000 || g[i].code > 1071) {
            return refuse(err::kBadXdataType);
        } else if (x.empty()) {
            return refuse(err::kXdataApp);
        } else {
            x.back().groups.push_back(g[i]);
        }
    }
    *result = static_cast<int32_t>(std::min<std::size_t>(xdata_size(x), INT32_MAX));
    return RTNORM;
}

struct resbuf* ads_entget(const ads_name ent) { return get_list(ent, nullptr); }

struct resbuf* ads_entgetx(const ads_name ent, const struct resbuf* apps) {
    auto named = [](const resbuf* a) { return a->restype == RTSTR && a->resval.rstring != nullptr; };
    std::size_t n = 0;
    for (const resbuf* a = apps; a != nullptr; a = a->rbnext) n += named(a) ? 1 : 0;
    // Most reads name one or two applications: their patterns need no room of their own.
    std::array<AppPattern, 4> few;
    std::vector<AppPattern> many(n > few.size() ? n : 0);
    std::span<AppPattern> patterns = n > few.size() ? std::span<AppPattern>(many) : std::span<AppPattern>(few.data(), n);
    std::size_t i = 0;
    for (const resbuf* a = apps; a != nullptr; a = a->rbnext) {
        if (!named(a)) continue;
        AppPattern& p = patterns[i++];
        p.text = a->resval.rstring;
        p.star = p.text == "*";
    }
    return get_list(ent, &patterns);
}

int ads_entnext(const ads_name ent, ads_name result) {
    Drawing& d = host::drawing();
    if (result == nullptr) {
        host::set_errno(err::kNullPointer);
        return RTERROR;
    }
    ObjId from = 0;
    if (ent != nullptr && !ads_name_nil(ent)) {
        const Record* r = resolve(d, ent);
        if (r == nullptr || r->kind != RecordKind::Entity) {
            host::set_errno(err::kBadName);
            return RTERROR;
        }
        from = r->id;
    }
    // A walk from the start begins past the entities it stepped over last time.
    ObjId next = from == 0 ? walk_first(d, host::session().part<WalkStart>()) : walk_next(d, from);
    if (next == 0) {
        const Entity* e = from != 0 ? d.entity(from) : nullptr;
        host::set_errno(e != nullptr && e->block != 0 ? err::kEndOfBlock : err::kEndOfDrawing);
        return RTERROR;
    }
    make_name(d, next, result);
    return RTNORM;
}

int ads_entlast(ads_name result) {
    Drawing& d = host::drawing();
    if (result == nullptr) {
        host::set_errno(err::kNullPointer);
        return RTERROR;
    }
    ObjId id = last_entity(d);
    if (id == 0) {
        host::set_errno(err::kNoLastEntity);
        return RTERROR;
    }
    make_name(d, id, result);
    return RTNORM;
}

int ads_handent(const char* handle, ads_name entres) {
    Drawing& d = host::drawing();
    if (handle == nullptr || entres == nullptr) {
        host::set_errno(err::kBadHandle);
        return RTERROR;
    }
    auto h = parse_handle(handle);
    const Record* r = h ? live_record(d, d.by_handle(*h)) : nullptr;
    if (r == nullptr || r->erased) {
        host::set_errno(err::kBadHandle);
        return RTERROR;
    }
    make_name(d, r->id, entres);
    return RTNORM;
}

}  // extern "C"
