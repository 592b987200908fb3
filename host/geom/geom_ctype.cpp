// Character classes of the host's character set: 7-bit ASCII, whatever the C library's locale.
// Case changes also follow the letters of the program's code page (the current drawing's).
#include "host/include/ads.h"
#include "platform/fs/fs_codepage.h"

namespace {
bool ascii(int c) { return c >= 0 && c < 128; }
bool upper(int c) { return c >= 'A' && c <= 'Z'; }
bool lower(int c) { return c >= 'a' && c <= 'z'; }
bool digit(int c) { return c >= '0' && c <= '9'; }
bool space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool cntrl(int c) { return (c >= 0 && c < 32) || c == 127; }
bool print(int c) { return c >= 32 && c < 127; }
bool byte(int c) { return c >= 0 && c < 256; }
}  // namespace

extern "C" {
int ads_isalpha(int c) { return upper(c) || lower(c); }
int ads_isupper(int c) { return upper(c); }
int ads_islower(int c) { return lower(c); }
int ads_isdigit(int c) { return digit(c); }
int ads_isxdigit(int c) { return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int ads_isspace(int c) { return space(c); }
int ads_ispunct(int c) { return ascii(c) && print(c) && c != ' ' && !upper(c) && !lower(c) && !digit(c); }
int ads_isalnum(int c) { return upper(c) || lower(c) || digit(c); }
int ads_isprint(int c) { return print(c); }
int ads_isgraph(int c) { return print(c) && c != ' '; }
int ads_iscntrl(int c) { return cntrl(c); }
int ads_toupper(int c) { return byte(c) ? planx::fs::ansi_code_page().upper(static_cast<unsigned char>(c)) : c; }
int ads_tolower(int c) { return byte(c) ? planx::fs::ansi_code_page().lower(static_cast<unsigned char>(c)) : c; }
}
