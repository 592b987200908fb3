// The drawing-info record's contents: the per-drawing state every load starts from, the
// extended data written from the settings and the registered sections (dwginfo_sections.h), and
// the settings read back from it; and what the sections write and read their items with.
#pragma once

#include "ads.h"

#include <span>
#include <string>

// The per-drawing state back to its starting values: every registered section's reset, and the
// host's command echo off.
void dwg_info_reset();

// The record's extended data under the program's application (the chain starts at its -3 item),
// branded with name in lower case. The texts the record keeps in lower case are lower-cased in
// the program's memory too. The caller releases the chain.
resbuf* dwg_info_xdata(const char* name);

// Takes what a record's extended data holds (the chain from its 1001 item): each setting only
// when its tag is there with a value of the right type; integers outside a setting's range get
// the setting's replacement value. The sections read their own tags.
void dwg_info_apply(resbuf* xdata);

// One text under the tag, lower-cased in place first when asked.
void dwg_info_put_text(resbuf** chain, int tag, std::string& value, bool lower);
// The tag's text when the record has one; value is left alone otherwise.
void dwg_info_take_text(resbuf* xdata, int tag, std::string& value);
// A brace group of texts under the tag.
void dwg_info_put_texts(resbuf** chain, int tag, std::span<const std::string> values);
// The items inside the tag's brace group (a cursor for xcur_*), or null.
resbuf* dwg_info_group(resbuf* xdata, int tag);
