// The material names of the rendering add-on's material file and the layer materials a style or
// object dialog works with, and the material chooser.
#pragma once

#include "core/material_rows.h"

#include <string>

// The lists the tool dialogs share while one runs; mat_load fills them, the caller empties them.
extern material_name_list mat_list;
extern layer_material_list layer_mat_list;

// materials: the names (upper case, name order); layers: every layer with its material or
// "NONE". Both emptied first; nothing more with materials off. 1, or 0 when the material file
// cannot be opened.
int mat_load(material_name_list& materials, layer_material_list& layers);
// Settles mat_file_path: the add-on's file when it is loaded, else the remembered one or the
// support file "rdxmat.dft".
void mat_file_name(std::string& path);
// The "mat_str" names of a material file added to list. 1, or 0 after the warning -2002.
int mat_read_file(const std::string& path, material_name_list& list);

// The "get_mat" dialog of props.dcl. dcl_id: an open props.dcl, or -1 to load it here.
// previous: the material before the change ("*VARIES*" when several differ) or null.
// 1 with out set on OK, else 0 and out untouched.
int get_mat(const material_name_list& materials, std::string& out, const char* def, int allow_by, int dcl_id,
            const char* previous);
