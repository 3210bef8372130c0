#pragma once
// The main window: its controls, their value edit controls and the view of the settings
// header with its edit cascade.

#include "ConfigFiles.h"
#include "QtDialogs.h"
#include "LimitsFile.h"
#include "TComPort.h"
#include "uDisplayComPort.h"
#include "uSettingsHeader.h"
#include "extras/CommissioningSheet.h"
#include "presenter/MainView.h"

#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;
class QFrame;
class TCheckBox;
class TClickLabel;
class TLabel;
class TDialogs;
struct TDeviceCommandTexts;
class TExchangeRunner;
class TRadioGroup;
class TSpinEdit;
class TStatusBar;
class TValueEditControl;
class TValueListEditor;

// The program's one settings header, created by the program entry before anything else and
// never released.
extern TSettingsHeader* theSettingsHeader;

extern TLimits theLimits;

class TfrmMain : public QMainWindow, private TMainView {
    Q_OBJECT
public:
    // in_dialogs: where boxes, prompts and the setup dialog go (nullptr: the real ones);
    // in_programFolder: the program's folder, where settings.ini and ComPort.ini are looked
    // for first (empty: the program file's folder). Runs FormCreate.
    explicit TfrmMain(TDialogs* in_dialogs = nullptr, const QString& in_programFolder = QString(),
                      QWidget* in_parent = nullptr);
    // The same with every place where the two files are looked for given.
    TfrmMain(TDialogs* in_dialogs, const TConfigPlaces& in_configPlaces, QWidget* in_parent = nullptr);
    ~TfrmMain() override;

    void SetStatusMessage(const QString& msg);

    // For the program entry, after set-up: without a ComPort.ini, a system other than Windows
    // starts on a port it has, the first one the port list finds, else /dev/ttyUSB0 (the
    // design's COM10 exists only on Windows, which keeps it).
    void ChooseStartPort();

    // The controls, named as in the window's design.
    QPushButton* btnComPortSettings;
    QPushButton* btnScanComPorts;
    QPushButton* btnReadHeader;
    QPushButton* btnWriteHeader;
    QPushButton* btnWriteToEEPROM;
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
    QMenu* menuHeader;
    QAction* menuLoad;
    QAction* menuSaveAs;
    QMenu* menuExtras;
    QAction* menuCompareDevice;
    QAction* menuCompareFile;
    QAction* menuSheetPdf;
    QMenu* menuLanguage;
    QAction* menuLanguageGerman;
    QAction* menuLanguageEnglish;
    TComPort theComPort;

    // Handlers.
    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void setIMaxChange(QObject* Sender);
    void setOffsetChange(QObject* Sender);
    void setGainChange(QObject* Sender);
    void setDitherAmpChange(QObject* Sender);
    void setDitherFreqChange(QObject* Sender);
    void seLVDTOffsetChange(QObject* Sender);
    void sePChange(QObject* Sender);
    void seIChange(QObject* Sender);
    void seDChange(QObject* Sender);
    void rgInputModeClick(QObject* Sender);
    void cbLVDTClick(QObject* Sender);
    void btnReadHeaderClick(QObject* Sender);
    void btnWriteHeaderClick(QObject* Sender);
    void btnWriteToEEPROMClick(QObject* Sender);
    void btnScanComPortsClick(QObject* Sender);
    void btnComPortSettingsClick(QObject* Sender);
    void menuLoadClick(QObject* Sender);
    void menuSaveAsClick(QObject* Sender);
    void lbLinkHomepageClick(QObject* Sender);
    void menuCompareDeviceClick(QObject* Sender);
    void menuCompareFileClick(QObject* Sender);
    void menuSheetPdfClick(QObject* Sender);
    void menuLanguageClick(QObject* Sender);

    // Runs after the language changed (the program entry lets Qt's own dialogs follow).
    std::function<void()> OnLanguageChanged;

private:
    friend struct TfrmMainProbe; // lets the widget tests drive the private view methods

