// The guard every handler runs behind, in the real window.

#include "WindowFixture.h"

#include "ApplicationTitle.h"
#include "controls/HandlerGuard.h"

#include <stdexcept>
#include <vector>

namespace {

class GuardTest : public WindowFixture {};

TEST_F(GuardTest, HandlerErrorShowsOneBoxAndTheProgramGoesOn)
{
    Open();
    int ranAfter = 0;
    RunGuarded([&] {
        // A nested handler's error ends the whole cascade and is reported once.
        RunGuarded([] { throw std::runtime_error("Failed to store settings"); });
        ++ranAfter;
    });
    RunGuarded([] { throw 42; });
    ASSERT_EQ(dialogs.errorBoxes.size(), 2u);
    EXPECT_EQ(ranAfter, 0);
    EXPECT_EQ(dialogs.errorBoxes[0].text, "Failed to store settings.");
    EXPECT_EQ(dialogs.errorBoxes[0].title, ApplicationTitle().toStdString());
    EXPECT_FALSE(dialogs.errorBoxes[1].text.empty());
}

TEST_F(GuardTest, ErrorInAFieldHandlerReachesTheBoxNotTheEventLoop)
{
    Open();
    window->Layer().seP.OnChange = [](TObject*) { throw std::runtime_error("kaputt"); };
    Type(window->seP, "3");
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_EQ(dialogs.errorBoxes[0].text, "kaputt.");
    EXPECT_EQ(Text(window->seP), "3");
}

TEST_F(GuardTest, AnErrorDeepInACascadeIsReportedOnceAndEndsIt)
{
    Open();
    window->Layer().seD.OnChange = [](TObject*) { throw std::runtime_error("kaputt"); };
    // The user's edit rebuilds the view; the rebuild changes D, whose handler fails, and
    // the rest of the rebuild (the LVDT box) does not run.
    theSettingsHeader->setHeaderWord(11, uint16_t{7});
    theSettingsHeader->setHeaderWord(7, uint16_t{1});
    Type(window->seIMax, "5");
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_EQ(dialogs.errorBoxes[0].text, "kaputt.");
    EXPECT_EQ(Word(2), 5);
    EXPECT_EQ(Text(window->seD), "7");
    EXPECT_FALSE(window->cbLVDT->Checked());
    // The window goes on: the next edit rebuilds as usual.
    window->Layer().seD.OnChange = [this](TObject* Sender) { window->Layer().seDChange(Sender); };
    Type(window->seOffset, "3");
    EXPECT_TRUE(window->cbLVDT->Checked());
    EXPECT_EQ(dialogs.errorBoxes.size(), 1u);
}

} // namespace
