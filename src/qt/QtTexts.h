#pragma once
// The window layer's texts as Qt strings.

#include "presenter/Texts.h"

#include <QString>


inline QString QtText(TText in_key, TLanguage in_language) { return QString::fromStdString(Text(in_key, in_language)); }
