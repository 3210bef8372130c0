// settings.ini beside the program with a value that is no integer, in the real window (the
// cases of the file's values are the layer's tests).

#include "WindowFixture.h"

#include <vector>

namespace {

class LimitsErrorTest : public WindowFixture {};

TEST_F(LimitsErrorTest, EntriesBeforeTheBadKeyHoldTheirValuesAndNothingIsClamped)
{
    Open("[imax]\nmax=2500\n[offset]\nmax=150\n[gain]\nmin=abc\n[others]\nshow_table=1\n");
    const TLimits& limits = window->Layer().Limits();
    EXPECT_EQ(limits.IMax.max, 2500);
    EXPECT_EQ(limits.IMax.inc, 50);
    EXPECT_EQ(limits.Offset.max, 150);
    EXPECT_EQ(limits.Gain.min, 0);
    EXPECT_EQ(limits.Gain.max, 0);
    EXPECT_EQ(limits.DitherFreq.min, 0);
    EXPECT_FALSE(limits.EnableLVDT);
    EXPECT_EQ(limits.D.max, 0);
    EXPECT_FALSE(limits.ShowTable);
    // No field was clamped, so nothing wrote the header.
    for (int32_t index = 1; index <= 16; ++index) EXPECT_EQ(Word(index), 0) << "word " << index;
    EXPECT_EQ(Text(window->seGain), "0");
    EXPECT_EQ(Text(window->seDitherFreq), "0");
    EXPECT_EQ(window->ValueListEditor->RowCount(), 0);

    // Entering a field clamps nothing either, but leaving it keeps 0..65535: the dither
    // frequency keeps a small typed value until then.
    Paste(window->seDitherFreq, QStringLiteral("-5"));
    EXPECT_EQ(Text(window->seDitherFreq), "-5");
    window->seP->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Text(window->seDitherFreq), "0");
    // The lower dither-frequency limit now is 0, so the frequency 0 is no rebuild either.
    EXPECT_EQ(Word(6), 65535);
}

TEST_F(LimitsErrorTest, AHugeValueShowsItsFirstFortyCharacters)
{
    Open("[imax]\nmax=" + std::string(1000000, '9') + "\n");
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_EQ(dialogs.errorBoxes[0].text, "''" + std::string(40, '9') + "'' ist kein gültiger Integer-Wert.");
    EXPECT_EQ(window->sbStatusBar->SimpleText().toStdString(), "Lade Einstellungen ...");
}

TEST_F(LimitsErrorTest, AFileThatCannotBeReadIsNamedWithTheReason)
{
    // Read whole and exactly: a NUL byte no longer ends the file unseen.
    Open(std::string("[imax]\nmax=20") + '\0' + "00\n");
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    const std::string path = (folder.Path() / "settings.ini").lexically_normal().u8string();
    EXPECT_EQ(dialogs.errorBoxes[0].text,
              "Datei " + path + " kann nicht gelesen werden. Die Datei enthält ein NUL-Byte.");
    EXPECT_EQ(window->Layer().Limits().IMax.max, 0);
    EXPECT_EQ(window->lbIMax_MinMax->text().toStdString(), "(MIN .. MAX)");
    EXPECT_TRUE(window->isVisible());
}

} // namespace
