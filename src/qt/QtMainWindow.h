#pragma once
// The main window as Qt shows it: the controls of the window's design, each a view of the
// window layer's model of the same name, and the layer's main view. What the user does goes
// to the layer (TfrmMain); the window itself decides nothing.

#include "ConfigFiles.h"
#include "QtDialogs.h"
#include "presenter/Commands.h"
#include "presenter/MainView.h"
#include "presenter/TfrmMain.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;
class TCheckBox;
class TClickLabel;
class TLabel;
class TRadioGroup;
class TSpinEdit;
class TQtExchangeRunner;
class TStatusBar;
class TValueListEditor;

class TQtMainWindow : public QMainWindow, private TMainView {
    Q_OBJECT
public:
    // ref_header: the program's settings header, which outlives the window;
    // in_dialogs: where boxes, prompts and the setup dialog go (nullptr: the real ones);
    // in_programFolder: the program's folder, where settings.ini and ComPort.ini are looked
    // for first (empty: the program file's folder). The layer's set-up runs.
    explicit TQtMainWindow(TSettingsHeader& ref_header, TDialogs* in_dialogs = nullptr,
                           const QString& in_programFolder = QString(), QWidget* in_parent = nullptr);
    // The same with every place where the two files are looked for given.
    TQtMainWindow(TSettingsHeader& ref_header, TDialogs* in_dialogs, const TConfigPlaces& in_configPlaces,
                  QWidget* in_parent = nullptr);
    ~TQtMainWindow() override;

    // The window's behaviour.
    TfrmMain& Layer() { return *m_frmMain; }

    // The button, the link's label or the menu item of that command (MainWindowCommands).
    QPushButton* Button(TCommand in_command) const;
    QAction* Action(TCommand in_command) const;
    // The menu of that design name (MainWindowMenus).
    QMenu* Menu(const std::string& in_name) const;

    // The controls, named as in the window's design.
    QLabel* imgLogo;
    TClickLabel* lbLinkHomepage;
    QLabel* lbSupportedType;
    QFrame* panelSettings;
    TRadioGroup* rgInputMode;
    TCheckBox* cbLVDT;
    QLabel *lbIMax, *lbOffset, *lbGain, *lbDitherAmp, *lbDitherFreq, *lbLVDTOffset, *lbP, *lbI, *lbD;
    TSpinEdit *seIMax, *seOffset, *seGain, *seDitherAmp, *seDitherFreq, *seLVDTOffset, *seP, *seI, *seD;
    TLabel *lbIMax_MinMax, *lbOffset_MinMax, *lbGain_MinMax, *lbDitherAmp_MinMax, *lbDitherFreq_MinMax,
        *lbLVDTOffset_MinMax, *lbP_MinMax, *lbI_MinMax, *lbD_MinMax;
    TValueListEditor* ValueListEditor;
    TStatusBar* sbStatusBar;

private:
    void CreateControls();
    void CreateCommandControls(QWidget* in_client);
    void CreatePanelControls();
    void CreateMenu();
    // Names in_menu as in_design and puts the design's items and submenus into it.
    void FillMenu(QMenu* in_menu, const TMenuDesign& in_design);
    void SetTabOrder();
    void ApplyFonts();
    void PlaceValueListEditor();
    bool eventFilter(QObject* in_watched, QEvent* in_event) override;
    // The layer may keep the window open (words not yet written).
    void closeEvent(QCloseEvent* in_event) override;
    int Scaled(int in_pixels) const;
    // Puts the control where the design places the control of its name.
    void Place(QWidget* in_control) const;

    // TMainView
    void ShowCaption(const std::string& in_caption) override;
    void ShowControlText(const std::string& in_control, int in_item, const std::string& in_text) override;
    void ShowAccessibleName(const std::string& in_control, int in_item, const std::string& in_name,
                            const std::string& in_describedBy) override;
    void ShowChecked(const std::string& in_control, bool in_checked) override;
    void ShowEnabled(const std::string& in_control, bool in_enabled) override;
    void ShowVisible(const std::string& in_control, bool in_visible) override;
    void ShowChanged(const std::string& in_control, bool in_changed) override;
    void ShowBusy(bool in_busy) override;
    // Sheets are PDF files that Qt writes.
    bool PrintsSheets() const override { return false; }
    void SaveSheet(const std::string& in_fileName, const TSheetContent& in_content) override;
    TSheetPrinting PrintSheet(const TSheetContent& in_content) override;

    std::unique_ptr<TDialogs> m_ownDialogs;
    TDialogs& m_dialogs;
    // Where the commands' exchanges with the device run (a worker thread; the window paints).
    std::unique_ptr<TQtExchangeRunner> m_exchangeRunner;
    std::unique_ptr<TfrmMain> m_frmMain;
    double m_scale = 1.0;
    QWidget* m_client = nullptr;
    std::map<TCommand, QPushButton*> m_buttons;
    std::map<TCommand, QAction*> m_actions;
    std::map<std::string, QMenu*> m_menus;
    QPointer<QWidget> m_focusWhileDisabled; // a control disabled while it had the focus
};
