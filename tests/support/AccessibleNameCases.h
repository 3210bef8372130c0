#pragma once
// What a screen reader says for each focusable control of the main window, in German and in
// English: one table that the Qt window (through QAccessible) and the Win32 window under Wine
// (through Active Accessibility) both run. Controls by their design name; item as the layer
// counts parts (a radio group's item; a field's arrows: 0; -1 the control itself).

namespace front_end_cases {

struct TNameCase {
    const char* control;
    int item;
    const char* german;
    const char* english;
    const char* description; // the range label's text at start; nullptr: none checked
};

inline constexpr TNameCase NameCases[] = {
    {"btnComPortSettings", -1, "ComPort Settings...", "ComPort Settings...", nullptr},
    {"btnScanComPorts", -1, "Scan", "Scan", nullptr},
    {"btnReadHeader", -1, "Auslesen", "Read", nullptr},
    {"btnWriteHeader", -1, "Schreiben", "Write", nullptr},
    {"btnWriteToEEPROM", -1, "im EEPROM Speichern", "Store in EEPROM", nullptr},
    {"rgInputMode", 0, "+ - 10 V", "+ - 10 V", nullptr},
    {"rgInputMode", 1, "+ - 10 mA", "+ - 10 mA", nullptr},
    {"rgInputMode", 2, "4.. 20 mA", "4.. 20 mA", nullptr},
    {"cbLVDT", -1, "LVDT", "LVDT", nullptr},
    {"seIMax", -1, "IMax [mA]", "IMax [mA]", "( 0 .. 3000 )"},
    {"seIMax", 0, "IMax [mA] höher/niedriger", "IMax [mA] up/down", nullptr},
    {"seOffset", -1, "Offset", "Offset", "( 0 .. 200 )"},
    {"seOffset", 0, "Offset höher/niedriger", "Offset up/down", nullptr},
    {"seGain", -1, "Gain", "Gain", "( 100 .. 5000 )"},
    {"seGain", 0, "Gain höher/niedriger", "Gain up/down", nullptr},
    {"seDitherAmp", -1, "Dither Amplitude", "Dither Amplitude", "( 100 .. 5000 )"},
    {"seDitherAmp", 0, "Dither Amplitude höher/niedriger", "Dither Amplitude up/down", nullptr},
    {"seDitherFreq", -1, "Dither Frequency [Hz]", "Dither Frequency [Hz]", "( 70 .. 600 )"},
    {"seDitherFreq", 0, "Dither Frequency [Hz] höher/niedriger", "Dither Frequency [Hz] up/down", nullptr},
    {"seLVDTOffset", -1, "LVDT Offset", "LVDT Offset", "( 0 .. 600 )"},
    {"seLVDTOffset", 0, "LVDT Offset höher/niedriger", "LVDT Offset up/down", nullptr},
    {"seP", -1, "P-Anteil", "P term", "( 0 .. 600 )"},
    {"seP", 0, "P-Anteil höher/niedriger", "P term up/down", nullptr},
    {"seI", -1, "I-Anteil", "I term", "( 0 .. 600 )"},
    {"seI", 0, "I-Anteil höher/niedriger", "I term up/down", nullptr},
    {"seD", -1, "D-Anteil", "D term", "( 0 .. 600 )"},
    {"seD", 0, "D-Anteil höher/niedriger", "D term up/down", nullptr},
    {"ValueListEditor", -1, "Einstellwörter", "Settings words", nullptr},
    {"sbStatusBar", -1, "Bereit.", "Ready.", nullptr},
};

// The word table's column headers as a screen reader reads them.
inline constexpr const char* TableColumnNames[2][2] = {{"Word", "Wert: Hex (Dez)"}, {"Word", "Value: hex (dec)"}};

} // namespace front_end_cases
