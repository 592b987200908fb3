// In a double-byte code page (ANSI_932) the second byte of a character is that character's: a
// 0x5C there (表, ソ, 能) is no backslash, and names compare byte for byte.
#include "host/db/db_drawing.h"
#include "host/db/db_tables.h"
#include "host/lisp/lisp_print.h"
#include "host/lisp/lisp_read.h"
#include "platform/fs/fs_codepage.h"

#include <gtest/gtest.h>

using namespace planx;

namespace {

class DoubleByte : public ::testing::Test {
protected:
    void SetUp() override { fs::set_ansi_code_page("ANSI_932"); }
    void TearDown() override { fs::set_ansi_code_page("ANSI_1252"); }
};

// 表, ソ and 能 in ANSI_932, each with 0x5C as its second byte.
const std::string kNames[] = {"\x95\x5C", "\x83\x5C", "\x94\x5C", "WALL\x95\x5C" "A"};

TEST_F(DoubleByte, ASecondByteIsNoBackslash) {
    for (const auto& name : kNames) {
        EXPECT_TRUE(db::valid_symbol_name(name)) << name;
        EXPECT_TRUE(db::same_name(name, name));
        // A string of the name reads and prints as itself, without an escape.
        std::string quoted = "\"" + name + "\"";
        auto r = lisp::read(quoted);
        ASSERT_TRUE(r.ok()) << name;
        EXPECT_EQ(lisp::print(r.value), quoted);
    }
    EXPECT_FALSE(db::valid_symbol_name("A\\B"));
    // Two characters that differ in a second byte that looks like a letter are two names.
    EXPECT_FALSE(db::same_name("\x83\x61", "\x83\x41"));
    EXPECT_TRUE(db::same_name("wall", "WALL"));
}

TEST_F(DoubleByte, ALayerOfSuchANameIsMade) {
    auto d = db::Drawing::new_drawing();
    for (const auto& name : kNames) {
        ASSERT_NE(db::ensure_layer(*d, name), nullptr) << name;
        EXPECT_EQ(db::ensure_layer(*d, name), d->find_entry("LAYER", name));
    }
}

}  // namespace
