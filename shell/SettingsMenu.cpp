// The window menu's 导出设置 and 导入设置: the selected controller's settings to
// a file and back, through the same file format and load as lumetctl.

#include "link/ControllerClient.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLoad.h"
#include "shell/LumetDlg.h"

namespace lumet {

namespace {

const char* const kNoDeviceSelected = "请先检测并选择设备!";
const char* const kReadFailed = "读取设备设置失败!";
const char* const kWriteFileFailed = "无法写入设置文件!";
const char* const kImportFailed = "导入设置失败!";
const char* const kNotTaken = "部分设置未生效!";

std::string DeviceName(std::uint8_t deviceId) {
    return "设备ID" + std::to_string(deviceId);
}

// For the message box's details, where the operator can read what went wrong.
std::string FailureDetail(const LineSession& line) {
    // Asks the session which fault ended its last exchange; Silence leaves the switch and gets the
    // no-answer text after it.
    switch (FaultOf(line)) {
        case ExchangeFault::LineLost:
            return "the line went away";
        case ExchangeFault::FrameRefused:
            return "the line stopped taking frames";
        case ExchangeFault::NoWholeReply:
            return "a reply came, but not a whole parameter block";
        case ExchangeFault::Silence:
            break;
    }
    return "the controller did not answer";
}

// After a line failure in the middle of writing: the controller holds some
// of the file's values and its own for the rest.
std::optional<std::string> CutShortText(const std::optional<ControllerClient::Written>& written) {
    // No text when there is no write result, when nothing was sent (the controller still holds
    // only its own values), or when everything was sent. For example, 7 values sent out of 20
    // gives the warning with 20 as the total and 7 as the sent count.
    if (!written || written->values == 0 || written->values == written->of) {
        return std::nullopt;
    }
    return "导入设置中断!已发送" + std::to_string(written->of) + "项中的" +
           std::to_string(written->values) + "项,设备中可能新旧设置混杂!";
}

// Every line ends with a newline, the last one too; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

}  // namespace

std::optional<std::uint8_t> CLumetDlg::SelectedController() {
    // A closed port is reported through portMessages_, not by a box here; export and import then
    // return without doing anything.
    if (!m_comm.IsOpen()) {
        portMessages_.PortClosed();
        return std::nullopt;
    }
    const ui::Dialog* active = m_tabSheet.ActivePage();
    // With the product/step page in front, its fixed ID is used and the six-channel page's
    // selection is not consulted.
    if (active == &m_pageProductStep) {
        return protocol::kProductStepDeviceId;  // the only ID it answers on
    }
    const std::optional<std::uint8_t> deviceId = m_pageSixChannel.SelectedDeviceId();
    // The operator is warned, but the empty optional is still returned, and callers take it to
    // mean do nothing.
    if (!deviceId) {
        GetHost().ShowMessage({kNoDeviceSelected, MessageIcon::Warning});
    }
    return deviceId;
}

void CLumetDlg::ExportSettings() {
    const std::optional<std::uint8_t> deviceId = SelectedController();
    if (!deviceId) {
        return;
    }
    // A fresh session on the port number m_comm holds open, which waits through the host's Sleep.
    LineSession line(serial_, m_comm.m_nPort, TimedSleeper([this](auto d) { GetHost().Sleep(d); }),
                     Timing::ReplyDriven);
    ControllerClient client(line);
    // The controller is read before any file dialog opens, so a read failure is shown without
    // asking for a file.
    const std::optional<ParameterBlock> read = client.ReadParameters(*deviceId);
    if (!read) {
        GetHost().ShowMessage({kReadFailed, MessageIcon::Warning,
                               DeviceName(*deviceId) + ": " + FailureDetail(line)});
        return;
    }
    const std::optional<std::string> path = GetHost().ChooseFile(
        *this, ui::Host::FileChoice::Save, kExportEntry, DeviceName(*deviceId) + ".json");
    if (!path) {
        return;
    }
    // WriteFile returns an error text on failure and nothing on success; the log line is only
    // added after success.
    if (const auto error = settings::WriteFile(*path, {*deviceId, *read})) {
        GetHost().ShowMessage({kWriteFileFailed, MessageIcon::Warning, *path + ": " + *error});
        return;
    }
    Log("-->" + DeviceName(*deviceId) + "设置已导出到 " + *path);
}

void CLumetDlg::ImportSettings() {
    const std::optional<std::uint8_t> deviceId = SelectedController();
    if (!deviceId) {
        return;
    }
    const std::optional<std::string> path =
        GetHost().ChooseFile(*this, ui::Host::FileChoice::Open, kImportEntry, "");
    if (!path) {
        return;
    }
    // The file is read and checked before any session is opened, so a refusal means nothing went
    // to the controller.
    const auto parsed = settings::ReadFile(*path);
    if (const auto* refusal = std::get_if<settings::Refusal>(&parsed)) {
        GetHost().ShowMessage(
            {kImportFailed, MessageIcon::Warning, refusal->reason + "; nothing was sent"});
        return;
    }
    const ParameterBlock& wanted = std::get<settings::ControllerSettings>(parsed).values;
    // When the file's values fit only one device ID and it differs from the selected one, the
    // import stops before the line is touched.
    if (const auto only = OnlyDeviceId(wanted); only && *only != *deviceId) {
        GetHost().ShowMessage({kImportFailed, MessageIcon::Warning,
                               "the file is for a product/step controller, which answers on device "
                               "ID " +
                                   std::to_string(*only) + " only; nothing was sent"});
        return;
    }
    LineSession line(serial_, m_comm.m_nPort, TimedSleeper([this](auto d) { GetHost().Sleep(d); }),
                     Timing::ReplyDriven);
    ControllerClient client(line);
    using Result = settings::LoadOutcome::Result;
    const settings::LoadOutcome outcome = settings::LoadSettings(client, *deviceId, wanted);
    switch (outcome.result) {
        case Result::LineFailed:
            // A write that stopped partway replaces the general heading with the sent/total
            // warning; a line failure returns without rereading either page.
            GetHost().ShowMessage({CutShortText(outcome.written).value_or(kImportFailed),
                                   MessageIcon::Warning,
                                   DeviceName(*deviceId) + ": " + FailureDetail(line)});
            return;
        // outcome.present holds the kind found on the controller, which is named beside the file's
        // kind.
        case Result::OtherKind:
            GetHost().ShowMessage({kImportFailed, MessageIcon::Warning,
                                   DeviceName(*deviceId) + " is a " +
                                       std::string(settings::KindName(*outcome.present)) +
                                       " controller and the file is for a " +
                                       std::string(settings::KindName(wanted)) +
                                       " one; nothing was sent"});
            return;
        case Result::NotTaken:
            // The differing settings are listed one per line; like Done, this case goes on to
            // reread the page.
            GetHost().ShowMessage({kNotTaken, MessageIcon::Warning, Joined(outcome.differences)});
            break;
        case Result::Done:
            Log("-->" + DeviceName(*deviceId) + "导入设置成功");
            break;
    }
    // The page shows what the controller now holds.
    if (std::holds_alternative<SixChannelBlock>(wanted)) {
        // A six-channel file rereads that page at the imported ID; any other kind rereads the
        // product/step page, but only once its window exists.
        m_pageSixChannel.ReadParameters(*deviceId);
    } else if (m_pageProductStep.IsCreated()) {
        m_pageProductStep.ReadParameters();
    }
}

}  // namespace lumet
