// What the record, tag and report tools give the rest of the program when they start: the record
// style kind, the record styles of new objects and their part of the drawing-info record.
#pragma once

void records_register();
