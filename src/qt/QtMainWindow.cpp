/*
 * Builds the Qt main window that shows the TfrmMain layer. It creates every control from the
 * design tables, scaling the 96-dpi design pixels, and ties each control to the layer's models.
 * Clicks on buttons, menu items and the homepage link go to TfrmMain::Click by command id. The
 * layer drives the window back through the Show methods, which find controls by object name, so
 * each control's objectName must equal its design name. The layer and the exchange runner exist
 * before the controls, and Start runs only once every control exists.
 */
#include "QtMainWindow.h"

#include "DesignPixels.h"
#include "FileAccess.h"
#include "QtExchangeRunner.h"
#include "controls/TCheckBox.h"
#include "controls/TClickLabel.h"
#include "controls/TLabel.h"
#include "controls/TRadioGroup.h"
#include "controls/TSpinEdit.h"
#include "controls/TStatusBar.h"
#include "controls/TValueListEditor.h"
#include "extras/CommissioningSheet.h"
#include "presenter/ErrorBox.h"
#include "presenter/DesignLayout.h"
#include "resources/Artwork.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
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

#include <stdexcept>


namespace {

QString FontFamily()
{
    // Qt would silently substitute a missing Tahoma with whatever fontconfig likes; pick the
    // nearest sans-serif ourselves: the condensed DejaVu is about as wide as Tahoma, which
    // keeps the design's captions inside their controls (fonts-dejavu-extra).
    static const QString family = [] {
        // The first installed family in the list wins. The static keeps the font database lookup
        // to the first call only.
        for (const char* candidate : {"Tahoma", "DejaVu Sans Condensed"})
            if (QFontDatabase::hasFamily(QString::fromLatin1(candidate))) return QString::fromLatin1(candidate);
        return QStringLiteral("DejaVu Sans");
    }();
    return family;
}

QFont WindowFont(int in_points)
{
    QFont font(FontFamily());
    font.setPointSize(in_points);
    return font;
}


} // namespace

// ---------------------------------------------------------------------------------------
// TQtMainWindow: construction

TQtMainWindow::TQtMainWindow(TSettingsHeader& ref_header, TDialogs* in_dialogs, const QString& in_programFolder,
                             QWidget* in_parent)
    : TQtMainWindow(ref_header, in_dialogs,
                    ConfigPlacesFor(PathFromUtf8(
                        (in_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : in_programFolder)
                            .toStdString())),
                    in_parent)
{
}

// A given in_dialogs is used but not owned. Otherwise the window creates and owns real dialogs
// parented to itself. m_dialogs binds to *m_ownDialogs, so m_ownDialogs must be initialised first.
TQtMainWindow::TQtMainWindow(TSettingsHeader& ref_header, TDialogs* in_dialogs, const TConfigPlaces& in_configPlaces,
                             QWidget* in_parent)
    : QMainWindow(in_parent),
      m_ownDialogs(in_dialogs ? nullptr : std::make_unique<TQtDialogs>(this)),
      m_dialogs(in_dialogs ? *in_dialogs : *m_ownDialogs)
{
    setObjectName(QStringLiteral("frmMain"));
    m_frmMain = std::make_unique<TfrmMain>(ref_header, m_dialogs, in_configPlaces,
                                           ApplicationTitle());
    // Both callbacks reach the device through m_frmMain when they are called, so they depend on
    // the layer still existing then.
    m_exchangeRunner = std::make_unique<TQtExchangeRunner>(
        this, [this] { m_frmMain->Device().CancelTransfers(); }, [this] { m_frmMain->Device().ResetCancel(); });
    // The device keeps only a pointer to the runner; the window owns it through m_exchangeRunner.
    m_frmMain->Device().UseExchangeRunner(m_exchangeRunner.get());
    // Start receives the window itself, so every control it may address by name has to exist
    // before it runs.
    CreateControls();
    m_frmMain->Start(*this);
    // The menu bar's height with its texts.
    m_client->setMinimumSize(0, 0);
    // The scaled design client size plus the menu bar's real height and the scaled status bar.
    // This gives the client area exactly the design size.
    resize(Scaled(DesignClientWidth),
           Scaled(DesignClientHeight) + menuBar()->sizeHint().height() + Scaled(DesignStatusBarHeight));
}

