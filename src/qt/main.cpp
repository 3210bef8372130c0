/*
 * Builds and runs the main window of the settings tool. Controls are created at design rectangles
 * scaled to the screen and found by object name for texts, enabled state and visibility. Clicks
 * are bound through RunGuarded, and FormCreate then loads the port settings and limits and
 * attaches a value-edit control to each spin edit. The header behind the window is the global
 * theSettingsHeader. Every change in a spin edit, the radio group or the checkbox writes one word
 * and calls RefreshView, which rebuilds the word table and sets each control from the header
 * again. Because those setters can fire the handlers once more, one edit can cascade through the
 * header.
 */
#include "main.h"

#include "DesignPixels.h"
#include "DevicePortDefaults.h"
#include "ErrorBox.h"
#include "FileAccess.h"
#include "QtExchangeRunner.h"
#include "QtTexts.h"
#include "controls/HandlerGuard.h"
#include "controls/TCheckBox.h"
#include "controls/TClickLabel.h"
#include "controls/TLabel.h"
#include "controls/TRadioGroup.h"
#include "controls/TSpinEdit.h"
#include "controls/TStatusBar.h"
#include "controls/TValueListEditor.h"
#include "extras/WordTexts.h"
#include "presenter/DesignLayout.h"
#include "presenter/LanguageSetting.h"
#include "presenter/TValueEditControl.h"
#include "resources/Artwork.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidgetItem>

#include <filesystem>

// Starts out null and is used without checks, so it must point at a header before RefreshView or
// any value handler runs.
TSettingsHeader* theSettingsHeader = nullptr;
// Filled by LoadLimits, which resets it first. Each field's limits come from here.
TLimits theLimits;

namespace {

QString FontFamily()
{
    // Qt would silently substitute a missing Tahoma with whatever fontconfig likes; pick the
    // nearest sans-serif ourselves: the condensed DejaVu is about as wide as Tahoma, which
    // keeps the design's captions inside their controls (fonts-dejavu-extra).
    static const QString family = [] {
        // The list is checked once per process, because the result sits in a function-local
        // static. A font installed later is not noticed, and the last fallback is returned without
        // checking that it exists.
        for (const char* candidate : {"Tahoma", "DejaVu Sans Condensed"})
            if (QFontDatabase::hasFamily(QString::fromLatin1(candidate))) return QString::fromLatin1(candidate);
        return QStringLiteral("DejaVu Sans");
    }();
    return family;
}

// Each font in the window uses the one chosen family; only the point size varies.
QFont WindowFont(int in_points)
{
    QFont font(FontFamily());
    font.setPointSize(in_points);
    return font;
}


} // namespace

// ---------------------------------------------------------------------------------------
// TfrmMain: construction

TfrmMain::TfrmMain(TDialogs* in_dialogs, const QString& in_programFolder, QWidget* in_parent)
    : TfrmMain(in_dialogs,
               ConfigPlacesFor(PathFromUtf8(
                   (in_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : in_programFolder).toStdString())),
               in_parent)
{
}

// m_dialogs binds to *m_ownDialogs when no dialogs are passed in. This works only because class
// members are initialised in declaration order, so m_ownDialogs must stay declared before
// m_dialogs.
TfrmMain::TfrmMain(TDialogs* in_dialogs, const TConfigPlaces& in_configPlaces, QWidget* in_parent)
    : QMainWindow(in_parent),
      theComPort("theComPort"),
      m_ownDialogs(in_dialogs ? nullptr : std::make_unique<TQtDialogs>(this)),
      m_dialogs(in_dialogs ? *in_dialogs : *m_ownDialogs),
      m_configPlaces(in_configPlaces)
{
    // Error boxes from now on go through this window's dialogs. The destructor undoes this only if
    // nothing else has replaced it since.
    SetErrorBoxDialogs(&m_dialogs);
    SetHandlerErrorReport(&ShowErrorBox);
    setObjectName(QStringLiteral("frmMain"));
    // The port's defaults are set here; FormCreate later loads the saved port settings over them.
    SetDevicePortDefaults(theComPort);
    theComPort.Events = {evRxChar, evTxEmpty, evRxFlag, evRing, evBreak, evCTS, evDSR, evError, evRLSD, evRx80Full};
    theComPort.TriggersOnRxChar = true;
    theComPort.StoredProps = {spBasic};
    // The exchange runner gets the port's cancel and its reset, so a running transfer can be
    // stopped and the next one starts clean.
    m_exchangeRunner = std::make_unique<TQtExchangeRunner>(
        this, [this] { theComPort.CancelTransfers(); }, [this] { theComPort.ResetCancel(); });

    // German unless the user chose English before; a file that cannot be read is reported.
    SetLanguage(TLanguage::German);
    // German is set first, so when loading the stored language fails, the error is reported and
    // German stays.
    RunGuarded([this] { SetLanguage(LoadLanguage(m_configPlaces)); });
    // Controls exist before their handlers are bound, and handlers are bound before FormCreate. A
    // value that FormCreate clamps therefore already reaches the header through its change
    // handler.
    CreateControls();
    BindHandlers();
    RunGuarded([this] { FormCreate(this); });
}

