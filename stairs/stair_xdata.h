// The extended-data items the stair's style and insert are made of: single values, brace groups,
// and the items inside a tag's group.
#pragma once

#include "ads.h"

#include <initializer_list>

resbuf* stair_xdata_text(const char* text);
resbuf* stair_xdata_int(int value);
resbuf* stair_xdata_real(double value);
resbuf* stair_xdata_point(const ads_point p);
// The items in order between 1002 "{" and 1002 "}".
resbuf* stair_xdata_group(std::initializer_list<resbuf*> items);
// The first item inside the tag's brace group; null when the tag, its group or an item is missing.
resbuf* stair_xdata_group_items(resbuf* xdata, int tag);
