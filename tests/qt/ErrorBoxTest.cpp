// The guard every handler runs behind, in the real window.

#include "WindowFixture.h"

#include "presenter/ErrorBox.h"

#include <stdexcept>
#include <vector>

namespace {

class GuardTest : public WindowFixture {};

TEST_F(GuardTest, HandlerErrorShowsOneBoxAndTheProgramGoesOn)
{
    Open();
    THandlerGuard& guard = window->Layer().Guard();
    int ranAfter = 0;
    guard.Run([&] {
        // A nested handler's error ends the whole cascade and is reported once.
        guard.Run([] { throw std::runtime_error("Failed to store settings"); });
        ++ranAfter;
    });
    guard.Run([] { throw 42; });
    ASSERT_EQ(dialogs.errorBoxes.size(), 2u);
    EXPECT_EQ(ranAfter, 0);
    EXPECT_EQ(dialogs.errorBoxes[0].text, "Failed to store settings.");
    EXPECT_EQ(dialogs.errorBoxes[0].title, ApplicationTitle());
    EXPECT_FALSE(dialogs.errorBoxes[1].text.empty());
}

TEST_F(GuardTest, ErrorInAFieldHandlerReachesTheBoxNotTheEventLoop)
{
    Open();
    window->Layer().Models().seP.OnChange = [](TObject*) { throw std::runtime_error("kaputt"); };
    Type(window->seP, "3");
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_EQ(dialogs.errorBoxes[0].text, "kaputt.");
    EXPECT_EQ(Text(window->seP), "3");
}

} // namespace