TQtMainWindow::~TQtMainWindow()
{
    // The controls show the layer's models: they go first, and from here on the user's last
    // focus changes reach nothing of the window.
    for (TSpinEdit* spinEdit : findChildren<TSpinEdit*>()) spinEdit->Model().ClearEvents();
    m_frmMain->Models().rgInputMode.OnClick = nullptr;
    m_frmMain->Models().cbLVDT.OnClick = nullptr;
    // The client area and status bar are deleted here, before m_frmMain.reset(), so the controls
    // go while the models they show still exist. Otherwise QObject's destructor would delete these
    // children only after the member m_frmMain was already gone.
    delete m_client;
    delete sbStatusBar;
    m_frmMain.reset();
}

int TQtMainWindow::Scaled(int in_pixels) const { return ScaledPixels(in_pixels, m_scale); }

void TQtMainWindow::Place(QWidget* in_control) const
{
    // DesignOf looks the rectangle up by object name, so each caller sets the name before calling
    // Place.
    const TDesignRect& rect = DesignOf(in_control->objectName().toStdString()).Rect;
    in_control->setGeometry(Scaled(rect.Left), Scaled(rect.Top), Scaled(rect.Width), Scaled(rect.Height));
}

void TQtMainWindow::CreateControls()
{
    // The scale is read once, from the primary screen. Every later Place, Scaled and re-anchoring
    // of the value list editor uses this value.
    m_scale = DesignScale();
    setFont(WindowFont(DesignFontPoints));
    setWindowIcon(MakeWindowIcon());

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    // The system's window colour, the ground of text and lists (on Windows COLOR_WINDOW;
    // Qt's Window role there is the button face).
    m_client->setBackgroundRole(QPalette::Base);
    m_client->setAutoFillBackground(true);
    setCentralWidget(m_client);
    // The command controls come first because they create panelSettings, the parent of every panel
    // control.
    CreateCommandControls(m_client);
    CreatePanelControls();

    ValueListEditor = new TValueListEditor(m_frmMain->Models().ValueListEditor, m_client);
    ValueListEditor->setObjectName(QStringLiteral("ValueListEditor"));
    ValueListEditor->setColumnWidth(0, Scaled(DesignKeyColumnWidth));
    ValueListEditor->setColumnWidth(1, Scaled(DesignValueColumnWidth));
    Place(ValueListEditor);
    // Each resize of the client area re-anchors the value list editor in eventFilter.
    m_client->installEventFilter(this);

    sbStatusBar = new TStatusBar(m_frmMain->Models().sbStatusBar, this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    sbStatusBar->setFixedHeight(Scaled(DesignStatusBarHeight));
    setStatusBar(sbStatusBar);

    // SetTabOrder and ApplyFonts look controls up by name, so they follow the creation of all
    // controls.
    CreateMenu();
    SetTabOrder();
    ApplyFonts();
    // Qt gives it the focus as the window first becomes active.
    findChild<QWidget*>(QString::fromLatin1(DesignStartFocus))->setFocus(Qt::ActiveWindowFocusReason);
}

void TQtMainWindow::CreateCommandControls(QWidget* in_client)
{
    // Each click goes to the layer as its command.
    for (const TCommandDesign& command : MainWindowCommands()) {
        // Only commands placed as buttons get one here. m_buttons keeps them by id for Button().
        if (command.Place != TCommandPlace::Button) continue;
        auto* button = new QPushButton(in_client);
        button->setObjectName(QString::fromLatin1(command.Name));
        Place(button);
        // The id is captured by value, so each button sends its own command.
        connect(button, &QPushButton::clicked, this, [this, id = command.Id] { m_frmMain->Click(id); });
        m_buttons[command.Id] = button;
    }

    imgLogo = new QLabel(in_client);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    Place(imgLogo);
    imgLogo->setAlignment(Qt::AlignCenter);
    // Shrunk to fit, proportions kept, centred.
    imgLogo->setPixmap(MakeLogo(imgLogo->size(), devicePixelRatioF()));

    // The link takes its name and id from its command design, so its click takes the same path to
    // the layer as a button's.
    const TCommandDesign& link = CommandDesign(TCommand::LinkHomepage);
    lbLinkHomepage = new TClickLabel(QStringLiteral(SETTINGSTOOL_HOMEPAGE), in_client);
    lbLinkHomepage->setObjectName(QString::fromLatin1(link.Name));
    Place(lbLinkHomepage);
    lbLinkHomepage->setAlignment(Qt::AlignCenter);
    lbLinkHomepage->setCursor(Qt::PointingHandCursor);
    // In the highlight colour of the palette in use, also of one chosen later (high contrast).
    lbLinkHomepage->setForegroundRole(QPalette::Highlight);
    lbLinkHomepage->OnClick = [this, id = link.Id](QObject*) { m_frmMain->Click(id); };

    lbSupportedType = new QLabel(in_client);
    lbSupportedType->setObjectName(QStringLiteral("lbSupportedType"));
    Place(lbSupportedType);
    lbSupportedType->setAlignment(Qt::AlignCenter);

    // panelSettings must exist before CreatePanelControls, which parents the radio group, check
    // box and rows to it.
    panelSettings = new QFrame(in_client);
    panelSettings->setObjectName(QStringLiteral("panelSettings"));
    Place(panelSettings);
    panelSettings->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panelSettings->setLineWidth(1);
}

void TQtMainWindow::CreatePanelControls()
{
    TMainWindowModels& layer = m_frmMain->Models();
    rgInputMode = new TRadioGroup(layer.rgInputMode, panelSettings);
    rgInputMode->setObjectName(QStringLiteral("rgInputMode"));
    Place(rgInputMode);

    cbLVDT = new TCheckBox(layer.cbLVDT, panelSettings);
    cbLVDT->setObjectName(QStringLiteral("cbLVDT"));
    Place(cbLVDT);

    // Each row holds a name label, its spin edit and the range label. Pointers to the member
    // fields let one loop create all three controls and store each in its member.
    struct TRow {
        QLabel** name;
        const char* nameId;
        TSpinEdit** spinEdit;
        TSpinEditModel& spinModel;
        const char* spinId;
        TLabel** range;
        TTextModel& rangeModel;
        const char* rangeId;
    };
    const TRow rows[] = {
        {&lbIMax, "lbIMax", &seIMax, layer.seIMax, "seIMax", &lbIMax_MinMax, layer.lbIMax_MinMax, "lbIMax_MinMax"},
        {&lbOffset, "lbOffset", &seOffset, layer.seOffset, "seOffset", &lbOffset_MinMax, layer.lbOffset_MinMax,
         "lbOffset_MinMax"},
        {&lbGain, "lbGain", &seGain, layer.seGain, "seGain", &lbGain_MinMax, layer.lbGain_MinMax, "lbGain_MinMax"},
        {&lbDitherAmp, "lbDitherAmp", &seDitherAmp, layer.seDitherAmp, "seDitherAmp", &lbDitherAmp_MinMax,
         layer.lbDitherAmp_MinMax, "lbDitherAmp_MinMax"},
        {&lbDitherFreq, "lbDitherFreq", &seDitherFreq, layer.seDitherFreq, "seDitherFreq", &lbDitherFreq_MinMax,
         layer.lbDitherFreq_MinMax, "lbDitherFreq_MinMax"},
        {&lbLVDTOffset, "lbLVDTOffset", &seLVDTOffset, layer.seLVDTOffset, "seLVDTOffset", &lbLVDTOffset_MinMax,
         layer.lbLVDTOffset_MinMax, "lbLVDTOffset_MinMax"},
        {&lbP, "lbP", &seP, layer.seP, "seP", &lbP_MinMax, layer.lbP_MinMax, "lbP_MinMax"},
        {&lbI, "lbI", &seI, layer.seI, "seI", &lbI_MinMax, layer.lbI_MinMax, "lbI_MinMax"},
        {&lbD, "lbD", &seD, layer.seD, "seD", &lbD_MinMax, layer.lbD_MinMax, "lbD_MinMax"},
    };
    // Each new widget is written back through the row's pointers; for example, &seGain receives
    // the Gain spin edit. Each is named before Place so that its rectangle is found.
    for (const TRow& row : rows) {
        *row.name = new QLabel(panelSettings);
        (*row.name)->setObjectName(QString::fromLatin1(row.nameId));
        (*row.name)->setAlignment(Qt::AlignRight | Qt::AlignTop);
        Place(*row.name);

        *row.spinEdit = new TSpinEdit(row.spinModel, panelSettings);
        (*row.spinEdit)->setObjectName(QString::fromLatin1(row.spinId));
        Place(*row.spinEdit);

        *row.range = new TLabel(row.rangeModel, panelSettings);
        (*row.range)->setObjectName(QString::fromLatin1(row.rangeId));
        (*row.range)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Place(*row.range);
    }
}

void TQtMainWindow::CreateMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuMain"));
    // Top-level menus are the submenus of the empty name. Menus and actions start with empty
    // texts, which ShowControlText fills in by name.
    for (const TMenuDesign* design : Submenus("")) FillMenu(bar->addMenu(QString()), *design);
}