TfrmMain::~TfrmMain()
{
    // FormDestroy disconnects the display port while the members it needs still exist.
    RunGuarded([this] { FormDestroy(this); });
    // The controls outlive this object's members while QWidget deletes them; from here on
    // they must call nothing of the window.
    for (TSpinEdit* spinEdit : findChildren<TSpinEdit*>()) spinEdit->ClearEvents();
    rgInputMode->OnClick = nullptr;
    cbLVDT->OnClick = nullptr;
    lbLinkHomepage->OnClick = nullptr;
    // Another window may have installed its own dialogs meanwhile; only this window's own
    // registration is cleared.
    if (&ErrorBoxDialogs() == &m_dialogs) SetErrorBoxDialogs(nullptr);
}

// With an m_scale of 1.5, for example, a design width of 100 becomes about 150 pixels; the
// rounding is ScaledPixels'.
int TfrmMain::Scaled(int in_pixels) const { return ScaledPixels(in_pixels, m_scale); }

void TfrmMain::Place(QWidget* in_control) const
{
    // The design rectangle is looked up by object name, so every control must be named before it
    // is placed.
    const TDesignRect& rect = DesignOf(in_control->objectName().toStdString()).Rect;
    in_control->setGeometry(Scaled(rect.Left), Scaled(rect.Top), Scaled(rect.Width), Scaled(rect.Height));
}

