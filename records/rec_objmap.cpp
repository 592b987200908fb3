#include "records/rec_objmap.h"

int rec_objmap_styles(const char*, nlist** names) {
    *names = nullptr;
    return 0;
}

int rec_objmap_default_records(const nlist*, nlist** records) {
    *records = nullptr;
    return 0;
}
