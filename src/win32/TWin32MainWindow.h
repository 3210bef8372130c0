#pragma once
// The main window as native Win32 controls: every control of the window's design at its
// scaled rectangle, created in the design's Tab order (Win32's Tab order is the creation
// order), and the menus. A view: the fields show their models and report to them, the rest
// shows what the layer sends (TMainView); the buttons, the link and the menu commands run
// what is assigned.

#include "Win32.h"
#include "controls/TWin32Button.h"
#include "controls/TWin32CheckBox.h"
#include "controls/TWin32Label.h"
#include "controls/TWin32LinkLabel.h"
#include "controls/TWin32Panel.h"
#include "controls/TWin32Picture.h"
#include "controls/TWin32RadioGroup.h"
#include "controls/TWin32SpinEdit.h"
#include "controls/TWin32StatusBar.h"
#include "controls/TWin32ValueList.h"

#include "presenter/Commands.h"
#include "presenter/MainWindowModels.h"
#include "presenter/MainView.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TWin32MainWindow : public TMainView {
public:
    // Creates the window, not yet shown, with every control showing ref_models' field model of
    // its name (TfrmMain's, or models of their own).
    explicit TWin32MainWindow(TMainWindowModels& ref_models)
        : rgInputMode(ref_models.rgInputMode),
          cbLVDT(ref_models.cbLVDT),
          seIMax(ref_models.seIMax),
          seOffset(ref_models.seOffset),
          seGain(ref_models.seGain),
          seDitherAmp(ref_models.seDitherAmp),
          seDitherFreq(ref_models.seDitherFreq),
          seLVDTOffset(ref_models.seLVDTOffset),
          seP(ref_models.seP),
          seI(ref_models.seI),
          seD(ref_models.seD),
          lbIMax_MinMax(ref_models.lbIMax_MinMax),
          lbOffset_MinMax(ref_models.lbOffset_MinMax),
          lbGain_MinMax(ref_models.lbGain_MinMax),
          lbDitherAmp_MinMax(ref_models.lbDitherAmp_MinMax),
          lbDitherFreq_MinMax(ref_models.lbDitherFreq_MinMax),
          lbLVDTOffset_MinMax(ref_models.lbLVDTOffset_MinMax),
          lbP_MinMax(ref_models.lbP_MinMax),
          lbI_MinMax(ref_models.lbI_MinMax),
          lbD_MinMax(ref_models.lbD_MinMax),
          ValueListEditor(ref_models.ValueListEditor),
          sbStatusBar(ref_models.sbStatusBar)
    {
        Create();
    }
    ~TWin32MainWindow() override;
    TWin32MainWindow(const TWin32MainWindow&) = delete;
    TWin32MainWindow& operator=(const TWin32MainWindow&) = delete;

    HWND Handle() const { return m_window; }
    // Asked when the user closes the window; false keeps it open.
    std::function<bool()> OnCloseQuery;

    void ShowCaption(const std::string& in_caption) override;
    void ShowControlText(const std::string& in_control, int in_item, const std::string& in_text) override;
    void ShowAccessibleName(const std::string& in_control, int in_item, const std::string& in_name,
                            const std::string& in_describedBy) override;
    void ShowChecked(const std::string& in_control, bool in_checked) override;
    void ShowEnabled(const std::string& in_control, bool in_enabled) override;
    void ShowVisible(const std::string& in_control, bool in_visible) override;
    void ShowChanged(const std::string& in_control, bool in_changed) override;
    void ShowBusy(bool in_busy) override;
    // Sheets go to the system's printing ("Microsoft Print to PDF" makes the PDF file).
    bool PrintsSheets() const override { return true; }
    TSheetPrinting PrintSheet(const TSheetContent& in_content) override;
    void SaveSheet(const std::string& in_fileName, const TSheetContent& in_content) override;
    // The factor from design pixels to this window's screen.
    double Scale() const { return m_scale; }
    // For the message loop: the window's keyboard handling (Tab, Enter, access keys).
    bool IsDialogMessage(MSG& ref_message) const;
    // Sees every message of the window first (the exchange runner's wait); true when it
    // handled the message, its result in out_result.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT& out_result)> MessageFilter;
    // Runs when the window has been destroyed (the program ends its message loop there).
    std::function<void()> OnDestroyed;
    // The user clicked the button, the link or the menu item of that command; the handler
    // guards itself (the layer's Click).
    std::function<void(TCommand in_command)> OnClick;

    // The button of that command (MainWindowCommands).
    TWin32Button& Button(TCommand in_command) { return m_buttons.at(in_command); }
    // The other controls, named as in the window's design.
    TWin32Picture imgLogo;
    TWin32LinkLabel lbLinkHomepage;
    TWin32Label lbSupportedType;
    TWin32Panel panelSettings;
    TWin32RadioGroup rgInputMode;
    TWin32CheckBox cbLVDT;
    TWin32Label lbIMax, lbOffset, lbGain, lbDitherAmp, lbDitherFreq, lbLVDTOffset, lbP, lbI, lbD;
    TWin32SpinEdit seIMax, seOffset, seGain, seDitherAmp, seDitherFreq, seLVDTOffset, seP, seI, seD;
    TWin32Label lbIMax_MinMax, lbOffset_MinMax, lbGain_MinMax, lbDitherAmp_MinMax, lbDitherFreq_MinMax,
        lbLVDTOffset_MinMax, lbP_MinMax, lbI_MinMax, lbD_MinMax;
    TWin32ValueList ValueListEditor;
    TWin32StatusBar sbStatusBar;
    HMENU menuMain = nullptr;

    // The control of that design name; nullptr for a name the window does not have.
    TWin32Control* ControlNamed(const std::string& in_name);

private:
    struct TPlacedControl {
        const char* name;
        TWin32Control* control;
        std::function<void(HWND in_parent)> create;
    };

    void Create();
    void Clicked(TCommand in_command);
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Message(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l);
    std::vector<TPlacedControl> PlacedControls();
    void CreateControls();
    void CreateMenus();
    // The items and submenus of the menu in_name (MainWindowMenus), into in_menu.
    void FillMenu(HMENU in_menu, const std::string& in_name);
    void MakeFonts();
    void ApplyFonts();
    // The menu or menu item of that design name: its identifier in menuMain; 0 for another name.
    static UINT MenuItemId(const std::string& in_name);
    // Places the status bar and the controls for the client area's size.
    void Layout();
    // Places the controls for an area of in_width x in_height above the status bar; nothing
    // when they stand for it already (created there; Win32 reports a size again on showing
    // the window).
    void PlaceControls(int in_width, int in_height);
    // The window's client size for the design at the current scale.
    SIZE DesignClientSize() const;

    HWND m_window = nullptr;
    double m_scale = 1.0;
    SIZE m_placedFor = {-1, -1};
    double m_placedForScale = 0.0;
    int m_dotsPerInch = 96;
    std::vector<TPlacedControl> m_placed;
    std::map<TCommand, TWin32Button> m_buttons;
    HFONT m_font = nullptr, m_largeFont = nullptr, m_largeBoldFont = nullptr, m_linkFont = nullptr;
    std::set<std::string> m_changed; // the controls whose word differs from the change reference: bold
    // The control that gets the focus when the window becomes active: at first the design's
    // start focus, then the one that had it when the window was deactivated.
    HWND m_lastFocus = nullptr;
    bool m_busy = false;
    std::array<std::string, 2> m_columnTitles;
};
