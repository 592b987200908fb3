// What the record, tag and report tools give the rest of the program when they start: the record
// style kind and their part of the drawing-info record.
#pragma once

void records_register();
