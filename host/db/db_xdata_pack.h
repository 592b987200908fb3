// Extended data packed straight from the result buffers a program hands to ads_entmake and
// ads_entmod: the bytes the packed form holds of what check_xdata makes of the same nodes, with
// no group list in between, for lists with nothing wrong in them.
#pragma once

#include "ads.h"
#include "host/db/db_packed.h"
#include "host/db/db_tables_key.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace planx::db {

class Drawing;

// Extended data still in the program's buffers: the nodes after its list's -3.
struct XdataTail {
    bool chain = false;  // the list holds no -3: its extended data, if any, are here
    bool given = false;  // a -3 was given
    const resbuf* first = nullptr;
};

// The tail's extended data as groups after a -3 at the end of the list, for the routes that read
// them so; the tail is left empty.
void take_xdata_tail(const Drawing& d, GroupList& list, XdataTail& tail);

class XdataPack {
public:
    struct Section {
        std::string app;                 // upper case, as check_xdata names it
        std::size_t begin = 0, end = 0;  // its packed groups in the pack's bytes
        std::size_t counted = 0;         // its size as the limit counts it (xdata_size)
    };

    // Reads the nodes after a list's -3 (rb, null for none). True when check_xdata accepts them
    // as they are: the sections are then packed here. False for anything else, which the
    // caller's general route reads (and refuses, or takes: an application named twice).
    bool read(const Drawing& d, const resbuf* rb);

    std::span<const Section> sections() const { return {sections_.data(), count_}; }
    Bytes groups(const Section& s) const { return Bytes(bytes_.data() + s.begin, s.end - s.begin); }
    // The whole as xdata_size counts it.
    std::size_t counted() const { return counted_; }
    // Appends the sections as append_packed(Xdata) packs the sections check_xdata makes.
    void write(std::vector<std::byte>& out) const;
    // The same bytes, valid until the next read: a list of one section is packed where it was
    // read (room is left before it), others are written in `room`.
    Bytes packed(std::vector<std::byte>& room);

private:
    // Room for n more bytes after those in use: grown in large steps and kept from list to list.
    std::byte* room(std::size_t n) {
        if (bytes_.size() - used_ < n) grow(n);
        return bytes_.data() + used_;
    }
    void grow(std::size_t n);
    // Whether the application is registered, its name put upper case in `app`.
    bool named(const Drawing& d, const char* given, std::string& app);
    // Reads the nodes from rb on as the `from`th on, the bytes and sections of the ones before
    // as the last list left them (from 0: the whole list).
    bool read_from(const Drawing& d, const resbuf* rb, std::size_t from);
    // The last list's bytes made this one's by values given anew in their places, as far as the
    // nodes have the codes of the last list's and each value keeps its size (and a brace and an
    // application stay as they were): how many nodes were so, rb moved to the first other one.
    std::size_t patch(const resbuf*& rb);

    std::vector<std::byte> bytes_;  // the first used_ are this list's
    std::size_t used_ = 0;
    std::vector<Section> sections_;  // the first count_ are this list's (their room is kept)
    std::size_t count_ = 0;
    std::size_t counted_ = 0;
    // Each node of the last list read whole, and where its value stands in the bytes (for an
    // application, the section's number), for the next list, which mostly differs in values.
    enum class NodeKind : unsigned char { App, Text, Binary, Point, Real, Int16, Int32 };
    // Where a read stands before a node: the bytes used, the sections begun, the count of those
    // closed, the open one's count and the braces open.
    struct State {
        std::uint32_t used = 0, sections = 0, counted = 0, section_counted = 0;
        int depth = 0;
    };
    struct Node {
        int code = 0;
        NodeKind kind = NodeKind::App;
        std::uint32_t at = 0;    // the value's first byte
        std::uint32_t size = 0;  // its bytes (a flat point's two numbers, 16)
        State before;
    };
    std::vector<Node> nodes_;  // the first node_count_ are the last list's
    std::size_t node_count_ = 0;
    State end_;  // after the last list's last node
    std::vector<std::string> given_apps_;  // each section's application as given
    // What the last list was read under (none when it was not taken).
    TablesKey primed_;
    // The application named last, as given, and what it was found to be: a program names the
    // same one in list after list.
    struct Known {
        TablesKey key;
        std::string given, app;
    } known_;
};

// Appends a section of packed extended data (its application and its packed groups) as
// append_packed(Xdata) packs one; `count` of them start with their number.
void put_xdata_count(std::vector<std::byte>& out, std::size_t count);
void put_xdata_section(std::vector<std::byte>& out, std::string_view app, Bytes groups);

}  // namespace planx::db