void TfrmMain::CreateControls()
{
    // The scale is set before any control is placed; each Place and Scaled below depends on it.
    m_scale = DesignScale();
    setFont(WindowFont(8));
    setWindowIcon(MakeWindowIcon());

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    // The system's window colour, the ground of text and lists (on Windows COLOR_WINDOW;
    // Qt's Window role there is the button face).
    m_client->setBackgroundRole(QPalette::Base);
    m_client->setAutoFillBackground(true);
    setCentralWidget(m_client);
    CreateCommandControls(m_client);
    CreatePanelControls();

    // This first placement uses the design rectangle. The event filter installed next re-anchors
    // the table on each resize of the client area.
    ValueListEditor = new TValueListEditor(QString(), QString(), m_client);
    ValueListEditor->setObjectName(QStringLiteral("ValueListEditor"));
    ValueListEditor->setColumnWidth(0, Scaled(DesignKeyColumnWidth));
    ValueListEditor->setColumnWidth(1, Scaled(DesignValueColumnWidth));
    Place(ValueListEditor);
    m_client->installEventFilter(this);

    sbStatusBar = new TStatusBar(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    sbStatusBar->setFixedHeight(Scaled(DesignStatusBarHeight));
    setStatusBar(sbStatusBar);

    // Menus must exist before ApplyTexts, which finds them by name, and the tab order is set only
    // once all controls exist.
    CreateMenu();
    ApplyTexts();
    SetTabOrder();

    // A minimum of zero lets the window shrink below the design size; the initial size adds the
    // menu bar's and the status bar's heights to the design client area.
    m_client->setMinimumSize(0, 0);
    resize(Scaled(DesignClientWidth),
           Scaled(DesignClientHeight) + menuBar()->sizeHint().height() + Scaled(DesignStatusBarHeight));
}

void TfrmMain::CreateCommandControls(QWidget* in_client)
{
    // The name is set before Place, because Place looks up the design rectangle by name.
    auto makeButton = [&](const char* in_name) {
        auto* button = new QPushButton(in_client);
        button->setObjectName(QString::fromLatin1(in_name));
        Place(button);
        return button;
    };
    btnComPortSettings = makeButton("btnComPortSettings");
    btnScanComPorts = makeButton("btnScanComPorts");
    btnReadHeader = makeButton("btnReadHeader");
    btnWriteHeader = makeButton("btnWriteHeader");
    btnWriteToEEPROM = makeButton("btnWriteToEEPROM");

    imgLogo = new QLabel(in_client);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    // The label is placed before its pixmap is made, because MakeLogo sizes the logo from the
    // label's geometry.
    Place(imgLogo);
    imgLogo->setAlignment(Qt::AlignCenter);
    // Shrunk to fit, proportions kept, centred.
    imgLogo->setPixmap(MakeLogo(imgLogo->size(), devicePixelRatioF()));

    lbLinkHomepage = new TClickLabel(QStringLiteral(SETTINGSTOOL_HOMEPAGE), in_client);
    lbLinkHomepage->setObjectName(QStringLiteral("lbLinkHomepage"));
    Place(lbLinkHomepage);
    lbLinkHomepage->setAlignment(Qt::AlignCenter);
    lbLinkHomepage->setCursor(Qt::PointingHandCursor);
    QFont linkFont = WindowFont(10);
    linkFont.setUnderline(true);
    lbLinkHomepage->setFont(linkFont);
    QPalette linkPalette = lbLinkHomepage->palette();
    // The link's text colour comes from the palette's Highlight colour, so it follows the system
    // scheme.
    linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Highlight));
    lbLinkHomepage->setPalette(linkPalette);

    lbSupportedType = new QLabel(in_client);
    lbSupportedType->setObjectName(QStringLiteral("lbSupportedType"));
    Place(lbSupportedType);
    lbSupportedType->setAlignment(Qt::AlignCenter);
    lbSupportedType->setFont(WindowFont(10));

    panelSettings = new QFrame(in_client);
    panelSettings->setObjectName(QStringLiteral("panelSettings"));
    Place(panelSettings);
    panelSettings->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panelSettings->setLineWidth(1);
    panelSettings->setFont(WindowFont(10));
}

void TfrmMain::CreatePanelControls()
{
    // The title and the three items start empty and get their texts from ApplyTexts. Items 0 to 2
    // stand for input modes 1 to 3, as RefreshView and rgInputModeClick map them.
    rgInputMode = new TRadioGroup(QString(), {QString(), QString(), QString()}, panelSettings);
    rgInputMode->setObjectName(QStringLiteral("rgInputMode"));
    Place(rgInputMode);

    cbLVDT = new TCheckBox(QString(), panelSettings);
    cbLVDT->setObjectName(QStringLiteral("cbLVDT"));
    Place(cbLVDT);

    // Holding the addresses of the member pointers lets one loop create all nine rows and store
    // each control into its named member.
    struct TRow {
        QLabel** name;
        const char* nameId;
        TSpinEdit** spinEdit;
        const char* spinId;
        TLabel** range;
        const char* rangeId;
    };
    const TRow rows[] = {
        {&lbIMax, "lbIMax", &seIMax, "seIMax", &lbIMax_MinMax, "lbIMax_MinMax"},
        {&lbOffset, "lbOffset", &seOffset, "seOffset", &lbOffset_MinMax, "lbOffset_MinMax"},
        {&lbGain, "lbGain", &seGain, "seGain", &lbGain_MinMax, "lbGain_MinMax"},
        {&lbDitherAmp, "lbDitherAmp", &seDitherAmp, "seDitherAmp", &lbDitherAmp_MinMax, "lbDitherAmp_MinMax"},
        {&lbDitherFreq, "lbDitherFreq", &seDitherFreq, "seDitherFreq", &lbDitherFreq_MinMax, "lbDitherFreq_MinMax"},
        {&lbLVDTOffset, "lbLVDTOffset", &seLVDTOffset, "seLVDTOffset", &lbLVDTOffset_MinMax, "lbLVDTOffset_MinMax"},
        {&lbP, "lbP", &seP, "seP", &lbP_MinMax, "lbP_MinMax"},
        {&lbI, "lbI", &seI, "seI", &lbI_MinMax, "lbI_MinMax"},
        {&lbD, "lbD", &seD, "seD", &lbD_MinMax, "lbD_MinMax"},
    };
    // Each row gets a right-aligned name label, a spin edit, and a range label that starts with
    // the RangeUnset text. All three sit inside panelSettings, so their design rectangles are
    // relative to the panel.
    for (const TRow& row : rows) {
        *row.name = new QLabel(panelSettings);
        (*row.name)->setObjectName(QString::fromLatin1(row.nameId));
        (*row.name)->setAlignment(Qt::AlignRight | Qt::AlignTop);
        Place(*row.name);

        *row.spinEdit = new TSpinEdit(panelSettings);
        (*row.spinEdit)->setObjectName(QString::fromLatin1(row.spinId));
        Place(*row.spinEdit);

        *row.range = new TLabel(QtText(TText::RangeUnset), panelSettings);
        (*row.range)->setObjectName(QString::fromLatin1(row.rangeId));
        (*row.range)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Place(*row.range);
    }
}

