#include "CtlCommands.h"

#include "Console.h"
#include "CtlFailure.h"
#include "CtlFiles.h"
#include "FieldChanges.h"
#include "FileAccess.h"
#include "FindDevice.h"
#include "SettingsFields.h"
#include "SettingsReport.h"

#include "TComPort.h"
#include "uSettingsHeader.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>


namespace {

// A read that only shows what the device holds. An answer with fields outside the limits is
// shown with a warning and kept out of the history, where "@N" could restore it.
TSettingsHeader ReadShown(TDeviceLink& ref_link, TCtlHistory& ref_history, const TLimitsSource& in_limits)
{
    const TSettingsHeader header = ref_link.ReadHeader();
    ref_link.Close();
    const std::string outside = OutsideLimitsText(header, in_limits);
    if (outside.empty()) {
        ref_history.Add(THistoryKind::Read, ref_link.PortName(), header);
    } else {
        std::cerr << "settingsctl: warning: port " << ref_link.PortName() << " answered with " << outside
                  << "; unless the device holds these, the answer is the late answer to an earlier request: read "
                     "again. It is not kept in the device history\n";
    }
    return header;
}

// A value the device cannot hold exactly (a dither frequency becomes a divisor) is said, not
// silently changed.
void SayConvertedValues(const std::vector<TFieldChange>& in_changes, const TSettingsHeader& in_header)
{
    for (const TFieldChange& change : in_changes)
        if (GetFieldValue(*change.Field, in_header) != change.Value)
            std::cerr << "settingsctl: " << change.Field->Key << "=" << change.Value << ": the device will hold "
                      << FieldValueText(*change.Field, in_header) << " (word " << change.Field->WordNumber << " = "
                      << in_header.getHeaderWord(change.Field->WordNumber) << ")\n";
}

// What the device holds before a write, kept in the history before anything is sent:
// without it the write does not happen. A device that does not answer, an answer with fields
// outside the limits (unless in_force) and a history that cannot be written each refuse it.
// Returns what the device holds; without a history it is read only when in_needHeld.
TSettingsHeader KeepHeldBeforeWrite(TDeviceLink& ref_link, TCtlHistory& ref_history, const TLimitsSource& in_limits,
                                    bool in_force, bool in_needHeld)
{
    if (!ref_history.Enabled() && !in_needHeld) return {};
    const char* const unlessNoHistory = "; nothing was sent (--no-history writes without keeping what the device holds)";
    TSettingsHeader held;
    try {
        held = ref_link.ReadAgreedHeader();
    } catch (const ECtlFailure& failure) {
        throw ECtlFailure(failure.Code(), std::string(failure.what()) + unlessNoHistory);
    }
    const std::string outside = in_force ? std::string() : OutsideLimitsText(held, in_limits);
    if (!outside.empty())
        throw ECtlFailure(ExitPortOrDevice, "port " + ref_link.PortName() + ": the device's answer holds " + outside +
                                                "; a late answer to an earlier request, or a unit that holds them (a "
                                                "blank one)? Nothing was sent; --force keeps the answer as it is, "
                                                "--no-history writes without keeping it");
    ref_history.KeepBeforeWrite(ref_link.PortName(), held);
    return held;
}

// One entry's words for people: each field's value, or, when an older entry of the same
// port is given, only what changed since it.
std::string HistoryChangesText(const TSettingsHeader& in_header, const TSettingsHeader* in_before)
{
    std::string text;
    auto add = [&text](const std::string& in_part) { text += (text.empty() ? "" : ", ") + in_part; };
    if (!in_before) {
        for (const TSettingsField& field : SettingsFields()) add(std::string(field.Key) + " " + FieldValueText(field, in_header));
        return text;
    }
    for (const TWordDifference& difference : CompareHeaders(*in_before, in_header)) {
        if (const TSettingsField* field = FieldOfWord(difference.WordNumber))
            add(std::string(field->Key) + " " + FieldValueText(*field, *in_before) + " -> " + FieldValueText(*field, in_header));
        else
            add("word " + std::to_string(difference.WordNumber) + " " + std::to_string(difference.A) + " -> " +
                std::to_string(difference.B));
    }
    return text.empty() ? "unchanged" : text;
}

} // namespace

