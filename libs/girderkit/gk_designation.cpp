// Blank padding for continuation rows.
#include "girderkit/gk_designation.h"

namespace gk {

// Adds blanks until the text is at least as wide as the prefix: with blanks 4 wide and a prefix of
// 10, three blanks give 12.
CString PadToWidth(int prefixWidth, const std::function<int(const CString&)>& measure) {
  CString text;
  int width = measure(text);
  while (width < prefixWidth) {
    text += ' ';
    int wider = measure(text);
    // A blank that adds no width would keep the loop running for ever.
    if (wider <= width) break;
    width = wider;
  }
  return text;
}

}  // namespace gk
