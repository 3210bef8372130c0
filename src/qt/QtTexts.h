#pragma once
// The window layer's texts as Qt strings.

#include "presenter/Texts.h"

#include <QString>

#include <string>
#include <vector>

inline QString QtText(TText in_key) { return QString::fromStdString(Text(in_key)); }

inline QString QtFormat(TText in_key, const std::vector<std::string>& in_arguments)
{
    return QString::fromStdString(FormatText(in_key, in_arguments));
}
