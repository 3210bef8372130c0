// A port the user may not open: the connection box's detail names the port and says what
// would let the user in, as settingsctl does. The window runs as root here and acts as the
// user nobody only while it opens the port.

#include "../qt/WindowFixture.h"

#include "ComPortPermissionHint.h"
#include "DeviceSimulator.h"

#include <QPushButton>

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The effective user becomes nobody until destruction; root's real user id takes it back.
class TActingAsNobody {
public:
    TActingAsNobody()
    {
        const passwd* nobody = ::getpwnam("nobody");
        m_acting = nobody && ::seteuid(nobody->pw_uid) == 0;
    }
    ~TActingAsNobody()
    {
        if (m_acting) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    bool Acting() const { return m_acting; }

private:
    bool m_acting = false;
};

class PortPermissionTest : public WindowFixture {};

} // namespace

TEST_F(PortPermissionTest, TheConnectionBoxsDetailNamesThePortAndTheRemedy)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to act as nobody and to change the port's owner";
    devsim::TDeviceSimulator simulator;
    const std::string port = simulator.SlavePath();
    Open();
    window->Layer().Device().Port().SetPort(port);

    struct TModeCase {
        const char* what;
        const char* group; // the port's group
        mode_t mode;
        const char* remedy; // a part of the hint
    };
    const TModeCase cases[] = {
        {"a group may read and write: join it", "dialout", 0660, "add your user to the group \"dialout\""},
        {"no one may: who owns it, and its mode", "root", 0000, "belongs to the user \"root\" and the group \"root\" with the mode c---------"},
    };
    for (const TModeCase& modeCase : cases) {
        SCOPED_TRACE(modeCase.what);
        const group* owner = ::getgrnam(modeCase.group);
        ASSERT_NE(owner, nullptr) << modeCase.group;
        ASSERT_EQ(::chown(port.c_str(), 0, owner->gr_gid), 0);
        ASSERT_EQ(::chmod(port.c_str(), modeCase.mode), 0);
        dialogs.errorBoxes.clear();
        {
            const TActingAsNobody nobody;
            ASSERT_TRUE(nobody.Acting());
            QTest::mouseClick(window->Button(TCommand::ReadHeader), Qt::LeftButton);
        }
        const std::string hint = PortPermissionHint(port, EACCES);
        EXPECT_NE(hint.find(modeCase.remedy), std::string::npos) << hint;
        ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
        EXPECT_EQ(dialogs.errorBoxes[0].text,
                  "Fehler: Verbindung mit ComPort konnte nicht hergestellt werden!\nZugriff auf Port " + port
                      + " verweigert. Die Rechte des Benutzers prüfen (siehe Details).");
        EXPECT_EQ(dialogs.errorBoxes[0].detail,
                  "Port " + port + ": Unable to open com port (Error: 13)\nPermission denied\n" + hint);
        EXPECT_EQ(window->sbStatusBar->SimpleText().toStdString(), "Daten auslesen ... Fehlgeschlagen!");
    }
    EXPECT_EQ(simulator.Received(), "");
}
