// The built-in tile kinds of the dialog language and the value types of the attributes it knows.
#pragma once

#include <string_view>

namespace planx::host::dcl {

enum class KindClass {
    Cluster,       // holds children
    RadioCluster,  // holds radio buttons and answers the chosen one's key
    Input,         // takes a value from the user
    Button,        // pressed, no value of its own
    Passive,       // shows something: text, image, spacer
};

struct KindInfo {
    std::string_view name;
    KindClass cls;
};

// The built-in kind of this name, or nullptr.
const KindInfo* dcl_kind(std::string_view name);

enum class AttrType { Any, String, Number, Integer, Bool, Alignment, Color };

// The value type of a known attribute; Any for attributes an application defines itself.
AttrType dcl_attr_type(std::string_view attr);

}  // namespace planx::host::dcl
