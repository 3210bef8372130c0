// The window while a command waits for the device: it keeps painting and running its
// timers, takes none of the user's input, and a close cancels the exchange. The real window
// against the simulator with the protocol's own five-second time-out.

#include "../qt/WindowFixture.h"

#include "DeviceSimulator.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <xcb/xcb.h>

using namespace std::chrono_literals;

namespace {

// Counts the paint events of one widget.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget* in_widget) : m_widget(in_widget) { m_widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* in_watched, QEvent* in_event) override
    {
        if (in_watched == m_widget && in_event->type() == QEvent::Paint) ++count;
        return false;
    }

private:
    QWidget* m_widget;
};

class WindowDuringExchangeTest : public WindowFixture {
protected:
    void TearDown() override
    {
        SetComPortLister(nullptr);
        WindowFixture::TearDown();
    }

    std::string Status() const { return window->sbStatusBar->SimpleText().toStdString(); }

    // Opens the window on the port of a device that never answers.
    devsim::TDeviceSimulator& OpenOnASilentDevice()
    {
        devsim::TOptions options;
        options.Behaviour.Silent = true;
        m_silentDevice = std::make_unique<devsim::TDeviceSimulator>(options);
        Open();
        window->Layer().Device().Port().SetPort(m_silentDevice->SlavePath());
        return *m_silentDevice;
    }

    // Clicks in_button; while its command runs, in_tick is called every 100 ms with the
    // tick's number (from 1). Returns how long the click took.
    std::chrono::milliseconds ClickWithTicks(QPushButton* in_button, const std::function<void(int)>& in_tick)
    {
        int ticks = 0;
        QTimer timer;
        timer.setInterval(100);
        QObject::connect(&timer, &QTimer::timeout, [&] { in_tick(++ticks); });
        timer.start();
        const auto start = std::chrono::steady_clock::now();
        QTest::mouseClick(in_button, Qt::LeftButton);
        const auto took = std::chrono::steady_clock::now() - start;
        timer.stop();
        // Whatever was held back during the command would act now.
        QApplication::processEvents();
        return std::chrono::duration_cast<std::chrono::milliseconds>(took);
    }

    // A user's input as the window system would post it: a click on in_button and a key
    // typed into in_field.
    static void PostClickAndKey(QPushButton* in_button, QWidget* in_field)
    {
        const QPointF centre = QRectF(in_button->rect()).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(in_button, new QMouseEvent(type, centre, in_button->mapToGlobal(centre),
                                                                   Qt::LeftButton, type == QEvent::MouseButtonPress
                                                                                       ? Qt::LeftButton
                                                                                       : Qt::NoButton,
                                                                   Qt::NoModifier));
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(in_field, new QKeyEvent(type, Qt::Key_8, Qt::NoModifier, QStringLiteral("8")));
    }

private:
    std::unique_ptr<devsim::TDeviceSimulator> m_silentDevice;
};

} // namespace

