#include "opening_model/opening_record.h"

#include "core/settings.h"

#include <cmath>

void opening_header_store(opening_record& rec, int header_slot) {
    const eb_dist& box = rec.size_eb[header_slot];
    if (rec.hdr_tog == 1) {
        rec.header_height = box.value;
        rec.header_height_varies = box.varies;
    } else {
        rec.header_elevation = box.value;
        rec.header_elevation_varies = box.varies;
    }
}

void opening_size_edited(opening_record& rec, ads_hdlg dlg, const std::string& key, int count, int header_slot,
                         int* changed) {
    valid_eb_dist_one(dlg, key.c_str(), rec.size_eb, count, changed);
    if (key == rec.size_eb[header_slot].key) opening_header_store(rec, header_slot);
}

bool opening_differs(double a, double b) { return std::fabs(a - b) > planx::settings().fuzzreal_tol; }
