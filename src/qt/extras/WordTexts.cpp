#include "WordTexts.h"

#include "QtTexts.h"
#include "SettingsFields.h"

QString WordKeyText(int32_t in_index) { return QtFormat(TText::TableKey, {std::to_string(in_index)}); }

QString WordTableText(uint16_t in_word) { return QString::asprintf("0x%04X (%u)", unsigned{in_word}, unsigned{in_word}); }

QString WordWithFieldText(const TSettingsHeader& in_header, int32_t in_index)
{
    QString text = WordTableText(in_header.getHeaderWord(in_index));
    if (const TSettingsField* field = FieldOfWord(in_index))
        text += QStringLiteral("  ") + QString::fromStdString(FieldValueText(*field, in_header));
    return text;
}

QString FieldLabelText(int32_t in_index)
{
    const TSettingsField* field = FieldOfWord(in_index);
    return field ? QString::fromUtf8(field->Label) : QString();
}
