// A session with a layer listing in the install tree's "Autolayr" folder, the shipped props.dcl
// and a menu loaded, for resolving automatic-layering groups against the host's drawing.
#pragma once

#include "core/owned.h"
#include "core/session/core_session.h"
#include "core/dialogs/dlg_session.h"
#include "core/settings.h"
#include "drawing/al_map.h"
#include "drawing/tbl.h"
#include "host/db/db_drawing.h"
#include "host/session/sv_vars.h"
#include "support/drawing_builder.h"
#include "views/multilvl.h"

#include <string>

namespace al_test {

using namespace core_test;
using planx::test::add_layer;

struct Resolved {
    std::string layer;
    // -1 is no colour number, so a colour that was never filled in can be told from a real one.
    int color = -1;
    std::string ltype;
    std::string material;
};

struct LayerState {
    // While this is false the other members hold their defaults and say nothing about a layer.
    bool exists = false;
    int color = 0;
    bool frozen = false;
    bool off = false;
    std::string ltype;
};

struct AlSession : DlgSession {
    stdfs::path listings;

    void SetUp() override {
        DlgSession::SetUp();
        stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "dclswin" / "props.dcl",
                         install / "DclsWin" / "props.dcl");
        listings = install / "Autolayr";
        // The folder has to be there before the listings are copied, since copy_file does not
        // create it. al.lst takes the name standard.lst on the way.
        stdfs::create_directories(listings);
        stdfs::copy_file(stdfs::path(PLANX_TEST_DATA) / "al.lst", listings / "standard.lst");
        stdfs::copy_file(stdfs::path(PLANX_TEST_DATA) / "other.lst", listings / "Other.lst");
        // These globals outlive the fixture object. They are cleared here and again in TearDown,
        // so that no menu map or template carries over from one test to the next.
        al_menu_map.reset();
        multilvl_template_name.clear();
        multilvl_level_format.clear();
        menu("C:\\ACAD\\SUPPORT\\PLANXWIN");
    }
    void TearDown() override {
        al_menu_map.reset();
        multilvl_template_name.clear();
        multilvl_level_format.clear();
        DlgSession::TearDown();
    }

    // A test can call this again to change the menu name set at the end of SetUp.
    static void menu(const char* name) { planx::host::sv_set_str("menuname", name); }
    static LayerState layer(const char* name) {
        LayerState s;
        tbl_layer r;
        if (!tbl_read_layer(name, r, 0, nullptr)) return s;
        // Takes ownership of the extended data that came with the record, so it is released on
        // return.
        const rb_ptr xdata(r.xdata);  // not needed here
        s.exists = true;
        s.color = r.color;
        s.frozen = r.frozen != 0;
        s.off = r.off != 0;
        s.ltype = r.ltype;
        return s;
    }
};

}  // namespace al_test
