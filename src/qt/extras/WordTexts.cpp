/*
 * Wraps each of the presenter's header-word text functions, turning its std::string result into a
 * QString as UTF-8 and passing the index or word through unchanged.
 */
#include "WordTexts.h"

#include "presenter/HeaderWordTexts.h"

QString WordKeyText(int32_t in_index) { return QString::fromStdString(HeaderWordKey(in_index)); }

QString WordTableText(uint16_t in_word) { return QString::fromStdString(HeaderWordText(in_word)); }

QString WordWithFieldText(const TSettingsHeader& in_header, int32_t in_index)
{
    return QString::fromStdString(HeaderWordWithField(in_header, in_index));
}

QString FieldLabelText(int32_t in_index) { return QString::fromStdString(HeaderWordFieldLabel(in_index)); }
