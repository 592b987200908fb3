// The import/export dialog of a styled kind: copies styles between the drawing's loaded list and
// the kind's style files, purges loaded styles that nothing uses and deletes style files.
#pragma once

#include "drawing/style_kind.h"

// Runs the dialog "style_imp_exp" of styles.dcl for the record's kind; the tools call it from
// their styles dialogs. Imports and purges change only the record's loaded styles (the tool saves
// them to the drawing afterwards); exports and deletions change the files at once. Nothing
// happens when the kind's style directory does not exist.
void style_imp_exp(style_work& rec);