TEST_F(WindowDuringExchangeTest, ASilentReadPaintsTakesNoInputAndEndsAsBefore)
{
    devsim::TDeviceSimulator& simulator = OpenOnASilentDevice();
    const std::string gainBefore = Text(window->seGain);
    QLabel* statusLabel = window->sbStatusBar->findChild<QLabel*>();
    TPaintCounter paints(statusLabel);

    int lastTick = 0;
    int paintsAsked = -1, paintsAtLastTick = -1;
    bool waitCursorShown = true;
    std::vector<std::string> statusDuring;
    std::vector<bool> enabledDuring; // read, write, compare with the device, English
    const auto took = ClickWithTicks(window->Button(TCommand::ReadHeader), [&](int in_tick) {
        lastTick = in_tick;
        statusDuring.push_back(Status());
        if (in_tick == 1)
            enabledDuring = {window->Button(TCommand::ReadHeader)->isEnabled(),
                             window->Button(TCommand::WriteHeader)->isEnabled(),
                             window->Action(TCommand::CompareDevice)->isEnabled(),
                             window->Action(TCommand::LanguageEnglish)->isEnabled()};
        waitCursorShown = waitCursorShown && QApplication::overrideCursor() &&
                          QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        if (in_tick == 3) {
            // Synthesized input reaches a widget at once; posted input waits in the queue.
            QTest::mouseClick(window->Button(TCommand::WriteHeader), Qt::LeftButton);
            QTest::keyClick(window->seGain, Qt::Key_7);
            QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier); // "&Schreiben"
            PostClickAndKey(window->Button(TCommand::WriteToEEPROM), window->seGain);
            paintsAsked = paints.count;
            statusLabel->update();
        }
        paintsAtLastTick = paints.count;
    });

    EXPECT_GE(took, 5000ms);
    EXPECT_GE(lastTick, 30) << "the window's timers stood still";
    EXPECT_GT(paintsAtLastTick, paintsAsked) << "the window did not paint while it waited";
    EXPECT_TRUE(waitCursorShown);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(statusDuring, std::vector<std::string>(statusDuring.size(), "Daten auslesen ..."));
    // The commands' table: the device's commands wait, the languages do not; after the
    // exchange each takes input again, and the clicked button has the focus back.
    EXPECT_EQ(enabledDuring, (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(window->Button(TCommand::WriteHeader)->isEnabled());
    EXPECT_TRUE(window->Action(TCommand::CompareDevice)->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), window->Button(TCommand::ReadHeader));
    // Neither the write, the store nor the typing happened, during the wait or after it.
    EXPECT_EQ(simulator.Received(), "I");
    EXPECT_EQ(Text(window->seGain), gainBefore);
    EXPECT_EQ(Status(), "Daten auslesen ... Fehlgeschlagen!");
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u); // the box says the device did not answer
    EXPECT_EQ(dialogs.errorBoxes[0].text.rfind("Keine Antwort vom Gerät an Port ", 0), 0u);
    EXPECT_FALSE(window->Layer().Device().Port().Connected());
}

TEST_F(WindowDuringExchangeTest, ClosingCancelsTheExchangeAndClosesWithoutABox)
{
    struct TCloseCase {
        const char* name;
        TCommand button;
        int ports; // silent devices; the search lists them all
    };
    const TCloseCase cases[] = {
        {"read", TCommand::ReadHeader, 1},
        {"search", TCommand::ScanComPorts, 3},
    };
    for (const TCloseCase& command : cases) {
        SCOPED_TRACE(command.name);
        devsim::TOptions options;
        options.Behaviour.Silent = true;
        std::vector<std::unique_ptr<devsim::TDeviceSimulator>> silent;
        std::vector<std::string> ports;
        for (int index = 0; index < command.ports; ++index) {
            silent.push_back(std::make_unique<devsim::TDeviceSimulator>(options));
            ports.push_back(silent.back()->SlavePath());
        }
        SetComPortLister([ports] { return ports; });
        Open();
        window->Layer().Device().Port().SetPort(ports.front());

        bool closedAtOnce = true;
        const auto took = ClickWithTicks(window->Button(command.button), [&](int in_tick) {
            if (in_tick == 3) closedAtOnce = window->close();
        });

        EXPECT_LT(took, 2000ms) << "the close did not cancel the exchange";
        EXPECT_FALSE(closedAtOnce) << "the window closed while its command still ran";
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_TRUE(dialogs.errorBoxes.empty());
        EXPECT_FALSE(window->Layer().Device().Port().Connected());
        EXPECT_EQ(silent.front()->Received(), "I");
        // Every port tried was given back: another program can open it.
        for (const std::string& port : ports) {
            TComPort other("other");
            other.SetPort(port);
            EXPECT_NO_THROW(other.Open()) << port;
        }
    }
}

