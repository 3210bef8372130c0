// The real dialogs' translation of the window's file filters into Qt's form.

#include "QtDialogs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DialogsTest, FileFilterBecomesQtNameFilters)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"Daten (*.hdr)|*.hdr", "Daten (*.hdr)"},
        {"Daten|*.hdr", "Daten (*.hdr)"},
        {"Texte|*.txt;*.log|Alle (*.*)|*.*", "Texte (*.txt *.log);;Alle (*.*)"},
    };
    for (const auto& [filter, nameFilters] : cases)
        EXPECT_EQ(TQtDialogs::QtNameFilters(filter), nameFilters) << filter.toStdString();
}

} // namespace