void TfrmMain::CreateMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuMain"));
    menuHeader = bar->addMenu(QString());
    menuHeader->setObjectName(QStringLiteral("menuHeader"));
    menuLoad = menuHeader->addAction(QString());
    menuLoad->setObjectName(QStringLiteral("menuLoad"));
    menuSaveAs = menuHeader->addAction(QString());
    menuSaveAs->setObjectName(QStringLiteral("menuSaveAs"));
    // The Header menu is added first, so it comes before Extras in the menu bar.
    CreateExtrasMenu();
}

void TfrmMain::ShowCaption(const std::string& in_caption) { setWindowTitle(QString::fromStdString(in_caption)); }

void TfrmMain::ShowControlText(const std::string& in_control, int in_item, const std::string& in_text)
{
    const QString name = QString::fromStdString(in_control);
    const QString text = QString::fromStdString(in_text);
    // findChild searches the whole tree, and the first type that matches the name decides. A
    // menu's text goes on its menuAction. A name that is not found is ignored.
    if (auto* menu = findChild<QMenu*>(name)) {
        menu->menuAction()->setText(text);
    } else if (auto* action = findChild<QAction*>(name)) {
        action->setText(text);
    } else if (auto* group = findChild<TRadioGroup*>(name)) {
        // For the radio group, in_item -1 sets the title and 0 and up name a button; an index with
        // no button is ignored.
        if (in_item < 0)
            group->setTitle(text);
        else if (QRadioButton* button = group->Button(in_item))
            button->setText(text);
    } else if (auto* table = findChild<TValueListEditor*>(name)) {
        // For the table, in_item is the column, and a header item is created when the column has
        // none yet.
        if (QTableWidgetItem* header = table->horizontalHeaderItem(in_item))
            header->setText(text);
        else
            table->setHorizontalHeaderItem(in_item, new QTableWidgetItem(text));
    } else if (auto* button = findChild<QAbstractButton*>(name)) {
        button->setText(text);
    } else if (auto* label = findChild<QLabel*>(name)) {
        label->setText(text);
    }
}

void TfrmMain::ShowChecked(const std::string& in_control, bool in_checked)
{
    // Only actions take a checked state here, such as the exclusive language items.
    if (auto* action = findChild<QAction*>(QString::fromStdString(in_control))) action->setChecked(in_checked);
}

void TfrmMain::ShowEnabled(const std::string& in_control, bool in_enabled)
{
    // A name with no widget is ignored silently.
    if (auto* control = findChild<QWidget*>(QString::fromStdString(in_control))) control->setEnabled(in_enabled);
}

void TfrmMain::ShowVisible(const std::string& in_control, bool in_visible)
{
    if (auto* control = findChild<QWidget*>(QString::fromStdString(in_control))) control->setVisible(in_visible);
}

void TfrmMain::ShowBusy(bool in_busy)
{
    // Turning busy off does nothing here; the status bar repaints in the normal way.
    if (!in_busy) return;
    // The command blocks the window from here on; paint the status now so it is seen.
    sbStatusBar->repaint();
}

void TfrmMain::ApplyTexts() { ShowMainWindowTexts(*this); }


