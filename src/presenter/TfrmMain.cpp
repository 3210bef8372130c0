// The main window's set-up and end, the wiring of its handlers, the limits, the view of the
// header and its edits.

#include "TfrmMain.h"

#include "ErrorBox.h"
#include "FileAccess.h"
#include "HandlerGuard.h"
#include "HeaderWordTexts.h"
#include "LanguageSetting.h"
#include "SettingsFields.h"
#include "Texts.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

// ---------------------------------------------------------------------------------------
// TfrmMain: construction

TfrmMain::TfrmMain(TSettingsHeader& ref_header, TDialogs& ref_dialogs,
                   const TConfigPlaces& in_configPlaces, std::string in_applicationTitle)
    : m_header(ref_header),
      m_dialogs(ref_dialogs),
      m_guard(m_texts, [this](const std::string& in_message) {
          m_dialogs.ShowErrorBox(m_applicationTitle, ErrorBoxText(in_message));
      }),
      m_configPlaces(in_configPlaces),
      m_applicationTitle(std::move(in_applicationTitle)),
      m_status(sbStatusBar, m_texts),
      m_device(m_dialogs, m_status, m_texts, m_configPlaces)
{
    SetGuard(&m_guard);
    m_dialogs.UseTexts(m_texts);

    // German unless the user chose English before; a file that cannot be read is reported.
    m_guard.Run([this] { m_texts.SetLanguage(LoadLanguage(m_configPlaces)); });
    // The range labels' text before the limits are known, in the window's language.
    for (TTextModel* range : {&lbIMax_MinMax, &lbOffset_MinMax, &lbGain_MinMax, &lbDitherAmp_MinMax,
                              &lbDitherFreq_MinMax, &lbLVDTOffset_MinMax, &lbP_MinMax, &lbI_MinMax, &lbD_MinMax})
        range->SetText(m_texts.Text(TText::RangeUnset));
    BindHandlers();
}

TfrmMain::~TfrmMain()
{
    m_guard.Run([this] { FormDestroy(this); });
}

void TfrmMain::Start(TMainView& ref_view)
{
    m_view = &ref_view;
    m_device.ShowBusy = [this](bool in_busy) {
        ShowCommandsEnabled(*m_view, TCommandState{in_busy});
        m_view->ShowBusy(in_busy);
    };
    m_device.BoxTitle = m_applicationTitle;
    ApplyTexts();
    ShowCommandsEnabled(*m_view, TCommandState{});
    m_guard.Run([this] { FormCreate(this); });
    m_kept = m_header; // what the start left: nothing to write yet
}

bool TfrmMain::HasUnwrittenEdits() const { return m_header.ToBytes() != m_kept.ToBytes(); }

bool TfrmMain::CloseQuery()
{
    if (m_device.Abandoned() || !HasUnwrittenEdits()) return true;
    bool close = false;
    m_guard.Run([&] {
        const TQuestion question{m_texts.Text(TText::CloseUnwritten),
                                 {m_texts.Text(TText::CloseWrite), m_texts.Text(TText::CloseDiscard), m_texts.Text(TText::CloseCancel)},
                                 0,
                                 2};
        switch (m_dialogs.AskQuestion(m_applicationTitle, question)) {
        case 0:
            btnWriteHeaderClick(this);
            close = !HasUnwrittenEdits();
            break;
        case 1: close = true; break;
        default: break;
        }
    });
    ShowTitle();
    // A close during the write cancelled it: the window goes.
    return close || m_device.Abandoned();
}

void TfrmMain::BindHandlers()
{
    seIMax.OnChange = [this](TObject* Sender) { setIMaxChange(Sender); };
    seOffset.OnChange = [this](TObject* Sender) { setOffsetChange(Sender); };
    seGain.OnChange = [this](TObject* Sender) { setGainChange(Sender); };
    seDitherAmp.OnChange = [this](TObject* Sender) { setDitherAmpChange(Sender); };
    seDitherFreq.OnChange = [this](TObject* Sender) { setDitherFreqChange(Sender); };
    seLVDTOffset.OnChange = [this](TObject* Sender) { seLVDTOffsetChange(Sender); };
    seP.OnChange = [this](TObject* Sender) { sePChange(Sender); };
    seI.OnChange = [this](TObject* Sender) { seIChange(Sender); };
    seD.OnChange = [this](TObject* Sender) { seDChange(Sender); };
    rgInputMode.OnClick = [this](TObject* Sender) { rgInputModeClick(Sender); };
    cbLVDT.OnClick = [this](TObject* Sender) { cbLVDTClick(Sender); };
}

