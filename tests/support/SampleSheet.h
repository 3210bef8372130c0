#pragma once
// A commissioning sheet's content as a window makes it, and what a reader of its page finds
// on it top-down: for every painter's tests.

#include "presenter/SheetContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline TSheetContent SampleSheetContent(const std::string& in_port)
{
    TSheetContent content;
    content.Caption = "Mivan K-Serie - Settingstool | v0.7.0";
    content.Created = {2026, 12, 13, 9, 30};
    content.Port = in_port;
    content.LineSettings = "38400 Baud, 8 Datenbits, Parität None, 1 Stoppbit(s), Flusssteuerung Hardware";
    content.Origin = ValuesOriginText(TValuesOrigin{TValuesOrigin::TKind::Read, in_port, {2026, 12, 13, 9, 20}}, TLanguage::German);
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index)
        content.Header.setHeaderWord(index, static_cast<uint16_t>(index * 0x1111));
    content.Limits.IMax = {0, 3000, 50};
    content.Limits.EnableLVDT = true;
    content.Notes = {"KR-T52N, SN 24-0815", "Werk 2, Halle 3, Presse 7", "J. Müller", "Ventil neu justiert."};
    return content;
}

// The sample's texts in reading order, a line's texts joined by one blank.
inline std::vector<std::string> SampleSheetReading(const std::string& in_port)
{
    return {"Inbetriebnahme-Datenblatt", "Mivan K-Serie - Settingstool | v0.7.0", "Erstellt: 13.12.2026 09:30",
            "Schnittstelle", "Port", in_port, "Leitung",
            "38400 Baud, 8 Datenbits, Parität None, 1 Stoppbit(s), Flusssteuerung Hardware", "Einstellungen",
            "Herkunft der Werte", "gelesen vom Gerät an " + in_port + " am 13.12.2026 um 09:20", "Feld", "Wert", "Wort",
            "Grenzen", "Schritt", "Eingang", "IMax [mA]", "0x2222 (8738)", "0 .. 3000 mA", "LVDT", "freigegeben",
            "D-Anteil", "Header-Wörter (hex und dezimal)", "Word 1 0x1111 (4369)", "Word 8", "Word 9",
            "Word 16 0x1110 (4368)", "Angaben", "Gerät / Seriennummer KR-T52N, SN 24-0815",
            "Ort Werk 2, Halle 3, Presse 7", "Name J. Müller", "Bemerkung Ventil neu justiert.", "Ort, Datum",
            "Unterschrift"};
}

// Whether in_text holds in_parts in their order; else which part is missing after what.
inline ::testing::AssertionResult ReadsInOrder(const std::string& in_text, const std::vector<std::string>& in_parts)
{
    std::size_t from = 0;
    for (const std::string& part : in_parts) {
        const std::size_t at = in_text.find(part, from);
        if (at == std::string::npos)
            return ::testing::AssertionFailure() << part << " after offset " << from << " in\n" << in_text;
        from = at + part.size();
    }
    return ::testing::AssertionSuccess();
}
