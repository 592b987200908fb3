// Field scanning: the available fields of the field list dialog rebuilt from the record fields
// on objects, the record styles of the drawing and on disk, the default field names, the block
// attributes and the automatic fields.
#pragma once

#include "records/rep_def.h"

// Adds a field to a list ordered by source then name (case-insensitive) unless it is there.
void scan_field_add(report_fields& list, report_field field);
void scan_ade_fields(report_fields& list, const nlist* catalogue, int quiet);
void scan_record_styles_dwg(report_fields& list, const nlist* catalogue, int quiet);
void scan_record_styles_disk(report_fields& list, int quiet);
void scan_attributes(report_fields& list, int quiet);
void automatic_fields_add(report_fields& list);
// The dialog; 1 with the new list in out when a scan ran. progress is the field list dialog.
int rep_scan_run(int dcl_id, const nlist* catalogue, ads_hdlg progress, report_fields& out);