    void CreateControls();
    void CreateCommandControls(QWidget* in_client);
    void CreatePanelControls();
    void CreateMenu();
    void BindHandlers();
    void SetTabOrder();
    void PlaceValueListEditor();
    bool eventFilter(QObject* in_watched, QEvent* in_event) override;
    int Scaled(int in_pixels) const;
    // Puts the control where the design places the control of its name.
    void Place(QWidget* in_control) const;

    void RefreshView();
    void ApplyInputMode(uint8_t in_mode);
    void LoadLimits();

    // Shows a command's busy text at once: the command blocks the window until it ends.
    void ShowBusyStatus(const QString& in_text);
    // The file prompt for header files (*.hdr); nothing when the user cancelled.
    std::optional<std::string> PromptHeaderFileName(TFilePromptKind in_kind, const std::string& in_title);
    // Read, write and store: busy text, connect, the operation (0: success), outcome text,
    // disconnect; any error shows the connection box, then the failure text. Connect and the
    // operation run through m_exchangeRunner, so the operation touches no control;
    // in_succeeded runs on the window's thread after an operation that gave 0.
    void RunDeviceCommand(const TDeviceCommandTexts& in_texts, const std::function<int32_t()>& in_operation,
                          bool in_refreshView, const std::function<void()>& in_succeeded = {});

    // The menu "E&xtras" after "&Daten", and its handlers bound behind the guard.
    void CreateExtrasMenu();
    // Every text of the window's controls and menus from the texts table, in the language
    // chosen; the status line keeps the last text set.
    void ApplyTexts();
    void BindExtrasHandlers();
    // The window's header becomes the reference of the word table's change marks (after a
    // read, write, load or save), and the marks follow; in_origin says where it came from.
    void SetReference(const TValuesOrigin& in_origin);
    // in_kind's origin on the window's port, now (a read or write).
    TValuesOrigin DeviceOrigin(TValuesOrigin::TKind in_kind) const;
    // in_kind's origin in the file in_fileName (a load or save).
    static TValuesOrigin FileOrigin(TValuesOrigin::TKind in_kind, const QString& in_fileName);
    // Where the values in the window come from, for the commissioning sheet.
    QString ValuesOrigin() const;
    // Marks each row of the word table whose word differs from the reference.
    void MarkChangedWords();
    // Takes in_other into the window's header as loading a file does, then rebuilds the view.
    void TakeHeader(const TSettingsHeader& in_other, const TValuesOrigin& in_origin);
    // Shows the comparison; taking the other side makes in_otherOrigin the values' origin.
    void ShowComparison(const std::string& in_title, const std::string& in_otherName, const TSettingsHeader& in_other,
                        const TValuesOrigin& in_otherOrigin, const std::string& in_otherSource = {});

    // The view of the layer.
    void ShowCaption(const std::string& in_caption) override;
    void ShowControlText(const std::string& in_control, int in_item, const std::string& in_text) override;
    void ShowChecked(const std::string& in_control, bool in_checked) override;
    void ShowEnabled(const std::string& in_control, bool in_enabled) override;
    void ShowVisible(const std::string& in_control, bool in_visible) override;
    void ShowBusy(bool in_busy) override;

    std::unique_ptr<TDialogs> m_ownDialogs;
    TDialogs& m_dialogs;
    TConfigPlaces m_configPlaces;
    double m_scale = 1.0;
    QWidget* m_client = nullptr;
    std::unique_ptr<TDisplayComPort> m_theDisplayComPort;
    // Where the commands' exchanges with the device run (a worker thread; the window paints).
    std::unique_ptr<TExchangeRunner> m_exchangeRunner;
    std::optional<TSettingsHeader> m_reference; // none before the first read, write, load or save
    TValuesOrigin m_referenceOrigin;            // where m_reference came from
    TSheetNotes m_sheetNotes;                   // the free text of the last sheet
    std::unique_ptr<TValueEditControl> m_vcIMax, m_vcOffset, m_vcGain, m_vcDitherAmp, m_vcDitherFreq, m_vcLVDT_Off,
        m_vcPID_P, m_vcPID_I, m_vcPID_D;
};
