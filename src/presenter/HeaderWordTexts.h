#pragma once
// How the window writes a header word for people: the word table's key and value texts, and
// a word together with its named field's value. UTF-8, for every front end and the sheet.

#include "Texts.h"
#include "uSettingsHeader.h"

#include <cstdint>
#include <string>

// "Word 1" .. "Word 16".
std::string HeaderWordKey(int32_t in_index, TLanguage in_language);
// The word table's value text: four upper-case hex digits and the decimal value,
// "0xABCD (43981)".
std::string HeaderWordText(uint16_t in_word);
// The word table's text of word in_index, followed by its field's value with unit where the
// word has a field: "0x05DC (1500)  1500 mA", "0x270F (9999)  400 Hz", "0xABCD (43981)".
std::string HeaderWordWithField(const TSettingsHeader& in_header, int32_t in_index);
// The field's label as the window shows it in in_language ("Eingang", "Input"), or empty
// text for a word without a field.
std::string HeaderWordFieldLabel(int32_t in_index, TLanguage in_language);
