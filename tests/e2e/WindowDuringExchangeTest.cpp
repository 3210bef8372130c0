// The window while a command waits for the device: it keeps painting and running its
// timers, takes none of the user's input, and a close cancels the exchange. The real window
// against the simulator with the protocol's own five-second time-out.

#include "../qt/WindowFixture.h"

#include "DeviceSimulator.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <functional>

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
};

} // namespace

TEST_F(WindowDuringExchangeTest, ASilentReadPaintsTakesNoInputAndEndsAsBefore)
{
    devsim::TOptions options;
    options.Behaviour.Silent = true;
    devsim::TDeviceSimulator simulator(options);
    Open();
    window->theComPort.SetPort(simulator.SlavePath());
    const std::string gainBefore = Text(window->seGain);
    QLabel* statusLabel = window->sbStatusBar->findChild<QLabel*>();
    TPaintCounter paints(statusLabel);

    int lastTick = 0;
    int paintsAsked = -1, paintsAtLastTick = -1;
    bool waitCursorShown = true;
    std::vector<std::string> statusDuring;
    const auto took = ClickWithTicks(window->btnReadHeader, [&](int in_tick) {
        lastTick = in_tick;
        statusDuring.push_back(Status());
        waitCursorShown = waitCursorShown && QApplication::overrideCursor() &&
                          QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        if (in_tick == 3) {
            // Synthesized input reaches a widget at once; posted input waits in the queue.
            QTest::mouseClick(window->btnWriteHeader, Qt::LeftButton);
            QTest::keyClick(window->seGain, Qt::Key_7);
            QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier); // "&Schreiben"
            PostClickAndKey(window->btnWriteToEEPROM, window->seGain);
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
    // Neither the write, the store nor the typing happened, during the wait or after it.
    EXPECT_EQ(simulator.Received(), "I");
    EXPECT_EQ(Text(window->seGain), gainBefore);
    EXPECT_EQ(Status(), "Daten auslesen ... Fehlgeschlagen!");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.errorBoxes.empty());
    EXPECT_FALSE(window->theComPort.Connected());
}

TEST_F(WindowDuringExchangeTest, ClosingCancelsTheExchangeAndClosesWithoutABox)
{
    struct TCloseCase {
        const char* name;
        QPushButton* TfrmMain::*button;
        int ports; // silent devices; the search lists them all
    };
    const TCloseCase cases[] = {
        {"read", &TfrmMain::btnReadHeader, 1},
        {"search", &TfrmMain::btnScanComPorts, 3},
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
        window->theComPort.SetPort(ports.front());

        bool closedAtOnce = true;
        const auto took = ClickWithTicks((*window).*command.button, [&](int in_tick) {
            if (in_tick == 3) closedAtOnce = window->close();
        });

        EXPECT_LT(took, 2000ms) << "the close did not cancel the exchange";
        EXPECT_FALSE(closedAtOnce) << "the window closed while its command still ran";
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_TRUE(dialogs.errorBoxes.empty());
        EXPECT_FALSE(window->theComPort.Connected());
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
    devsim::TOptions options;
    options.Behaviour.Silent = true;
    devsim::TDeviceSimulator silent(options);
    Open();
    window->theComPort.SetPort(silent.SlavePath());
    ClickWithTicks(window->btnReadHeader, [&](int in_tick) {
        if (in_tick == 2) window->close();
    });
    ASSERT_FALSE(window->isVisible());

    devsim::TOptions answering;
    answering.Words[1] = 1234;
    devsim::TDeviceSimulator device(answering);
    window->show();
    window->theComPort.SetPort(device.SlavePath());
    ClickWithTicks(window->btnReadHeader, [](int) {});
    EXPECT_EQ(Status(), "Daten ausgelesen.");
    EXPECT_EQ(Text(window->seIMax), "1234");
}
