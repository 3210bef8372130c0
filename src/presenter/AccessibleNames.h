#pragma once
// What a screen reader says for each focusable control of the main window: the name a person
// would say, described once for both front ends. A field is named by its label and described
// by its range label, its arrows by the label and what they do; a radio item or the check box
// by its text without the blanks that only place it; a button by its text without the "&"
// that marks its access key; the word table by a title of its own.

#include "Texts.h"

#include <string>
#include <vector>

struct TAccessibleName {
    std::string Control; // as in the window's design
    int Item;            // -1 the control itself; a radio group's item; a field's arrows: 0
    std::string Name;
    std::string DescribedBy; // the control whose text describes it ("" none)
};

// Every focusable control's name in in_language.
std::vector<TAccessibleName> MainWindowAccessibleNames(TLanguage in_language);

// in_text as a name: without its leading and trailing blanks and its access key's "&" ("&&"
// is an ampersand).
std::string NameFromText(const std::string& in_text);
