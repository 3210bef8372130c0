// settings.ini beside the program: defaults, case-blind names, 16-bit limits, switches, and
// a value that is no integer.

#include "WindowFixture.h"

#include <vector>

namespace {

struct TLimitsCase {
    const char* name;
    const char* settingsIni; // empty: no file
    // What the window shows afterwards.
    const char* iMaxRange;
    const char* gainRange;
    const char* ditherFreqRange;
    bool lvdtEnabled;
    bool tableShown;
    const char* errorText; // empty: no error box
    const char* status;
};

const char* const Ready = "Bereit.";
const char* const Loading = "Lade Einstellungen ...";
const char* const Unclamped = "(MIN .. MAX)";

const std::vector<TLimitsCase> LimitsCases = {
    {"missing file", "", "( 0 .. 3000 )", "( 100 .. 5000 )", "( 70 .. 600 )", true, false, "", Ready},
    {"only show_table", "[others]\nshow_table=1\n", "( 0 .. 3000 )", "( 100 .. 5000 )", "( 70 .. 600 )", true,
     true, "", Ready},
    {"names in other case", "[IMAX]\nMAX=2000\n[Dither]\nFREQ_MIN=80\n", "( 0 .. 2000 )", "( 100 .. 5000 )",
     "( 80 .. 600 )", true, false, "", Ready},
    {"low 16 bits and hexadecimal", "[imax]\nmin=-1\nmax=70000\n[gain]\nmax=$FFFF\nmin=0xBB8\n",
     "( 65535 .. 4464 )", "( 3000 .. 65535 )", "( 70 .. 600 )", true, false, "", Ready},
    {"blanks before a value", "[imax]\nmax=  50\n", "( 0 .. 50 )", "( 100 .. 5000 )", "( 70 .. 600 )", true, false,
     "", Ready},
    {"enable_LVDT 0", "[LVDT]\nenable_LVDT=0\n", "( 0 .. 3000 )", "( 100 .. 5000 )", "( 70 .. 600 )", false, false,
     "", Ready},
    {"enable_LVDT -5", "[LVDT]\nenable_LVDT=-5\n", "( 0 .. 3000 )", "( 100 .. 5000 )", "( 70 .. 600 )", false,
     false, "", Ready},
    {"show_table 65536", "[others]\nshow_table=65536\n", "( 0 .. 3000 )", "( 100 .. 5000 )", "( 70 .. 600 )", true,
     true, "", Ready},
    {"gain min abc", "[imax]\nmax=2500\n[gain]\nmin=abc\n", Unclamped, Unclamped, Unclamped, true, true,
     "''abc'' ist kein gültiger Integer-Wert.", Loading},
    {"trailing text", "[imax]\ninc=50 mA\n", Unclamped, Unclamped, Unclamped, true, true,
     "''50 mA'' ist kein gültiger Integer-Wert.", Loading},
    {"empty value", "[others]\nshow_table=\n", Unclamped, Unclamped, Unclamped, true, true,
     "'''' ist kein gültiger Integer-Wert.", Loading},
    {"too large for 32 bits", "[PID]\nP_max=4294967296\n", Unclamped, Unclamped, Unclamped, true, true,
     "''4294967296'' ist kein gültiger Integer-Wert.", Loading},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TLimitsCase& in_case, std::ostream* out_stream) { *out_stream << in_case.name; }

class LimitsFileTest : public WindowFixture, public ::testing::WithParamInterface<TLimitsCase> {};

TEST_P(LimitsFileTest, WindowFollowsTheFile)
{
    const TLimitsCase& limits = GetParam();
    Open(limits.settingsIni);
    EXPECT_EQ(window->lbIMax_MinMax->text().toStdString(), limits.iMaxRange);
    EXPECT_EQ(window->lbGain_MinMax->text().toStdString(), limits.gainRange);
    EXPECT_EQ(window->lbDitherFreq_MinMax->text().toStdString(), limits.ditherFreqRange);
    EXPECT_EQ(window->cbLVDT->isEnabled(), limits.lvdtEnabled);
    EXPECT_EQ(window->ValueListEditor->isVisible(), limits.tableShown);
    EXPECT_EQ(window->sbStatusBar->SimpleText().toStdString(), limits.status);
    if (*limits.errorText == '\0') {
        EXPECT_TRUE(dialogs.errorBoxes.empty());
    } else {
        ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
        EXPECT_EQ(dialogs.errorBoxes[0].text, limits.errorText);
        EXPECT_EQ(dialogs.errorBoxes[0].title, ApplicationTitle().toStdString());
        EXPECT_TRUE(window->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LimitsFileTest, ::testing::ValuesIn(LimitsCases),
                         [](const ::testing::TestParamInfo<TLimitsCase>& in_info) {
                             std::string name = in_info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

class LimitsErrorTest : public WindowFixture {};

TEST_F(LimitsErrorTest, EntriesBeforeTheBadKeyHoldTheirValuesAndNothingIsClamped)
{
    Open("[imax]\nmax=2500\n[offset]\nmax=150\n[gain]\nmin=abc\n[others]\nshow_table=1\n");
    EXPECT_EQ(theLimits.IMax.max, 2500);
    EXPECT_EQ(theLimits.IMax.inc, 50);
    EXPECT_EQ(theLimits.Offset.max, 150);
    EXPECT_EQ(theLimits.Gain.min, 0);
    EXPECT_EQ(theLimits.Gain.max, 0);
    EXPECT_EQ(theLimits.DitherFreq.min, 0);
    EXPECT_FALSE(theLimits.EnableLVDT);
    EXPECT_EQ(theLimits.D.max, 0);
    EXPECT_FALSE(theLimits.ShowTable);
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
    EXPECT_EQ(theLimits.IMax.max, 0);
    EXPECT_EQ(window->lbIMax_MinMax->text().toStdString(), "(MIN .. MAX)");
    EXPECT_TRUE(window->isVisible());
}

} // namespace
