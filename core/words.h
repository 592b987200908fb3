// Words every tool shares: host names, keyword lists and answers.
#pragma once

// Gives the tools one spelling for each shared keyword and reserved name. They are plain character
// pointers, so compare the text and not the addresses.
inline constexpr const char* word_byblock = "BYBLOCK";
inline constexpr const char* word_bylayer = "BYLAYER";
inline constexpr const char* word_continuous = "CONTINUOUS";
inline constexpr const char* word_unnamed = "*UNNAMED";
inline constexpr const char* word_yes_no = "Yes No";
inline constexpr const char* word_yes = "Yes";
inline constexpr const char* word_no = "No";
inline constexpr const char* word_y = "Y";
inline constexpr const char* word_n = "N";
inline constexpr const char* word_assembly = "*ASSEMBLY*";
inline constexpr const char* word_current = "*CURRENT*";
// Differs from word_unnamed by the closing asterisk, so the two are not interchangeable in an
// exact comparison.
inline constexpr const char* word_unnamed_block = "*UNNAMED*";
inline constexpr const char* word_world = "*WORLD*";
inline constexpr const char* word_false = "FALSE";
inline constexpr const char* word_true = "TRUE";
inline constexpr const char* word_t = "T";
inline constexpr const char* word_f = "F";
