// The window as an installed program: where it finds and keeps its two INI files.

#include "WindowFixture.h"

#include "ConfigFiles.h"

#include <QPushButton>
#include <QStandardPaths>

#include <cstdlib>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class ConfigPlacesTest : public WindowFixture {
protected:
    ConfigPlacesTest()
    {
        places.installed = true;
        places.installationFolder = folder.Path() / "usr" / "bin";
        places.programFolder = places.installationFolder;
        places.userFolder = folder.Path() / "home" / ".config" / "SettingsTool"; // not there yet
        places.systemFolder = folder.Path() / "etc" / "settingstool";
        fs::create_directories(places.installationFolder);
        fs::create_directories(places.systemFolder);
    }

    void OpenInstalled()
    {
        window.reset();
        header.Reset();
        window = std::make_unique<TQtMainWindow>(header, &dialogs, places);
        window->show();
    }

    TConfigPlaces places;
};

} // namespace

// The window could take its folder from Qt; the companion has no Qt. Both must name one
// folder, or the two programs would keep two different port settings.
TEST_F(ConfigPlacesTest, QtsConfigurationFolderIsTheOneOfTheCore)
{
    const QString savedName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QString::fromLatin1(ConfigFolderName)); // the program file's name
    const QByteArray savedHome = qgetenv("HOME"), savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QByteArray::fromStdString((folder.Path() / "home").string()));
    for (const QByteArray& configHome : {QByteArray(), QByteArray::fromStdString((folder.Path() / "xdg").string())}) {
        if (configHome.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", configHome);
        EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString(),
                  UserConfigFolder().string())
            << "XDG_CONFIG_HOME=" << configHome.toStdString();
    }
    qputenv("HOME", savedHome);
    if (savedConfigHome.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", savedConfigHome);
    QCoreApplication::setApplicationName(savedName);
}

TEST_F(ConfigPlacesTest, InstalledWindowKeepsItsPortInTheUsersFolderAndLimitsFromTheSystem)
{
    // Files in the installation folder are not the user's: they are neither read nor written.
    WriteTextFile(places.installationFolder / "ComPort.ini", "[theComPort]\nPort=/dev/ttyS9\n");
    WriteTextFile(places.installationFolder / "settings.ini", "[imax]\nmax=1000\n");
    WriteTextFile(places.systemFolder / "settings.ini", "; all defaults but one\n[others]\nshow_table=1\n");
    OpenInstalled();
    EXPECT_EQ(window->Layer().Device().Port().Port(), "COM10");
    EXPECT_EQ(window->lbIMax_MinMax->text().toStdString(), "( 0 .. 3000 )");
    EXPECT_TRUE(window->ValueListEditor->isVisibleTo(window.get()));
    EXPECT_EQ(window->sbStatusBar->SimpleText().toStdString(), "Bereit.");

    dialogs.setupDialogAction = [](TComPort& ref_port) { ref_port.SetPort("/dev/ttyUSB1"); };
    QTest::mouseClick(window->Button(TCommand::ComPortSettings), Qt::LeftButton);
    EXPECT_TRUE(dialogs.errorBoxes.empty());
    const fs::path stored = places.userFolder / "ComPort.ini";
    EXPECT_NE(ReadTextFile(stored).find("Port=/dev/ttyUSB1\n"), std::string::npos);
    struct stat status {};
    ASSERT_EQ(::stat(places.userFolder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u) << "the new folder is the user's alone";
    EXPECT_EQ(ReadTextFile(places.installationFolder / "ComPort.ini"), "[theComPort]\nPort=/dev/ttyS9\n");

    // The next start reads what was stored, and the user's limits come before the system's.
    WriteTextFile(places.userFolder / "settings.ini", "[imax]\nmax=2000\n");
    OpenInstalled();
    EXPECT_EQ(window->Layer().Device().Port().Port(), "/dev/ttyUSB1");
    EXPECT_EQ(window->lbIMax_MinMax->text().toStdString(), "( 0 .. 2000 )");
    EXPECT_FALSE(window->ValueListEditor->isVisibleTo(window.get()));
}

TEST_F(ConfigPlacesTest, PortableCopyKeepsTheFileBesideIt)
{
    places.programFolder = folder.Path() / "stick";
    fs::create_directories(places.programFolder);
    WriteTextFile(places.programFolder / "ComPort.ini", "[theComPort]\nPort=/dev/ttyACM0\n");
    OpenInstalled();
    EXPECT_EQ(window->Layer().Device().Port().Port(), "/dev/ttyACM0");
    dialogs.setupDialogAction = [](TComPort& ref_port) { ref_port.SetBaudRate(br57600); };
    QTest::mouseClick(window->Button(TCommand::ComPortSettings), Qt::LeftButton);
    EXPECT_NE(ReadTextFile(places.programFolder / "ComPort.ini").find("BaudRate=57600\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(places.userFolder));
}

TEST_F(ConfigPlacesTest, StoreThatCannotCreateTheUsersFolderNamesTheFile)
{
    // A file stands where the configuration folder should be (root could write anywhere else).
    fs::create_directories(places.userFolder.parent_path());
    WriteTextFile(places.userFolder, "not a folder");
    OpenInstalled();
    QTest::mouseClick(window->Button(TCommand::ComPortSettings), Qt::LeftButton);
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_EQ(dialogs.errorBoxes[0].text,
              "Failed to store settings (" + (places.userFolder / "ComPort.ini").string() + ")");
}