void TfrmMain::Click(TCommand in_command)
{
    // Each command of the table has its handler here; the compiler names one that has none.
    using THandler = void (TfrmMain::*)(TObject*);
    THandler handler = nullptr;
    switch (in_command) {
    case TCommand::ComPortSettings: handler = &TfrmMain::btnComPortSettingsClick; break;
    case TCommand::ScanComPorts: handler = &TfrmMain::btnScanComPortsClick; break;
    case TCommand::ReadHeader: handler = &TfrmMain::btnReadHeaderClick; break;
    case TCommand::WriteHeader: handler = &TfrmMain::btnWriteHeaderClick; break;
    case TCommand::WriteToEEPROM: handler = &TfrmMain::btnWriteToEEPROMClick; break;
    case TCommand::LinkHomepage: handler = &TfrmMain::lbLinkHomepageClick; break;
    case TCommand::Load: handler = &TfrmMain::menuLoadClick; break;
    case TCommand::SaveAs: handler = &TfrmMain::menuSaveAsClick; break;
    case TCommand::CompareDevice: handler = &TfrmMain::menuCompareDeviceClick; break;
    case TCommand::CompareFile: handler = &TfrmMain::menuCompareFileClick; break;
    case TCommand::EarlierStates: handler = &TfrmMain::menuEarlierStatesClick; break;
    case TCommand::Station: handler = &TfrmMain::menuStationClick; break;
    case TCommand::SheetPdf: handler = &TfrmMain::menuSheetPdfClick; break;
    case TCommand::LanguageGerman:
    case TCommand::LanguageEnglish:
        m_guard.Run([&] { menuLanguageClick(*CommandDesign(in_command).CheckedInLanguage); });
        ShowTitle();
        return;
    }
    if (!handler) throw std::logic_error("no handler for command " + std::to_string(static_cast<int>(in_command)));
    m_guard.Run([this, handler] { (this->*handler)(this); });
    // A command may have changed the port or where the words came from, also when it failed.
    ShowTitle();
}

// ---------------------------------------------------------------------------------------
// TfrmMain: set-up and end

std::string TfrmMain::Caption() const { return m_texts.FormatText(TText::WindowCaption, {SETTINGSTOOL_VERSION}); }

std::string TfrmMain::WindowTitle() const
{
    const std::string& port = m_device.Port().Port();
    const std::string title =
        m_texts.FormatText(TText::TitlePort, {Caption(), port.empty() ? m_texts.Text(TText::TitleNoPort) : port});
    const std::optional<TValuesOrigin> origin = m_reference.Origin();
    if (!origin) return title;
    switch (origin->Kind) {
    case TValuesOrigin::TKind::Read: return m_texts.FormatText(TText::TitleRead, {title, origin->Place});
    case TValuesOrigin::TKind::Written: return m_texts.FormatText(TText::TitleWritten, {title, origin->Place});
    case TValuesOrigin::TKind::Loaded:
    case TValuesOrigin::TKind::Saved: break;
    }
    // The file's name; its folder is in the status line and on the sheet.
    const std::string::size_type slash = origin->Place.find_last_of("/\\");
    return m_texts.FormatText(TText::TitleFile,
                              {title, slash == std::string::npos ? origin->Place : origin->Place.substr(slash + 1)});
}

void TfrmMain::ShowTitle()
{
    if (!m_view) return;
    const std::string title = WindowTitle();
    if (title == m_shownTitle) return;
    m_shownTitle = title;
    m_view->ShowCaption(title);
}