void TfrmMain::SetTabOrder()
{
    // The tab order runs through the command buttons, the three input modes, the LVDT box and then
    // the spin edits in panel order.
    ChainTabOrder({btnComPortSettings, btnScanComPorts, btnReadHeader, btnWriteHeader, btnWriteToEEPROM,
                   rgInputMode->Button(0), rgInputMode->Button(1), rgInputMode->Button(2), cbLVDT, seIMax, seOffset,
                   seGain, seDitherAmp, seDitherFreq, seLVDTOffset, seP, seI, seD});
}

void TfrmMain::BindHandlers()
{
    // Each click runs its handler inside RunGuarded and passes the button as Sender. The value
    // handlers bound below are called directly, without RunGuarded.
    auto onClick = [this](QPushButton* in_button, void (TfrmMain::*in_handler)(QObject*)) {
        connect(in_button, &QPushButton::clicked, this,
                [this, in_button, in_handler] { RunGuarded([&] { (this->*in_handler)(in_button); }); });
    };
    onClick(btnComPortSettings, &TfrmMain::btnComPortSettingsClick);
    onClick(btnScanComPorts, &TfrmMain::btnScanComPortsClick);
    onClick(btnReadHeader, &TfrmMain::btnReadHeaderClick);
    onClick(btnWriteHeader, &TfrmMain::btnWriteHeaderClick);
    onClick(btnWriteToEEPROM, &TfrmMain::btnWriteToEEPROMClick);
    connect(menuLoad, &QAction::triggered, this, [this] { RunGuarded([this] { menuLoadClick(menuLoad); }); });
    connect(menuSaveAs, &QAction::triggered, this, [this] { RunGuarded([this] { menuSaveAsClick(menuSaveAs); }); });
    lbLinkHomepage->OnClick = [this](QObject* Sender) { RunGuarded([&] { lbLinkHomepageClick(Sender); }); };
    BindExtrasHandlers();

    seIMax->OnChange = [this](QObject* Sender) { setIMaxChange(Sender); };
    seOffset->OnChange = [this](QObject* Sender) { setOffsetChange(Sender); };
    seGain->OnChange = [this](QObject* Sender) { setGainChange(Sender); };
    seDitherAmp->OnChange = [this](QObject* Sender) { setDitherAmpChange(Sender); };
    seDitherFreq->OnChange = [this](QObject* Sender) { setDitherFreqChange(Sender); };
    seLVDTOffset->OnChange = [this](QObject* Sender) { seLVDTOffsetChange(Sender); };
    seP->OnChange = [this](QObject* Sender) { sePChange(Sender); };
    seI->OnChange = [this](QObject* Sender) { seIChange(Sender); };
    seD->OnChange = [this](QObject* Sender) { seDChange(Sender); };
    // These two callbacks and the link's click are cleared again in the destructor, before Qt
    // deletes the controls.
    rgInputMode->OnClick = [this](QObject* Sender) { rgInputModeClick(Sender); };
    cbLVDT->OnClick = [this](QObject* Sender) { cbLVDTClick(Sender); };
}

bool TfrmMain::eventFilter(QObject* in_watched, QEvent* in_event)
{
    // Only resizes of the client area are handled. The event is still passed to the base class, so
    // it is not consumed.
    if (in_watched == m_client && in_event->type() == QEvent::Resize) PlaceValueListEditor();
    return QMainWindow::eventFilter(in_watched, in_event);
}

// The editor keeps its design distances to all four edges of the client area. If the client area
// grows by 50 pixels, the table grows by the same 50.
void TfrmMain::PlaceValueListEditor()
{
    // Anchored on all four sides: keep the design distances to the client area's edges.
    const TDesignRect place = AnchoredRect(DesignOf("ValueListEditor"), m_client->width(), m_client->height(),
                                           DesignClientWidth, DesignClientHeight, m_scale);
    ValueListEditor->setGeometry(place.Left, place.Top, place.Width, place.Height);
}

// ---------------------------------------------------------------------------------------
// TfrmMain: set-up and end

