#pragma once
// How the window writes a header word for people: the word table's key and value texts, and
// a word together with its named field's value.

#include "uSettingsHeader.h"

#include <QString>

#include <cstdint>

// "Word 1" .. "Word 16".
QString WordKeyText(int32_t in_index);
// The word table's value text: four upper-case hex digits and the decimal value,
// "0xABCD (43981)".
QString WordTableText(uint16_t in_word);
// The word table's text of word in_index, followed by its field's value with unit where the
// word has a field: "0x05DC (1500)  1500 mA", "0x270F (9999)  400 Hz", "0xABCD (43981)".
QString WordWithFieldText(const TSettingsHeader& in_header, int32_t in_index);
// The field's label, or empty text for a word without a field.
QString FieldLabelText(int32_t in_index);
