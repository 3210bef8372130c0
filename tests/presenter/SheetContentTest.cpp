// The commissioning sheet's content: the name its file is offered under, the line on where
// its values come from, the time as the texts table's patterns write it.

#include "presenter/SheetContent.h"
#include "presenter/Texts.h"

#include <gtest/gtest.h>

namespace {

// Each pair maps the device field to the expected name: a device that is empty, all blanks or only
// characters no file name may hold leaves just the prefix and the date. Any run of removed
// characters becomes one underscore, and none is left at either end, as "SN 12." and
// "../../etc/passwd" show.
TEST(SheetFileName, KeepsWhatAFileNameCanHoldOnEverySystem)
{
    // Only the date reaches the name; the 9:30 never appears in an expected string.
    const TLocalTime date{2026, 12, 13, 9, 30};
    const std::pair<const char*, const char*> cases[] = {
        {"", "Datenblatt_2026-12-13.pdf"},
        {"   ", "Datenblatt_2026-12-13.pdf"},
        {"KR-T52N / SN 4711", "Datenblatt_KR-T52N_SN_4711_2026-12-13.pdf"},
        {"Prüfstand Öl+Gas", "Datenblatt_Prüfstand_Öl+Gas_2026-12-13.pdf"},
        {"a:b*c?\"<>|\\d\te", "Datenblatt_a_b_c_d_e_2026-12-13.pdf"},
        {"../../etc/passwd", "Datenblatt_etc_passwd_2026-12-13.pdf"},
        {"SN 12.", "Datenblatt_SN_12_2026-12-13.pdf"},
        {"???", "Datenblatt_2026-12-13.pdf"},
        // Letters of other scripts stay; Unicode blanks, symbols and broken bytes do not, and
        // no character is cut in half.
        {"Насос №7", "Datenblatt_Насос_7_2026-12-13.pdf"},
        {"SN\u00A012\u20AC\U0001F600x", "Datenblatt_SN_12_x_2026-12-13.pdf"},
        {"ab\xC3(\xFF" "cd", "Datenblatt_ab_cd_2026-12-13.pdf"},
    };
    // Only the content's first member, the device, is set; streaming the device names the failing
    // case.
    for (const auto& [device, expected] : cases) EXPECT_EQ(SheetFileName({device, {}, {}, {}}, date, TLanguage::German), expected) << device;
}

TEST(ValuesOriginText, NamesThePlaceAndForTheDeviceTheTime)
{
    // Read and Written add the date and time, while Loaded and Saved name only their file although
    // each case carries a time; no origin at all gives the edited-but-unwritten line.
    const TLocalTime time{2026, 12, 13, 9, 5};
    using TKind = TValuesOrigin::TKind;
    const std::pair<std::optional<TValuesOrigin>, const char*> cases[] = {
        {std::nullopt, "im Fenster bearbeitet, noch nicht geschrieben"},
        {TValuesOrigin{TKind::Read, "/dev/ttyUSB0", time}, "gelesen vom Gerät an /dev/ttyUSB0 am 13.12.2026 um 09:05"},
        {TValuesOrigin{TKind::Written, "COM3", time}, "geschrieben auf das Gerät an COM3 am 13.12.2026 um 09:05"},
        {TValuesOrigin{TKind::Loaded, "/home/me/Einheit 17.hdr", time}, "geladen aus der Datei /home/me/Einheit 17.hdr"},
        {TValuesOrigin{TKind::Saved, "C:\\Daten\\unit.hdr", time}, "gespeichert in der Datei C:\\Daten\\unit.hdr"},
    };
    for (const auto& [origin, expected] : cases) EXPECT_EQ(ValuesOriginText(origin, TLanguage::German), expected);
}

TEST(FormatLocalTime, FillsTheFieldsAndTakesQuotedTextAsItIs)
{
    const TLocalTime time{2026, 3, 4, 7, 8};
    // MM is the month and mm the minute, both padded to two digits. A doubled quote gives one
    // quote, inside or outside quoted text, and a quote never closed takes the rest of the pattern
    // as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"dd.MM.yyyy HH:mm", "04.03.2026 07:08"},
        {"'am' dd.MM.yyyy 'um' HH:mm", "am 04.03.2026 um 07:08"},
        {"'on' yyyy-MM-dd 'at' HH:mm", "on 2026-03-04 at 07:08"},
        {"HH 'o''clock' ''", "07 o'clock '"},
        {"'mm dd' mm", "mm dd 08"},
        {"'open", "open"},
    };
    for (const auto& [pattern, expected] : cases) EXPECT_EQ(FormatLocalTime(pattern, time), expected) << pattern;
    // The texts table's patterns, in both languages.
    EXPECT_EQ(FormatLocalTime(Text(TText::SheetTimeFormat, TLanguage::German), time), "04.03.2026 07:08");
    EXPECT_EQ(FormatLocalTime(Text(TText::OriginTimeFormat, TLanguage::English), time), "on 2026-03-04 at 07:08");
}

TEST(TLocalTime, NowIsADateAndTimeOfThisCentury)
{
    // Now reads the clock, so only ranges are checked, not a value.
    const TLocalTime now = TLocalTime::Now();
    EXPECT_GE(now.Year, 2024);
    EXPECT_TRUE(now.Month >= 1 && now.Month <= 12 && now.Day >= 1 && now.Day <= 31 && now.Hour < 24 && now.Minute < 60);
}

} // namespace