void TQtMainWindow::FillMenu(QMenu* in_menu, const TMenuDesign& in_design)
{
    in_menu->setObjectName(QString::fromLatin1(in_design.Name));
    // Kept by design name for Menu(); a name not stored here makes at() throw.
    m_menus[in_design.Name] = in_menu;
    QActionGroup* checked = nullptr; // the items that show a check: one of them at a time
    for (const TCommandDesign* item : MenuItems(in_design.Name)) {
        if (item->SeparatorBefore) in_menu->addSeparator();
        QAction* action = in_menu->addAction(QString());
        action->setObjectName(QString::fromLatin1(item->Name));
        if (item->CheckedInLanguage) {
            // The group is created only for a menu that has at least one checkable item. A
            // QActionGroup is exclusive by default, so checking one item unchecks the others.
            if (!checked) checked = new QActionGroup(in_menu);
            action->setCheckable(true);
            checked->addAction(action);
        }
        connect(action, &QAction::triggered, this, [this, id = item->Id] { m_frmMain->Click(id); });
        m_actions[item->Id] = action;
    }
    // After this menu's own items come its submenus, each filled by the same recursion.
    for (const TMenuDesign* design : Submenus(in_design.Name)) {
        if (design->SeparatorBefore) in_menu->addSeparator();
        FillMenu(in_menu->addMenu(QString()), *design);
    }
}