TEST_F(WindowDuringExchangeTest, AfterAnAbandonedExchangeTheNextCommandTalksAgain)
{
    // A window shown again after its close (nothing in the program does so, but the cancel
    // must not outlive the exchange it ended).
    OpenOnASilentDevice();
    ClickWithTicks(window->Button(TCommand::ReadHeader), [&](int in_tick) {
        if (in_tick == 2) window->close();
    });
    ASSERT_FALSE(window->isVisible());

    devsim::TOptions answering;
    answering.Words = {1, 1234, 0, 100, 100, 6665, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; // within the limits
    devsim::TDeviceSimulator device(answering);
    window->show();
    window->Layer().Device().Port().SetPort(device.SlavePath());
    ClickWithTicks(window->Button(TCommand::ReadHeader), [](int) {});
    EXPECT_EQ(Status(), "Daten ausgelesen.");
    EXPECT_EQ(Text(window->seIMax), "1234");
}

// The same with the input as an X server delivers it (xdotool on a virtual display, run by
// ctest through xvfb-run): the window system queues it while the command waits, and it must
// be dropped when the wait ends, not carried out then. Offscreen, Qt has no such queue.
TEST_F(WindowDuringExchangeTest, InputFromTheWindowSystemDuringTheWaitIsDroppedAfterIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server (xcb)";
    devsim::TDeviceSimulator& simulator = OpenOnASilentDevice();
    TfrmMainProbe::UseDeviceTimeouts(*window, {30, 500}); // a silent read waits 1.5 s
    const QPoint write = window->Button(TCommand::WriteHeader)->mapToGlobal(window->Button(TCommand::WriteHeader)->rect().center());
    const QPoint gain = window->seGain->mapToGlobal(window->seGain->rect().center());
    const std::string gainBefore = Text(window->seGain);

    int xdotool = -1;
    ClickWithTicks(window->Button(TCommand::ReadHeader), [&](int in_tick) {
        if (in_tick != 3) return;
        // A click on "Schreiben", a click into a field and a digit typed, Alt+S ("&Schreiben"),
        // and Space for the button that has the focus ("Auslesen" again).
        const auto at = [](const QPoint& in_point) {
            return QStringList{QStringLiteral("mousemove"), QString::number(in_point.x()), QString::number(in_point.y()),
                               QStringLiteral("click"), QStringLiteral("1")};
        };
        xdotool = QProcess::execute(QStringLiteral("xdotool"),
                                    at(write) + at(gain) +
                                        QStringList{QStringLiteral("type"), QStringLiteral("7"), QStringLiteral("key"),
                                                    QStringLiteral("alt+s"), QStringLiteral("key"), QStringLiteral("space")});
    });
    QTest::qWait(300);

    ASSERT_EQ(xdotool, 0);
    EXPECT_EQ(simulator.Received(), "I");
    EXPECT_EQ(Text(window->seGain), gainBefore);
    EXPECT_EQ(Status(), "Daten auslesen ... Fehlgeschlagen!");
    EXPECT_TRUE(dialogs.messages.empty());
}

// The close button's request as a window manager hands it on (WM_DELETE_WINDOW). Qt counts
// it as user input; it must still reach the window during the wait, and cancel.
TEST_F(WindowDuringExchangeTest, ACloseFromTheWindowSystemCancelsTheExchange)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server (xcb)";
    OpenOnASilentDevice();

    const auto took = ClickWithTicks(window->Button(TCommand::ReadHeader), [&](int in_tick) {
        if (in_tick != 3) return;
        xcb_connection_t* connection = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        const auto atom = [connection](const char* in_name) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(in_name)), in_name), nullptr);
            const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
            std::free(reply);
            return value;
        };
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = static_cast<xcb_window_t>(window->winId());
        request.type = atom("WM_PROTOCOLS");
        request.data.data32[0] = atom("WM_DELETE_WINDOW");
        request.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, request.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&request));
        xcb_flush(connection);
    });
    QTest::qWait(100);

    EXPECT_LT(took, 2000ms) << "the close did not cancel the exchange";
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(window->Layer().Device().Port().Connected());
}
