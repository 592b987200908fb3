// Command-line questions with the program's common behaviour: nothing is asked while a dialog is
// active, the host's errno is cleared first, a default is shown in angle brackets and taken on
// RETURN, keyword answers come back as text and "??" opens help on the caller's topic. Every
// prompt gives 1 when the caller has an answer and 0 on cancel or failure. Also the file dialog
// and file search wrappers, the PAUSE prompt and the command-line listing with its pager.
#pragma once

#include "ads.h"

#include <string>

// A distance as the host writes it; -1: the current units and precision.
std::string dist_text(double v, int units = -1, int precision = -1);

// The keyword list handed to the host: the caller's list, plus " ??" when a help topic is named.
// Empty when the caller gives no list (and no topic).
void prompt_kwords_build(const char* keywords, std::string& list_out, const char* help_topic);
// The first keyword of the list that begins with the default (case-sensitive); else the error
// notice and 0.
int kword_default_expand(const char* keywords, const char* def, std::string& answer);

// kw_answer and none_flag may be null. A keyword answer needs kw_answer (else -2008 and 0).
int prompt_kword_default(int bits, const char* keywords, const char* prompt, const char* def, std::string& answer,
                         const char* help_topic);
int prompt_kword(int bits, const char* keywords, const char* prompt, std::string& answer, int* none_flag,
                 const char* help_topic);
int prompt_string(int allow_blanks, const char* prompt, std::string& answer, int allow_empty,
                  const char* help_topic);
int prompt_string_default(int allow_blanks, const char* prompt, std::string& answer, const char* def,
                          const char* help_topic);
int prompt_dist_default(int bits, const char* keywords, const ads_point base_point, const char* prompt, double def,
                        int units, int precision, double* value, std::string* kw_answer, const char* help_topic);
int prompt_dist(int bits, const char* keywords, const ads_point base_point, const char* prompt, double* value,
                std::string* kw_answer, int* none_flag, const char* help_topic);
int prompt_int_default(int bits, const char* keywords, const char* prompt, int def, int* value,
                       std::string* kw_answer, const char* help_topic);
int prompt_int(int bits, const char* keywords, const char* prompt, int* value, std::string* kw_answer,
               int* none_flag, const char* help_topic);
// point is the default going in and the answer coming out.
int prompt_point(int bits, const char* keywords, const ads_point base_point, const char* prompt, ads_point point,
                 std::string* kw_answer, int* none_flag, const char* help_topic);
int prompt_corner(int bits, const char* keywords, const ads_point base_point, const char* prompt, ads_point corner,
                  std::string* kw_answer, int* none_flag, const char* help_topic);
int prompt_angle_default(int bits, const char* keywords, const ads_point base_point, const char* prompt, double def,
                         int units, int precision, double* value, std::string* kw_answer, const char* help_topic);
int prompt_angle(int bits, const char* keywords, const ads_point base_point, const char* prompt, double* value,
                 std::string* kw_answer, int* none_flag, const char* help_topic);
// The default prompts, asked again with a bound as the new default while the answer lies outside
// minimum..maximum (a bound of 0.0 is no bound). A maximum below the minimum admits no answer:
// the prompt says so and gives 0 without asking.
int prompt_dist_range(int bits, const char* keywords, const ads_point base_point, const char* prompt, double def,
                      double minimum, double maximum, int units, int precision, double* value,
                      std::string* kw_answer, const char* help_topic);
int prompt_angle_range(int bits, const char* keywords, const ads_point base_point, const char* prompt, double def,
                       double minimum, double maximum, int units, int precision, double* value,
                       std::string* kw_answer, const char* help_topic);

// The host's file dialog; 1 with the chosen path.
int file_dialog(const char* title, const char* def, const char* extension, std::string& path_out, int new_file,
                int any_extension, int third_switch);
// The host's file search along its ACAD path; with alert set a miss is shown.
int find_acad_file(const char* name, std::string& path_out, int alert);
// Shows a PAUSE line and waits for RETURN (an alert box while a dialog is active).
int pause_msg(const char* text);

// Lists a chain one element per line through the pager; 0 while a dialog is active.
int rb_print(const resbuf* chain);
// Counts one listed line; every tssize lines waits at " -- more --" for a key. 0 on cancel.
int more_pager(int* count);