void TfrmMain::FormCreate(TObject* /*Sender*/)
{
    ShowTitle();
    m_status.Show(TText::StatusLoadingSettings);
    const std::filesystem::path portSettingsFile = PortSettingsFile(m_configPlaces);
    try {
        m_device.LoadPortSettings();
    } catch (const EComPort& error) {
        // The port's short text names neither the file nor why it could not be read: the
        // box says that below it. The set-up ends here, as it does for any other error.
        if (!error.Cause()) throw;
        m_dialogs.ShowErrorBox(m_applicationTitle, ErrorBoxText(error.what()),
                               AbsolutePathText(portSettingsFile) + ": " + SystemErrorText(error.Cause()));
        return;
    }
    ShowTitle(); // the port ComPort.ini named
    LoadLimits();
    m_status.Show(TText::StatusSettingLimits);

    // Each Update may clamp its field, which writes the header and rebuilds the view; the
    // field is stored before its Update so the window holds it even if the cascade fails.
    auto attach = [this](std::unique_ptr<TValueEditControl>& out_control, TSpinEditModel& ref_seValue,
                     TTextModel& ref_lbMinMax, const TValueLimits& in_limits) {
        out_control = std::make_unique<TValueEditControl>(ref_seValue, ref_lbMinMax, m_texts);
        out_control->SetMinValue(in_limits.min);
        out_control->SetMaxValue(in_limits.max);
        out_control->SetIncrement(in_limits.inc);
        out_control->Update();
    };
    attach(m_vcIMax, seIMax, lbIMax_MinMax, m_limits.IMax);
    attach(m_vcOffset, seOffset, lbOffset_MinMax, m_limits.Offset);
    attach(m_vcGain, seGain, lbGain_MinMax, m_limits.Gain);
    attach(m_vcDitherAmp, seDitherAmp, lbDitherAmp_MinMax, m_limits.DitherAmp);
    attach(m_vcDitherFreq, seDitherFreq, lbDitherFreq_MinMax, m_limits.DitherFreq);
    m_view->ShowEnabled("cbLVDT", m_limits.EnableLVDT);
    attach(m_vcLVDT_Off, seLVDTOffset, lbLVDTOffset_MinMax, m_limits.LVDTOffset);
    attach(m_vcPID_P, seP, lbP_MinMax, m_limits.P);
    attach(m_vcPID_I, seI, lbI_MinMax, m_limits.I);
    attach(m_vcPID_D, seD, lbD_MinMax, m_limits.D);
    m_view->ShowVisible("ValueListEditor", m_limits.ShowTable);
    m_status.Show(TText::StatusReady);
}

void TfrmMain::FormDestroy(TObject* /*Sender*/) { m_device.Disconnect(); }

void TfrmMain::SetStatusMessage(const std::string& msg) { m_status.ShowAsIs(msg); }

void TfrmMain::ChooseStartPort()
{
    m_device.ChooseStartPort();
    ShowTitle();
}

void TfrmMain::ApplyTexts()
{
    ShowMainWindowTexts(*m_view, m_texts.Language());
    m_status.Retranslate();
    ShowTitle();
}

// ---------------------------------------------------------------------------------------
// TfrmMain: limits file

void TfrmMain::LoadLimits()
{
    // Every entry not reached (the file stops at a bad value) stays 0 or off.
    m_limits = TLimits{};
    ReadLimitsFile(PathToUtf8(LimitsFile(m_configPlaces)), m_limits);
}

// ---------------------------------------------------------------------------------------
// TfrmMain: the view and its edits

void TfrmMain::RefreshView()
{
    ValueListEditor.Clear();
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index) {
        const uint16_t word = m_header.getHeaderWordAsSettingsValue(index).Value();
        ValueListEditor.AppendRow(HeaderWordKey(index, m_texts.Language()), HeaderWordText(word));
    }
    ShowChangeMarks();

    // Each control reads its word when it is set: a handler that fires in between may have
    // changed the header, and the rest of this rebuild goes on from there.
    switch (m_header.getHeaderWord(1)) {
    case 1: rgInputMode.SetItemIndex(0); break;
    case 2: rgInputMode.SetItemIndex(1); break;
    case 3: rgInputMode.SetItemIndex(2); break;
    // No item for the word: none is shown, not the one before, which the word no longer holds.
    default: rgInputMode.SetItemIndex(-1); break;
    }
    seIMax.SetValue(m_header.getHeaderWord(2));
    seOffset.SetValue(m_header.getHeaderWord(3));
    seGain.SetValue(m_header.getHeaderWord(4));
    seDitherAmp.SetValue(m_header.getHeaderWord(5));
    seDitherFreq.SetValue(m_header.getDitherFreq());
    seLVDTOffset.SetValue(m_header.getHeaderWord(8));
    seP.SetValue(m_header.getHeaderWord(9));
    seI.SetValue(m_header.getHeaderWord(10));
    seD.SetValue(m_header.getHeaderWord(11));
    cbLVDT.SetChecked(m_header.getHeaderWord(7) != 0);
    ShowRangesOutside();
}

namespace {

// "IMax [mA] 25971 mA (0 .. 3000), Eingang 7 (1 .. 3)" in in_language.
std::string FieldsOutsideText(const TSettingsHeader& in_header, const TLimits& in_limits, TLanguage in_language)
{
    std::string text;
    for (const TSettingsField* field : FieldsOutsideRange(in_header, in_limits)) {
        const TFieldRange range = FieldRange(*field, in_limits);
        text += (text.empty() ? "" : ", ") + HeaderWordFieldLabel(field->WordNumber, in_language) + " " +
                FieldValueText(*field, in_header) +
                " (" + std::to_string(range.Min) + " .. " + std::to_string(range.Max) + ")";
    }
    return text;
}

} // namespace