void TfrmMain::FormCreate(QObject* /*Sender*/)
{
    // FormDestroy disconnects and releases this display port, and it does nothing when the port
    // was never made.
    m_theDisplayComPort = std::make_unique<TDisplayComPort>(&theComPort);
    ShowCaption(FormatText(TText::WindowCaption, {SETTINGSTOOL_VERSION}));
    SetStatusMessage(QtText(TText::StatusLoadingSettings));
    // The saved settings overwrite the port defaults set in the constructor.
    theComPort.LoadSettings(stIniFile, PathToUtf8(PortSettingsFile(m_configPlaces)));
    // The limits must be loaded before the attaches below, which read theLimits.
    LoadLimits();
    SetStatusMessage(QtText(TText::StatusSettingLimits));

    // Each Update may clamp its field, which writes the header and rebuilds the view; the
    // field is stored before its Update so the window holds it even if the cascade fails.
    auto attach = [this](std::unique_ptr<TValueEditControl>& out_control, TSpinEdit* in_seValue,
                         TLabel* in_lbMinMax, const TValueLimits& in_limits) {
        // Each value-edit control drives the spin edit's model and the range label's model.
        // Minimum, maximum and increment are set before Update applies them.
        out_control = std::make_unique<TValueEditControl>(in_seValue->Model(), in_lbMinMax->Model());
        out_control->SetMinValue(in_limits.min);
        out_control->SetMaxValue(in_limits.max);
        out_control->SetIncrement(in_limits.inc);
        out_control->Update();
    };
    attach(m_vcIMax, seIMax, lbIMax_MinMax, theLimits.IMax);
    attach(m_vcOffset, seOffset, lbOffset_MinMax, theLimits.Offset);
    attach(m_vcGain, seGain, lbGain_MinMax, theLimits.Gain);
    attach(m_vcDitherAmp, seDitherAmp, lbDitherAmp_MinMax, theLimits.DitherAmp);
    attach(m_vcDitherFreq, seDitherFreq, lbDitherFreq_MinMax, theLimits.DitherFreq);
    // Whether the LVDT box is enabled comes from the limits as well.
    ShowEnabled("cbLVDT", theLimits.EnableLVDT);
    attach(m_vcLVDT_Off, seLVDTOffset, lbLVDTOffset_MinMax, theLimits.LVDTOffset);
    attach(m_vcPID_P, seP, lbP_MinMax, theLimits.P);
    attach(m_vcPID_I, seI, lbI_MinMax, theLimits.I);
    attach(m_vcPID_D, seD, lbD_MinMax, theLimits.D);
    // Whether the word table is shown comes from the limits' ShowTable.
    ShowVisible("ValueListEditor", theLimits.ShowTable);
    SetStatusMessage(QtText(TText::StatusReady));
}

void TfrmMain::FormDestroy(QObject* /*Sender*/)
{
    // The null check lets this run safely when FormCreate never created the display port.
    if (!m_theDisplayComPort) return;
    m_theDisplayComPort->doDisConnect();
    m_theDisplayComPort.reset();
}

void TfrmMain::SetStatusMessage(const QString& msg) { sbStatusBar->SetSimpleText(msg); }

void TfrmMain::ChooseStartPort()
{
    ::ChooseStartPort(theComPort, PortSettingsFile(m_configPlaces));
}

// ---------------------------------------------------------------------------------------
// TfrmMain: limits file

void TfrmMain::LoadLimits()
{
    // Every entry not reached (the file stops at a bad value) stays 0 or off.
    theLimits = TLimits{};
    // ReadLimitsFile fills theLimits entry by entry, so the entries it does not reach keep the
    // reset values.
    ReadLimitsFile(PathToUtf8(LimitsFile(m_configPlaces)), theLimits);
}

// ---------------------------------------------------------------------------------------
// TfrmMain: the view and its edits

