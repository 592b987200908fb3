// Text records and the drawing's text styles: heights, width factors and generation flags taken
// from the STYLE table, the height question with its standards-table and style options, paper
// space scaling, text extents, justification names and one line of text through the host's TEXT
// command.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

#include <string>

// Fills the record from the current text style and, unless the style has a fixed height, asks
// for the height ("~" picks it from the standards table "textht", "Style" switches the text
// style). base_point and fixed_out may be null; fixed_out is 1 when the style's fixed height
// decided. With ask 0 the default height is taken without asking. 1, or 0 on cancel or when the
// style cannot be read.
int prompt_text_height(ent_text& rec, const ads_point base_point, int* fixed_out, int ask);

// The height of text in a style (null: the current one): its fixed height, or with ask set a
// height asked for (kept as TEXTSIZE). fixed_out and width_out may be null. With a style that has
// no fixed height and ask 0, height is 0. 0 while a dialog is active, for a missing style or
// on cancel.
int style_text_height(const char* style, const ads_point base_point, int* fixed_out, double* height,
                      double* width_out, int ask);

// Copies the record's style's width factor, oblique angle and generation flags into it; the
// height becomes the style's fixed height, or is scaled for paper space. 0 for a missing style.
int text_style_apply(ent_text& rec);
// Multiplies a height by the drawing scale when heights are given as plotted (textpspace).
void ps_text_scale(double* height);

// The corners of the record's unrotated text box relative to its insertion point. 1 on success.
int text_extents(const ent_text& rec, ads_point lower_left, ads_point upper_right);

// The TEXT option name of a justification by groups 72 and 73 ("Left" for any other pair).
int text_justify_name(int horizontal, int vertical, std::string& out);

// One line of text through the host's TEXT command. style may be null (the current one);
// justification is an option name with or without a leading "_" (null, empty or "Left": none);
// rotation is in degrees at angle base 0 counter-clockwise, as the command takes it; the points
// are in the current UCS (the second one is the justification point; fit and aligned text run
// from the first to the second). With ask set the points are asked for, the given ones being
// the defaults. 1 when drawn or when the text is empty, 0 on cancel or failure.
int text_place(const char* text, const char* style, double height, const char* justification, double rotation,
               ads_point first, ads_point second, int ask);
