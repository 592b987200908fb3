// The defaults databases of the "defaults" folder: misc.dfl (sizes and distances, in inches and
// millimetres), algroups.dfl (the automatic-layering group each drawing tool asks for) and
// attstyle.dfl (whether an annotation kind's attributes take the current text style). Each is
// written from its built-in table when missing and read afresh on every lookup.
#pragma once

#include <string>

// Tag of a lookup by key name.
inline constexpr int DEFDB_BY_NAME = -9999;

// misc.dfl. defdb_entry gives a tag's key and built-in values ("1" and "1" for DEFDB_BY_NAME);
// 0 after an alert for any other tag.
int defdb_entry(int tag, std::string& key, std::string& imperial, std::string& metric_value);
int defdb_write(const std::string& path);
// The value text of a tag, or of a key name when name is given. 1 when found.
int defdb_read(int tag, const char* name, std::string& out);
// The value as a number, converted from inches or millimetres to the base unit when asked;
// 1.0 after a warning when the entry is missing.
int defdb_real(int tag, double* out, int convert);
int defdb_real_named(const char* name, double* out, int convert);

// algroups.dfl.
int al_group_entry(int tag, std::string& key, std::string& group);
int al_groups_write(const std::string& path);
// The group a tool asks for: its line in the file, else the built-in one.
void al_group(int tag, std::string& group);

// attstyle.dfl.
inline constexpr int ATT_STYLE_FLAG = 0x4000;
int att_style_entry(int tag, std::string& key, int* flag);
int att_styles_write(const std::string& path);
// ATT_STYLE_FLAG or 0 by attribstyle: 1 always, 0 never, otherwise the kind's line in the file.
void att_style(int tag, int* flag);