// Like Action and Menu, this throws std::out_of_range for a command that has no entry.
QPushButton* TQtMainWindow::Button(TCommand in_command) const { return m_buttons.at(in_command); }

QAction* TQtMainWindow::Action(TCommand in_command) const { return m_actions.at(in_command); }

QMenu* TQtMainWindow::Menu(const std::string& in_name) const { return m_menus.at(in_name); }

void TQtMainWindow::closeEvent(QCloseEvent* in_event)
{
    // The layer decides whether the window may close; ignoring the event keeps it open.
    if (m_frmMain->CloseQuery())
        in_event->accept();
    else
        in_event->ignore();
}

void TQtMainWindow::ShowCaption(const std::string& in_caption) { setWindowTitle(QString::fromStdString(in_caption)); }

void TQtMainWindow::ShowControlText(const std::string& in_control, int in_item, const std::string& in_text)
{
    const QString name = QString::fromStdString(in_control);
    const QString text = QString::fromStdString(in_text);
    // Lookup order matters. A menu's text sits on its menuAction, and radio groups and tables have
    // item texts, so these are tried before the general button and label cases. A name that
    // matches nothing is ignored.
    if (auto* menu = findChild<QMenu*>(name)) {
        menu->menuAction()->setText(text);
    } else if (auto* action = findChild<QAction*>(name)) {
        action->setText(text);
    } else if (auto* group = findChild<TRadioGroup*>(name)) {
        // An item below 0 sets the group's title; otherwise the text goes to the radio button at
        // that index, if there is one.
        if (in_item < 0)
            group->setTitle(text);
        else if (QRadioButton* button = group->Button(in_item))
            button->setText(text);
    } else if (auto* table = findChild<TValueListEditor*>(name)) {
        // in_item is the column number; a column without a header item gets a new one.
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

void TQtMainWindow::ShowAccessibleName(const std::string& in_control, int in_item, const std::string& in_name,
                                       const std::string& in_describedBy)
{
    auto* widget = findChild<QWidget*>(QString::fromStdString(in_control));
    if (!widget) return;
    const QString name = QString::fromStdString(in_name);
    // For a radio group, in_item picks the button to name, and the group itself is left unnamed.
    if (auto* group = dynamic_cast<TRadioGroup*>(widget)) {
        if (QRadioButton* button = group->Button(in_item)) button->setAccessibleName(name);
        return;
    }
    // Item 0 of a spin edit names its arrows. Any other item falls through and names the field
    // itself.
    if (auto* field = dynamic_cast<TSpinEdit*>(widget); field && in_item == 0) {
        field->SetArrowsName(name);
        return;
    }
    widget->setAccessibleName(name);
    // The range label tells what the field takes; as the label's buddy it is the field's too.
    if (auto* label = findChild<QLabel*>(QString::fromStdString(in_describedBy))) {
        label->setBuddy(widget);
        // The description copies the label's current text, so a later change to the label does not
        // reach it.
        widget->setAccessibleDescription(label->text());
    }
}

void TQtMainWindow::ShowChecked(const std::string& in_control, bool in_checked)
{
    // Only actions carry a check; a widget of that name is left alone.
    if (auto* action = findChild<QAction*>(QString::fromStdString(in_control))) action->setChecked(in_checked);
}

void TQtMainWindow::ShowEnabled(const std::string& in_control, bool in_enabled)
{
    const QString name = QString::fromStdString(in_control);
    // Actions are tried before widgets, so an action and a widget with the same name never both
    // change.
    if (auto* action = findChild<QAction*>(name)) return action->setEnabled(in_enabled);
    auto* control = findChild<QWidget*>(name);
    if (!control) return;
    // Qt passes the focus of a control it disables on to the next one, a field whose enter
    // event would then run; the window holds the focus meanwhile and gives it back, as a
    // Win32 control keeps it.
    if (!in_enabled && control->hasFocus()) {
        m_focusWhileDisabled = control;
        setFocus();
    }
    control->setEnabled(in_enabled);
    // Only the control that lost the focus this way gets it back, and only once it is enabled
    // again.
    if (in_enabled && control == m_focusWhileDisabled) {
        m_focusWhileDisabled = nullptr;
        control->setFocus();
    }
}

void TQtMainWindow::ShowVisible(const std::string& in_control, bool in_visible)
{
    if (auto* control = findChild<QWidget*>(QString::fromStdString(in_control))) control->setVisible(in_visible);
}

void TQtMainWindow::ShowChanged(const std::string& in_control, bool in_changed)
{
    // Shown bold: the font, not a colour, carries the mark.
    auto* control = findChild<QWidget*>(QString::fromStdString(in_control));
    // Nothing happens when the weight already matches. Otherwise only the weight changes and the
    // rest of the control's font is kept.
    if (!control || control->font().bold() == in_changed) return;
    QFont font = control->font();
    font.setBold(in_changed);
    control->setFont(font);
}

void TQtMainWindow::ShowBusy(bool in_busy)
{
    // The exchange runner shows the wait cursor while the exchange runs; the busy text is
    // painted before it starts.
    if (in_busy) sbStatusBar->repaint();
}

void TQtMainWindow::SaveSheet(const std::string& in_fileName, const TSheetContent& in_content)
{
    SaveCommissioningSheet(QString::fromStdString(in_fileName), in_content);
}

TSheetPrinting TQtMainWindow::PrintSheet(const TSheetContent& /*in_content*/)
{
    // Every call throws std::logic_error; with this window, sheets go through SaveSheet.
    throw std::logic_error("the Qt window writes sheets as PDF files, it does not print them");
}

void TQtMainWindow::SetTabOrder()
{
    QWidget* previous = nullptr;
    // Each widget is chained after the previous one in the design's walk order; the first one has
    // no predecessor.
    const auto chain = [&previous](QWidget* in_widget) {
        if (previous) QWidget::setTabOrder(previous, in_widget);
        previous = in_widget;
    };
    for (const TControlDesign* stop : DesignTabWalk()) {
        QWidget* control = findChild<QWidget*>(QString::fromLatin1(stop->Name));
        // The design's radio group is one stop; Qt walks its items.
        if (auto* group = qobject_cast<TRadioGroup*>(control))
            for (int item = 0; QRadioButton* button = group->Button(item); ++item) chain(button);
        else
            chain(control);
    }
}

void TQtMainWindow::ApplyFonts()
{
    // Each design entry gets its own point size in the window's family, and only the homepage link
    // is underlined. Design names with no control are skipped.
    for (const TControlDesign& design : MainWindowDesign())
        if (auto* control = findChild<QWidget*>(QString::fromLatin1(design.Name))) {
            QFont font = WindowFont(design.FontPoints);
            font.setUnderline(control == lbLinkHomepage);
            control->setFont(font);
        }
}

bool TQtMainWindow::eventFilter(QObject* in_watched, QEvent* in_event)
{
    // Only resizes of the client area re-place the editor, and every event still goes on to the
    // base class.
    if (in_watched == m_client && in_event->type() == QEvent::Resize) PlaceValueListEditor();
    return QMainWindow::eventFilter(in_watched, in_event);
}

void TQtMainWindow::PlaceValueListEditor()
{
    // Anchored on all four sides: keep the design distances to the client area's edges.
    const TDesignRect place = AnchoredRect(DesignOf("ValueListEditor"), m_client->width(), m_client->height(),
                                           DesignClientWidth, DesignClientHeight, m_scale);
    // AnchoredRect already receives the current size and m_scale, so its rectangle is used as is,
    // without Scaled as in Place.
    ValueListEditor->setGeometry(place.Left, place.Top, place.Width, place.Height);
}