std::string JoinedNames(const std::vector<std::string>& in_names)
{
    std::string text;
    for (const std::string& name : in_names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

void PrintJson(const nlohmann::ordered_json& in_document)
{
    std::cout << in_document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

std::string OutsideLimitsText(const TSettingsHeader& in_header, const TLimitsSource& in_limits)
{
    const std::vector<std::string> outside = FieldsOutsideLimits(in_header, in_limits);
    return outside.empty() ? std::string() : "fields outside the " + in_limits.Description + ": " + JoinedNames(outside);
}

int RunPorts(bool in_json)
{
    const std::vector<TComPortInfo> ports = EnumComPortInfos();
    if (in_json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const TComPortInfo& info : ports)
            list.push_back({{"port", info.Port},
                            {"description", info.Description},
                            {"driver", info.Driver},
                            {"vendor_id", info.VendorId},
                            {"product_id", info.ProductId},
                            {"manufacturer", info.Manufacturer},
                            {"product", info.Product},
                            {"serial_number", info.SerialNumber}});
        PrintJson({{"ports", list}});
        return ExitDone;
    }
    if (ports.empty()) std::cerr << "settingsctl: the system lists no serial ports\n";
    for (const TComPortInfo& info : ports) {
        std::cout << info.Port;
        if (!info.Description.empty()) std::cout << "\t" << info.Description;
        std::cout << '\n';
    }
    return ExitDone;
}

int RunRead(const TGlobalOptions& in_options, TTrace& ref_trace, TCtlHistory& ref_history, const std::string& in_outputFile,
            bool in_json)
{
    const TLimitsSource limits = LoadLimits(in_options.LimitsFile);
    TDeviceLink link(in_options.Port, ref_trace);
    const TSettingsHeader header = ReadShown(link, ref_history, limits);
    // Shown before the file is saved, so that a failed save loses nothing read.
    if (in_json) {
        nlohmann::ordered_json document = {{"port", link.PortName()}};
        document.update(ReportJson(header));
        PrintJson(document);
    } else {
        PrintReport(std::cout, header);
    }
    if (in_outputFile.empty()) return ExitDone;
    try {
        SaveHeaderFile(header, in_outputFile);
    } catch (const ECtlFailure& failure) {
        throw ECtlFailure(failure.Code(), std::string(failure.what()) + "; the words read are on standard output");
    }
    return ExitDone;
}

int RunShow(const TCtlHistory& in_history, const std::string& in_file, bool in_pad, bool in_json)
{
    const TSettingsHeader header = LoadHeaderArgument(in_history, in_file, in_pad);
    if (in_json) {
        nlohmann::ordered_json document = {{"file", in_file}};
        document.update(ReportJson(header));
        PrintJson(document);
    } else {
        PrintReport(std::cout, header);
    }
    return ExitDone;
}

int RunWrite(const TGlobalOptions& in_options, TTrace& ref_trace, TCtlHistory& ref_history, TWriteOptions in_write)
{
    // --set takes every value up to the next option, so "--set imax_mA=1500 unit.hdr" hands it
    // the file too: a value that is neither NAME=VALUE nor a field's name is the file.
    for (auto value = in_write.Assignments.begin(); value != in_write.Assignments.end();) {
        if (value->find('=') != std::string::npos || FindSettingsField(*value)) {
            ++value;
            continue;
        }
        if (!in_write.File.empty())
            throw ECtlFailure(ExitUsage, "write takes one header file, not " + in_write.File + " and " + *value);
        in_write.File = *value;
        value = in_write.Assignments.erase(value);
    }
    if (in_write.File.empty() && in_write.Assignments.empty())
        throw ECtlFailure(ExitUsage, "write needs a header file or --set NAME=VALUE");
    if ((!in_write.Keep.empty() || !in_write.Only.empty()) && in_write.File.empty())
        throw ECtlFailure(ExitUsage, "--keep and --only choose fields of a header file to write: give one");
    if (!in_write.Keep.empty() && !in_write.Only.empty())
        throw ECtlFailure(ExitUsage, "--keep and --only each say which fields come from the file: give one");
    const std::vector<const TSettingsField*> kept = NamedFields(in_write.Keep, "--keep");
    const std::vector<const TSettingsField*> only = NamedFields(in_write.Only, "--only");
    // Everything is checked before the port is opened: a refused value sends nothing.
    const bool checkFile = !in_write.File.empty() && !in_write.Force;
    TLimitsSource limits;
    if (!in_write.Assignments.empty() || checkFile) limits = LoadLimits(in_options.LimitsFile);
    std::vector<TFieldChange> changes;
    if (!in_write.Assignments.empty()) changes = ParseFieldChanges(in_write.Assignments, limits);
    TSettingsHeader header;
    std::optional<THistoryEntry> entry;
    if (!in_write.File.empty()) {
        std::string fileName;
        header = LoadHeaderArgument(ref_history, in_write.File, in_write.Pad, &fileName, &entry);
        // The file, then the changes: a field that --set replaces need not lie within the limits in the file.
        ApplyFieldChanges(changes, header);
        if (checkFile) CheckHeaderFields(header, limits, fileName);
    }

    TDeviceLink link(in_options.Port, ref_trace);
    // An entry of another port most likely holds another unit's settings.
    if (entry && entry->port != HistoryPortName(link.PortName()) && !in_write.AnyPort)
        throw ECtlFailure(ExitUsage, "history entry " + in_write.File + " was read on port " + entry->port +
                                         ", not on " + link.PortName() +
                                         ": it may hold another unit's settings; nothing was sent (--any-port writes it "
                                         "all the same)");
    if (in_write.File.empty()) {
        const TSettingsHeader held = link.ReadAgreedHeader();
        header = held;
        ApplyFieldChanges(changes, header);
        // What is sent is built on the answer: an answer shifted by the rest of an earlier one
        // would be written back.
        const std::string outside = OutsideLimitsText(header, limits);
        if (!outside.empty())
            throw ECtlFailure(ExitPortOrDevice, "port " + link.PortName() + ": the device's answer" +
                                                    (changes.empty() ? "" : " with the --set changes") + " holds " + outside +
                                                    "; a late answer to an earlier request? Nothing was sent");
        ref_history.KeepBeforeWrite(link.PortName(), held);
    } else if (!kept.empty() || !only.empty()) {
        // The fields that stay come from what the device holds: it is read even without a history.
        const TSettingsHeader held = KeepHeldBeforeWrite(link, ref_history, limits, in_write.Force, true);
        header = kept.empty() ? WithFieldsOf(held, header, only) : WithFieldsOf(header, held, kept);
        ApplyFieldChanges(changes, header);
    } else {
        KeepHeldBeforeWrite(link, ref_history, limits, in_write.Force, false);
    }
    SayConvertedValues(changes, header);
    link.WriteHeader(header);
    ref_history.Add(THistoryKind::Written, link.PortName(), header);
    nlohmann::ordered_json document = {{"port", link.PortName()}};
    document.update(ReportJson(header));
    document["verified"] = nullptr;
    document["stored"] = false;
    if (!in_write.Json && in_write.NoVerify)
        std::cout << "sent to " << link.PortName()
                  << "; nothing was checked (--no-verify): neither that a device answers nor that it took the words\n";
    else if (!in_write.Json)
        std::cout << "written to " << link.PortName() << '\n';
    if (!in_write.NoVerify) {
        const TSettingsHeader readBack = link.ReadAgreedHeader();
        const auto differences = CompareHeaders(header, readBack);
        document["verified"] = differences.empty();
        if (!differences.empty()) {
            link.Close();
            // What the device holds now is the newest state, not the words sent; an answer
            // shifted by the rest of an earlier one is not.
            if (in_write.Force || OutsideLimitsText(readBack, limits).empty())
                ref_history.Add(THistoryKind::Read, link.PortName(), readBack);
            std::cerr << "settingsctl: read-back check failed on " << link.PortName()
                      << ": these words differ (sent | read back):\n";
            PrintDifferences(std::cerr, header, readBack, differences);
            if (in_write.Json) {
                document["differences"] = DifferencesJson(header, readBack, differences)["differences"];
                PrintJson(document);
            }
            return ExitDiffers;
        }
        if (!in_write.Json) std::cout << "read-back check passed\n";
    }
    if (in_write.Store) {
        link.Store();
        ref_history.Add(THistoryKind::Stored, link.PortName(), header);
        document["stored"] = true;
        if (!in_write.Json) std::cout << "stored in the EEPROM\n";
    }
    link.Close();
    if (in_write.Json) PrintJson(document);
    return ExitDone;
}

int RunStore(const TGlobalOptions& in_options, TTrace& ref_trace, TCtlHistory& ref_history, bool in_json)
{
    const TLimitsSource limits = LoadLimits(in_options.LimitsFile);
    TDeviceLink link(in_options.Port, ref_trace);
    // A store first hears the device: a "W" into silence stores nothing anyone saw. The entry
    // holds what the EEPROM now holds: the working settings just before the store.
    const TSettingsHeader held = link.ReadAgreedHeader();
    link.Store();
    link.Close();
    const std::string outside = OutsideLimitsText(held, limits);
    if (outside.empty())
        ref_history.Add(THistoryKind::Stored, link.PortName(), held);
    else
        ref_history.Warn("the answer before the store holds " + outside + " and is not kept");
    if (in_json) PrintJson({{"port", link.PortName()}, {"stored", true}});
    else std::cout << "stored in the EEPROM on " << link.PortName() << '\n';
    return ExitDone;
}

int RunFind(const TGlobalOptions& in_options, TTrace& ref_trace, const std::vector<std::string>& in_among, bool in_json)
{
    // --port names the one port to ask, as --among names several.
    if (!in_options.Port.Port.empty() && !in_among.empty())
        throw ECtlFailure(ExitUsage, "find takes --port (the one port to ask) or --among (the ports to ask), not both");
    const std::vector<std::string> given =
        in_options.Port.Port.empty() ? in_among : std::vector<std::string>{in_options.Port.Port};
    // The ports given are searched in the same sorted order as the system's list.
    if (!given.empty()) SetComPortLister([given] { return given; });
    const std::vector<std::string> ports = EnumComPorts();
    SetComPortLister(nullptr);
    if (ports.empty()) throw ECtlFailure(ExitPortOrDevice, "no serial ports to search");
    // A port settings file that cannot be read is a file error, not a failure of every port.
    TComPort settingsCheck;
    PreparePort(settingsCheck, in_options.Port);

    const TFindResult result = FindDevice(ports, in_options.Port, ref_trace, StandardErrorIsTerminal());
    const bool found = !result.Answered.empty();
    if (in_json) {
        nlohmann::ordered_json failed = nlohmann::ordered_json::array();
        for (const TPortFailure& failure : result.Failed) failed.push_back({{"port", failure.Port}, {"error", failure.Error}});
        PrintJson({{"port", found ? nlohmann::ordered_json(result.Answered.front()) : nlohmann::ordered_json(nullptr)},
                   {"answered", result.Answered},
                   {"failed", failed},
                   {"asked", ports}});
    } else {
        std::cerr << "settingsctl: asked " << ports.size() << (ports.size() == 1 ? " port: " : " ports: ")
                  << JoinedNames(ports) << '\n';
        for (const TPortFailure& failure : result.Failed) std::cerr << "settingsctl: " << failure.Error << '\n';
        if (found) std::cout << result.Answered.front() << '\n';
        for (std::size_t index = 1; index < result.Answered.size(); ++index)
            std::cerr << "settingsctl: a device answered on " << result.Answered[index] << " too\n";
        if (!found) std::cerr << "settingsctl: no device answered on " << ports.size() << " port(s)\n";
    }
    return found ? ExitDone : ExitPortOrDevice;
}

int RunDiff(const TGlobalOptions& in_options, TTrace& ref_trace, TCtlHistory& ref_history, const std::string& in_a,
            const std::string& in_b, bool in_pad, bool in_json)
{
    // One read serves both sides when both are the device.
    std::unique_ptr<TDeviceLink> link;
    std::unique_ptr<TSettingsHeader> deviceHeader;
    auto headerOf = [&](const std::string& in_source) {
        if (in_source != "device") return LoadHeaderArgument(ref_history, in_source, in_pad);
        if (!deviceHeader) {
            link = std::make_unique<TDeviceLink>(in_options.Port, ref_trace);
            deviceHeader = std::make_unique<TSettingsHeader>(ReadShown(*link, ref_history, LoadLimits(in_options.LimitsFile)));
        }
        return *deviceHeader;
    };
    const TSettingsHeader a = headerOf(in_a), b = headerOf(in_b);
    const auto differences = CompareHeaders(a, b);
    if (in_json) {
        PrintJson(DifferencesJson(a, b, differences));
    } else if (differences.empty()) {
        std::cout << "equal\n";
    } else {
        std::cout << in_a << " | " << in_b << '\n';
        PrintDifferences(std::cout, a, b, differences);
    }
    return differences.empty() ? ExitDone : ExitDiffers;
}

int RunHistory(const TCtlHistory& in_history, const std::string& in_port, bool in_json)
{
    const std::vector<THistoryEntry> entries = in_history.List();
    // Numbered in the whole history, so that a number shown is the @N that names the entry.
    std::vector<std::optional<TSettingsHeader>> headers(entries.size());
    std::vector<std::string> failures(entries.size());
    for (std::size_t index = 0; index < entries.size(); ++index) {
        try {
            headers[index] = TDeviceHistory::Read(entries[index]);
        } catch (const EHeaderFileError& error) {
            failures[index] = error.what();
        }
    }
    std::set<std::filesystem::path> kept;
    for (const THistoryEntry& entry : FilterHistory(entries, {in_port, std::nullopt, std::nullopt})) kept.insert(entry.file);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    std::size_t shown = 0;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const THistoryEntry& entry = entries[index];
        if (kept.count(entry.file) == 0) continue;
        ++shown;
        const std::string number = "@" + std::to_string(index + 1);
        if (in_json) {
            nlohmann::ordered_json item = {{"number", index + 1}, {"time", HistoryTimeText(entry.time)}, {"port", entry.port},
                                           {"kind", HistoryKindName(entry.kind)}, {"file", AbsolutePathText(entry.file)}};
            // A station's entries name the unit and the operator.
            if (!entry.serial.empty()) item["serial"] = entry.serial;
            if (!entry.operatorName.empty()) item["operator"] = entry.operatorName;
            if (headers[index]) item.update(ReportJson(*headers[index]));
            else item["error"] = failures[index];
            list.push_back(item);
            continue;
        }
        std::cout << number << "  " << HistoryTimeText(entry.time) << "  " << entry.port << "  " << HistoryKindName(entry.kind) << "  ";
        if (!entry.serial.empty() || !entry.operatorName.empty())
            std::cout << "unit " << (entry.serial.empty() ? "-" : entry.serial) << " by "
                      << (entry.operatorName.empty() ? "-" : entry.operatorName) << "  ";
        if (!headers[index]) {
            std::cout << "unreadable: " << failures[index] << '\n';
            continue;
        }
        // The entry before: the next older one of the same port that can be read.
        const TSettingsHeader* before = nullptr;
        for (std::size_t older = index + 1; older < entries.size() && !before; ++older)
            if (entries[older].port == entry.port && headers[older]) before = &*headers[older];
        std::cout << HistoryChangesText(*headers[index], before) << '\n';
    }
    if (in_json) PrintJson({{"folder", AbsolutePathText(in_history.Folder())}, {"history", list}});
    else if (shown == 0)
        std::cerr << "settingsctl: no history entries" << (in_port.empty() ? "" : " of port " + in_port) << " in "
                  << AbsolutePathText(in_history.Folder()) << '\n';
    return ExitDone;
}
