// Values printed as the host's command line prints them.
#pragma once

#include "host/lisp/lisp_value.h"

#include <string>

namespace planx::lisp {

// Quoted: strings in double quotes with escapes, so that the reader reads the text back (prin1).
// Plain: strings as they are (princ).
enum class PrintStyle { Quoted, Plain };

// Reals with up to 6 significant digits and always a decimal point (1.0, 0.333333, 1.0e+06);
// entity names as <Entity name: 7ff7...>, selection sets as <Selection set: 1>.
std::string print(const Value& v, PrintStyle style = PrintStyle::Quoted);

std::string print_real(double r);
std::string quote_string(std::string_view s);

}  // namespace planx::lisp