void TfrmMain::ShowRangesOutside()
{
    const std::vector<const TSettingsField*> outside = FieldsOutsideRange(m_header, m_limits);
    const std::pair<int32_t, TValueEditControl*> ranges[] = {
        {2, m_vcIMax.get()}, {3, m_vcOffset.get()},     {4, m_vcGain.get()}, {5, m_vcDitherAmp.get()}, {6, m_vcDitherFreq.get()},
        {8, m_vcLVDT_Off.get()}, {9, m_vcPID_P.get()}, {10, m_vcPID_I.get()}, {11, m_vcPID_D.get()}};
    for (const auto& [word, range] : ranges) {
        if (!range) continue; // before the limits are set
        range->ShowRange(std::any_of(outside.begin(), outside.end(),
                                     [word = word](const TSettingsField* in_field) { return in_field->WordNumber == word; }));
    }
}

void TfrmMain::SayFieldsOutsideLimits(bool in_afterOutcome)
{
    if (FieldsOutsideRange(m_header, m_limits).empty()) return;
    // The words as they came, in whatever language the window speaks later.
    auto text = [this, header = m_header, limits = m_limits] {
        return m_texts.FormatText(TText::FieldsOutsideLimits, {FieldsOutsideText(header, limits, m_texts.Language())});
    };
    if (in_afterOutcome)
        m_status.Append(text);
    else
        m_status.Show(text);
}

TSettingsHeader TfrmMain::LoadHeaderFile(const std::string& in_fileName) const
{
    TSettingsHeader header;
    try {
        header.LoadFromFile(in_fileName);
    } catch (const EHeaderFileSize& error) {
        const std::string size = error.Size() ? std::to_string(*error.Size()) : m_texts.Text(TText::FileSizeMoreThan32);
        throw std::runtime_error(m_texts.FormatText(TText::FileNotHeader, {error.FileName(), size}));
    }
    return header;
}

void TfrmMain::ApplyInputMode(uint8_t in_mode) { m_header.setInputMode(in_mode); }

namespace {
uint16_t SenderValue(TObject* Sender) { return static_cast<uint16_t>(static_cast<TSpinEditModel*>(Sender)->Value()); }
} // namespace

void TfrmMain::setIMaxChange(TObject* Sender)
{
    m_header.setIMax(SenderValue(Sender));
    RefreshView();
}

void TfrmMain::setOffsetChange(TObject* Sender)
{
    m_header.setOffset(SenderValue(Sender));
    RefreshView();
}

void TfrmMain::setGainChange(TObject* Sender)
{
    m_header.setGain(SenderValue(Sender));
    RefreshView();
}

void TfrmMain::setDitherAmpChange(TObject* Sender)
{
    m_header.setDitherAmp(SenderValue(Sender));
    RefreshView();
}

void TfrmMain::setDitherFreqChange(TObject* Sender)
{
    const int32_t value = static_cast<TSpinEditModel*>(Sender)->Value();
    m_header.setDitherFreq(static_cast<uint16_t>(value));
    // While a frequency is typed digit by digit, small intermediate values must not rewrite
    // the field's text.
    if (value > static_cast<int32_t>(m_limits.DitherFreq.min)) RefreshView();
}

void TfrmMain::seLVDTOffsetChange(TObject* Sender)
{
    m_header.setLVDTOffset(SenderValue(Sender));
    RefreshView();
}

void TfrmMain::sePChange(TObject* Sender)
{
    m_header.setP(SenderValue(Sender));
    RefreshView();
}

void TfrmMain::seIChange(TObject* Sender)
{
    m_header.setI(SenderValue(Sender));
    RefreshView();
}

void TfrmMain::seDChange(TObject* Sender)
{
    m_header.setD(SenderValue(Sender));
    RefreshView();
}

void TfrmMain::rgInputModeClick(TObject* /*Sender*/)
{
    switch (rgInputMode.ItemIndex()) {
    case 0: ApplyInputMode(1); break;
    case 1: ApplyInputMode(2); break;
    case 2: ApplyInputMode(3); break;
    default: break;
    }
    RefreshView();
}

void TfrmMain::cbLVDTClick(TObject* /*Sender*/)
{
    m_header.setLVDT(cbLVDT.Checked());
    RefreshView();
}