void TfrmMain::RefreshView()
{
    // The table is rebuilt from scratch with one row per word, and row r holds word r + 1, which
    // MarkChangedWords relies on.
    ValueListEditor->Clear();
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index) {
        const uint16_t word = theSettingsHeader->getHeaderWordAsSettingsValue(index).Value();
        ValueListEditor->AppendRow(WordKeyText(index), WordTableText(word));
    }
    MarkChangedWords();

    // Each control reads its word when it is set: a handler that fires in between may have
    // changed the header, and the rest of this rebuild goes on from there.
    switch (theSettingsHeader->getHeaderWord(1)) {
    // Words 1 to 3 select items 0 to 2. Any other value leaves the selection as it was.
    case 1: rgInputMode->SetItemIndex(0); break;
    case 2: rgInputMode->SetItemIndex(1); break;
    case 3: rgInputMode->SetItemIndex(2); break;
    default: break;
    }
    seIMax->SetValue(theSettingsHeader->getHeaderWord(2));
    seOffset->SetValue(theSettingsHeader->getHeaderWord(3));
    seGain->SetValue(theSettingsHeader->getHeaderWord(4));
    seDitherAmp->SetValue(theSettingsHeader->getHeaderWord(5));
    // The dither frequency is read through getDitherFreq, not by a word index like the other
    // fields.
    seDitherFreq->SetValue(theSettingsHeader->getDitherFreq());
    seLVDTOffset->SetValue(theSettingsHeader->getHeaderWord(8));
    seP->SetValue(theSettingsHeader->getHeaderWord(9));
    seI->SetValue(theSettingsHeader->getHeaderWord(10));
    seD->SetValue(theSettingsHeader->getHeaderWord(11));
    // The LVDT box is checked whenever word 7 is not zero.
    cbLVDT->SetChecked(theSettingsHeader->getHeaderWord(7) != 0);
}

void TfrmMain::ApplyInputMode(uint8_t in_mode) { theSettingsHeader->setInputMode(in_mode); }

namespace {
// The sender is cast to TSpinEdit without a check, so only spin edits may be passed. The value is
// cut to 16 bits, so 70000 becomes 4464 and -1 becomes 65535.
uint16_t SenderValue(QObject* Sender) { return static_cast<uint16_t>(static_cast<TSpinEdit*>(Sender)->Value()); }
} // namespace

// Each value handler writes its one word and then rebuilds the view. The rebuild sets every spin
// edit again, which can call these handlers once more with the same value.
void TfrmMain::setIMaxChange(QObject* Sender)
{
    theSettingsHeader->setIMax(SenderValue(Sender));
    RefreshView();
}

void TfrmMain::setOffsetChange(QObject* Sender)
{
    theSettingsHeader->setOffset(SenderValue(Sender));
    RefreshView();
}

void TfrmMain::setGainChange(QObject* Sender)
{
    theSettingsHeader->setGain(SenderValue(Sender));
    RefreshView();
}

void TfrmMain::setDitherAmpChange(QObject* Sender)
{
    theSettingsHeader->setDitherAmp(SenderValue(Sender));
    RefreshView();
}

void TfrmMain::setDitherFreqChange(QObject* Sender)
{
    const int32_t value = static_cast<TSpinEdit*>(Sender)->Value();
    // The header takes every value typed, including intermediate ones; only the refresh is held
    // back.
    theSettingsHeader->setDitherFreq(static_cast<uint16_t>(value));
    // While a frequency is typed digit by digit, small intermediate values must not rewrite
    // the field's text.
    if (value > static_cast<int32_t>(theLimits.DitherFreq.min)) RefreshView();
}

void TfrmMain::seLVDTOffsetChange(QObject* Sender)
{
    theSettingsHeader->setLVDTOffset(SenderValue(Sender));
    RefreshView();
}

void TfrmMain::sePChange(QObject* Sender)
{
    theSettingsHeader->setP(SenderValue(Sender));
    RefreshView();
}

void TfrmMain::seIChange(QObject* Sender)
{
    theSettingsHeader->setI(SenderValue(Sender));
    RefreshView();
}

void TfrmMain::seDChange(QObject* Sender)
{
    theSettingsHeader->setD(SenderValue(Sender));
    RefreshView();
}

void TfrmMain::rgInputModeClick(QObject* /*Sender*/)
{
    // Items 0 to 2 write input modes 1 to 3. With no item chosen (-1), nothing is written, but the
    // view is still rebuilt.
    switch (rgInputMode->ItemIndex()) {
    case 0: ApplyInputMode(1); break;
    case 1: ApplyInputMode(2); break;
    case 2: ApplyInputMode(3); break;
    default: break;
    }
    RefreshView();
}

void TfrmMain::cbLVDTClick(QObject* /*Sender*/)
{
    // The checkbox's state goes to the header as set by setLVDT, and RefreshView then shows word 7
    // as the box's checked state again.
    theSettingsHeader->setLVDT(cbLVDT->Checked());
    RefreshView();
}
