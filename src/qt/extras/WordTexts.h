#pragma once
// The window layer's texts of a header word (presenter/HeaderWordTexts.h) as Qt strings.

#include "uSettingsHeader.h"

#include <QString>

#include <cstdint>

QString WordKeyText(int32_t in_index);                                      // HeaderWordKey
QString WordTableText(uint16_t in_word);                                    // HeaderWordText
QString WordWithFieldText(const TSettingsHeader& in_header, int32_t in_index); // HeaderWordWithField
QString FieldLabelText(int32_t in_index);                                   // HeaderWordFieldLabel
