/*
 * Carries out each lumetctl command against a ControllerClient, reporting on the console and
 * returning an ExitCode. Prepare runs a command's optional prepare step before the port is opened,
 * and Run then records the line and port name and calls the command through the member pointers in
 * CommandTable. Commands that write send one frame per value given, read the block back, apply the
 * same values to a copy of what was read, and pass both to Confirm, whose Report prints the
 * settings and fails with NotTaken when anything differs. Line troubles go through LineFault,
 * which needs the line_ that Run sets, and every failure ends in Fail, which writes one
 * "lumetctl:" line to standard error.
 */
#include "Commands.h"

#include <QJsonArray>

#include "CommandTable.h"
#include "Printing.h"
#include "link/ParameterFields.h"
#include "settings/SettingsLoad.h"

namespace lumet::ctl {

namespace {

using settings::ControllerSettings;
using Values = decltype(Request::values);

// The value the request gives `field`, if any.
template <typename Owner, typename Value>
std::optional<Value> ValueOf(const Values& values, const Field<Owner, Value>& field) {
    // The request's values are keyed by field name; a field not given yields nullopt.
    const auto given = values.find(field.name);
    return given == values.end() ? std::nullopt : std::optional(static_cast<Value>(given->second));
}

// Gives each of `fields` of `owner` the value the request gives it.
template <typename Owner, typename Value, std::size_t N>
void SetFields(const Values& values, const Field<Owner, Value> (&fields)[N], Owner& owner) {
    for (const Field<Owner, Value>& field : fields) {
        // A field the request does not give keeps the value already in `owner`.
        owner.*field.member = ValueOf(values, field).value_or(owner.*field.member);
    }
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        // Parts are separated by "; ", with none before the first: {"a", "b"} gives "a; b".
        text += (text.empty() ? "" : "; ") + part;
    }
    return text;
}

// How much of a file a load that failed gave the controller.
std::string SentText(const ControllerClient::Written& written) {
    // Three wordings: nothing sent, all sent, or some sent; 3 of 10 gives "3 of 10 values were
    // sent; the controller may hold a mix of old and new settings".
    const std::string of = std::to_string(written.of);
    if (written.values == 0) {
        return "none of the file's " + of + " values was sent";
    }
    if (written.values == written.of) {
        return "all " + of + " values were sent";
    }
    return std::to_string(written.values) + " of " + of +
           " values were sent; the controller may hold a mix of old and new settings";
}

}  // namespace

ExitCode Commands::Prepare() {
    const CommandDefinition* definition = FindCommand(request_.command);
    // Commands without a prepare step, and unknown names, pass with Ok.
    return definition && definition->prepare ? (this->*definition->prepare)() : ExitCode::Ok;
}

ExitCode Commands::Run(ControllerClient& client, LineSession& line, const std::string& portName) {
    // LineFault and AssignId dereference line_, so the commands may run only through Run, which
    // sets it here.
    line_ = &line;
    portName_ = portName;
    const CommandDefinition* definition = FindCommand(request_.command);
    // A name missing from the table ends with BadArgument.
    return definition ? (this->*definition->run)(client) : ExitCode::BadArgument;
}

ExitCode Commands::PrepareLoad() {
    const std::string path = request_.file.toStdString();
    auto read = settings::ReadFile(path);
    // A file that cannot be read is an argument fault; one read but refused ends with Refused and
    // says nothing was sent, since the port is not yet open.
    if (const auto* refusal = std::get_if<settings::Refusal>(&read)) {
        return refusal->unreadable
                   ? Fail(ExitCode::BadArgument, refusal->reason)
                   : Fail(ExitCode::Refused, refusal->reason + "; nothing was sent");
    }
    loaded_ = std::get<ControllerSettings>(std::move(read));
    // When OnlyDeviceId names a single device ID for the file's settings and the request gives
    // another, the load is refused before the port is opened.
    if (const auto only = OnlyDeviceId(loaded_->values); only && *only != request_.deviceId) {
        return Fail(ExitCode::Refused, "a " + KindText(loaded_->values) + " answers on " +
                                           Id(*only) + " only; " + path + " was not sent");
    }
    return ExitCode::Ok;
}

std::optional<ControllerClient::Detection> Commands::DetectTelling(ControllerClient& client) {
    // Each probed ID is told through Progress as the detection goes.
    return client.Detect([this](std::uint8_t id) { Progress("probing " + Id(id) + " ..."); });
}

ExitCode Commands::Detect(ControllerClient& client) {
    const auto detection = DetectTelling(client);
    if (!detection) {
        return LineFault("detecting the controllers");
    }
    const std::vector<std::uint8_t>& found = detection->deviceIds;
    if (request_.json) {
        console_.out << JsonText({{"device_ids", IdArray(found)}});
    } else {
        console_.out << "device IDs answering:" << IdList(found) << "\n";
    }
    // Both messages below quote the full device ID range that was probed.
    const std::string ids = "(device IDs " + std::to_string(settings::kDeviceIdRange.min) + " to " +
                            std::to_string(settings::kDeviceIdRange.max) + ")";
    const std::string stray = std::to_string(detection->strayBytes) +
                              " bytes came that were no whole reply to a probe (a reply too "
                              "late for its probe, noise, a device of another kind)";
    // With nothing found, stray bytes point to a line or device problem worth tracing; total
    // silence points to cable, power or port.
    if (found.empty()) {
        if (detection->strayBytes > 0) {
            return Fail(ExitCode::NoAnswer,
                        "no controller answers on " + portName_ + " " + ids + "; " + stray +
                            ". Run it again with --trace FILE to see the bytes");
        }
        return Fail(ExitCode::NoAnswer, "no controller answers on " + portName_ + " " + ids +
                                            "; check the cable, the controllers' power and the "
                                            "port");
    }
    // Controllers were found, but stray bytes mean a reply may have been lost, so a warning goes
    // to standard error while the exit stays Ok.
    if (detection->strayBytes > 0) {
        console_.err << "lumetctl: " << stray
                     << "; a controller may have gone unnoticed. Run it again with --trace FILE "
                        "to see the bytes\n";
    }
    return ExitCode::Ok;
}

ExitCode Commands::Show(ControllerClient& client) {
    const auto block = client.ReadSixChannel(request_.deviceId);
    if (!block) {
        return LineFault("reading the six-channel parameter block of " + Id(request_.deviceId));
    }
    // The block is printed with the requested device ID.
    PrintSettings({request_.deviceId, *block});
    return ExitCode::Ok;
}

ExitCode Commands::Set(ControllerClient& client) {
    const std::uint8_t id = request_.deviceId;
    const std::uint8_t k = request_.channel;
    // One frame per given field, in kChannelFields order rather than command-line order; a failed
    // send stops the loop, but earlier frames have already gone out.
    for (const ChannelField& field : kChannelFields) {
        const auto value = ValueOf(request_.values, field);
        if (value && !client.Send(FieldFrame(field, id, k, *value))) {
            return LineFault("setting channel " + std::to_string(k + 1) + " of " + Id(id));
        }
    }
    const auto read = client.ReadSixChannel(id);
    if (!read) {
        return LineFault("reading back " + Id(id));
    }
    // The wanted block starts from what was read, so only the given fields can differ; each one
    // the controller did not keep is reported.
    SixChannelBlock wanted = *read;
    SetFields(request_.values, kChannelFields, wanted.channels[k]);
    return Confirm(wanted, *read);
}

ExitCode Commands::Switch(ControllerClient& client) {
    const std::uint8_t id = request_.deviceId;
    // Only the switch the request names (logo or fan) has a value, so only that one frame is sent.
    for (const SwitchField<SixChannelBlock>& field : kSwitchFields<SixChannelBlock>) {
        const auto value = ValueOf(request_.values, field);
        if (value && !client.Send(FieldFrame(field, id, *value))) {
            return LineFault("switching the " + SwitchText(field.name) + " of " + Id(id));
        }
    }
    // ReadParameters gives either kind of block, so std::visit applies the switch fields of the
    // kind actually read.
    const auto read = client.ReadParameters(id);
    if (!read) {
        return LineFault("reading back " + Id(id));
    }
    ParameterBlock wanted = *read;
    std::visit(
        [&](auto& block) {
            SetFields(request_.values, kSwitchFields<std::remove_reference_t<decltype(block)>>,
                      block);
        },
        wanted);
    return Confirm(wanted, *read);
}

ExitCode Commands::AssignId(ControllerClient& client) {
    const std::uint8_t id = request_.deviceId;
    Progress("checking that " + Id(id) + " is free ...");
    // A controller already on the new ID makes this a refusal before anything is sent.
    if (client.Probe(id)) {
        return Fail(ExitCode::Refused,
                    "a controller already answers on " + Id(id) +
                        "; two controllers on one ID could not be told apart: give that one "
                        "another ID first (nothing was sent)");
    }
    // No reply could be true silence or a line fault; only NoAnswer counts as the ID being free,
    // anything else is reported as a line fault.
    if (line_->Failure() != LineFailure::NoAnswer) {
        return LineFault("checking " + Id(id));
    }
    if (!client.AssignId(id)) {
        return LineFault("assigning " + Id(id));
    }
    // A detection after the assignment shows which IDs now answer.
    const auto detection = DetectTelling(client);
    if (!detection) {
        return LineFault("detecting the controllers after the assignment");
    }
    const std::vector<std::uint8_t>& found = detection->deviceIds;
    if (request_.json) {
        console_.out << JsonText({{"assigned", id}, {"device_ids", IdArray(found)}});
    } else {
        console_.out << Id(id) << " assigned; device IDs answering:" << IdList(found) << "\n";
    }
    return ExitCode::Ok;
}

ExitCode Commands::ListenStored(ControllerClient& client) {
    Progress("listening for stored work modes for " + std::to_string(request_.seconds) + " s ...");
    // Waits up to request_.seconds for the controller to send its stored modes.
    const auto stored = client.AwaitStoredModes(std::chrono::seconds(request_.seconds));
    if (!stored) {
        return LineFault("listening for stored work modes");
    }
    if (request_.json) {
        QJsonArray modes;
        for (const std::uint8_t mode : stored->modes) {
            modes.append(settings::ModeJson(mode));
        }
        console_.out << JsonText({{"modes", modes}});
    } else {
        console_.out << "stored work modes:";
        // Channels are printed from 1: "stored work modes: channel 1 MODE, channel 2 MODE".
        for (std::size_t k = 0; k < stored->modes.size(); ++k) {
            console_.out << (k == 0 ? " " : ", ") << "channel " << k + 1 << " "
                         << ModeText(stored->modes[k]);
        }
        console_.out << "\n";
    }
    return ExitCode::Ok;
}

ExitCode Commands::Save(ControllerClient& client) {
    Progress("reading " + Id(request_.deviceId) + " ...");
    const auto read = client.ReadParameters(request_.deviceId);
    if (!read) {
        return LineFault("reading the settings of " + Id(request_.deviceId));
    }
    const std::string path = request_.file.toStdString();
    // WriteFile returns an error text on failure; a file that cannot be written ends with
    // BadArgument, after the controller was read.
    if (const auto error = settings::WriteFile(path, {request_.deviceId, *read})) {
        return Fail(ExitCode::BadArgument, "cannot write " + path + ": " + *error);
    }
    if (request_.json) {
        const std::string_view kind = settings::KindName(*read);
        console_.out << JsonText({{"saved", request_.file},
                                  {"controller", QString::fromLatin1(kind.data(), kind.size())},
                                  {"device_id", request_.deviceId}});
    } else {
        console_.out << "saved " << Id(request_.deviceId) << " (" << KindText(*read) << ") to "
                     << path << "\n";
    }
    return ExitCode::Ok;
}

ExitCode Commands::Load(ControllerClient& client) {
    using Result = settings::LoadOutcome::Result;
    const std::uint8_t id = request_.deviceId;
    // loaded_ is filled by PrepareLoad, which the table pairs with load, so it holds a value here.
    const ParameterBlock& wanted = loaded_->values;
    const settings::LoadOutcome outcome = settings::LoadSettings(
        client, id, wanted, [this](const std::string& text) { Progress(text); });
    // A line failure tells how much of the file was sent; a controller of the other kind gets
    // nothing; Done and NotTaken both go on to print what is present and list the differences.
    switch (outcome.result) {
        case Result::LineFailed:
            return LineFault("loading " + request_.file.toStdString() + " into " + Id(id),
                             outcome.written ? SentText(*outcome.written) : "");
        case Result::OtherKind:
            return Fail(ExitCode::Refused, Id(id) + " is a " + KindText(*outcome.present) +
                                               " and " + request_.file.toStdString() +
                                               " is for a " + KindText(wanted) +
                                               "; nothing was sent");
        case Result::Done:
        case Result::NotTaken:
            break;
    }
    return Report(*outcome.present, outcome.differences);
}

ExitCode Commands::ProductStepShow(ControllerClient& client) {
    // The product/step commands always talk to protocol::kProductStepDeviceId, not to a device ID
    // from the command line.
    constexpr std::uint8_t kDevice = protocol::kProductStepDeviceId;
    const auto read = client.ReadParameters(kDevice);
    if (!read) {
        return LineFault("reading the product/step controller");
    }
    // A six-channel controller on that ID is refused, with the show command to use instead.
    if (!std::holds_alternative<ProductStepBlock>(*read)) {
        const std::string show = "lumetctl show " + std::to_string(kDevice);
        return Fail(ExitCode::Refused, Id(kDevice) + " is a six-channel controller: use " + show);
    }
    PrintSettings({kDevice, *read});
    return ExitCode::Ok;
}

ExitCode Commands::ProductStepSet(ControllerClient& client) {
    const std::uint8_t c = request_.channel;
    const std::uint8_t p = request_.product;
    const std::uint8_t s = request_.step;
    for (const StepField& field : kStepFields) {
        const auto value = ValueOf(request_.values, field);
        // Channel, product and step are all counted from 0, as Request holds them.
        if (value && !client.Send(FieldFrame(field, c, p, s, *value))) {
            return LineFault("setting a step of the product/step controller");
        }
    }
    const auto read = client.ReadParameters(protocol::kProductStepDeviceId);
    if (!read) {
        return LineFault("reading back the product/step controller");
    }
    if (!std::holds_alternative<ProductStepBlock>(*read)) {
        return Fail(ExitCode::Refused, Id(protocol::kProductStepDeviceId) +
                                           " is a six-channel controller, which has no steps");
    }
    ProductStepBlock wanted = std::get<ProductStepBlock>(*read);
    // Only the addressed step of the copy takes the given values, so a difference can only come
    // from that step.
    SetFields(request_.values, kStepFields, wanted.steps[c][p][s]);
    return Confirm(wanted, *read);
}

ExitCode Commands::ProductStepSaveParameters(ControllerClient& client) {
    if (!client.Send(SaveParametersFrame(protocol::kProductStepDeviceId))) {
        return LineFault("asking the product/step controller to keep its parameters");
    }
    // The controller does not answer this frame, so there is nothing to confirm.
    if (!request_.json) {
        console_.out << "asked the product/step controller to keep its parameters\n";
    } else {
        console_.out << JsonText({{"sent", "save-parameters"}});
    }
    return ExitCode::Ok;
}

// Differences compares the two blocks field by field into readable texts.
ExitCode Commands::Confirm(const ParameterBlock& wanted, const ParameterBlock& read) {
    return Report(read, settings::Differences(wanted, read));
}

ExitCode Commands::Report(const ParameterBlock& read, const std::vector<std::string>& differences) {
    // The read block is printed even when values did not take, so the user sees what the
    // controller holds.
    PrintSettings({request_.deviceId, read});
    if (differences.empty()) {
        return ExitCode::Ok;
    }
    // Two differences give "2 values did not take: a; b".
    return Fail(ExitCode::NotTaken, std::to_string(differences.size()) +
                                        (differences.size() == 1 ? " value" : " values") +
                                        " did not take: " + Joined(differences));
}

void Commands::PrintSettings(const ControllerSettings& settings) {
    if (request_.json) {
        console_.out << JsonText(settings::ToJsonObject(settings));
    } else {
        PrintTable(console_.out, settings);
    }
}

// The aftermath, when given, is appended after "; " to whichever message below.
ExitCode Commands::LineFault(const std::string& doing, const std::string& aftermath) {
    const std::string left = aftermath.empty() ? "" : "; " + aftermath;
    // A lost line or refused frames end with LineLost; bytes that formed no whole reply end with
    // NoAnswer and their count; silence falls through to the plain no-answer message.
    switch (FaultOf(*line_)) {
        case ExchangeFault::LineLost:
            return Fail(ExitCode::LineLost, "the line on " + portName_ + " went away while " +
                                                doing + left +
                                                "; check the adapter and the cable, then "
                                                "run the command again");
        case ExchangeFault::FrameRefused:
            return Fail(ExitCode::LineLost, "the line on " + portName_ +
                                                " stopped taking frames while " + doing + left +
                                                "; check the adapter and the cable");
        case ExchangeFault::NoWholeReply:
            return Fail(ExitCode::NoAnswer,
                        "no whole reply while " + doing + " (" +
                            std::to_string(line_->BytesHeard()) +
                            " bytes came, not what was asked for)" + left +
                            "; is it the kind of controller the command is for? Run it again "
                            "with --trace FILE to see the bytes");
        case ExchangeFault::Silence:
            break;
    }
    return Fail(ExitCode::NoAnswer, "no answer on " + portName_ + " while " + doing + left +
                                        "; check the device ID (lumetctl detect), the "
                                        "controller's power and the cable");
}

// Returns `code` so a caller can end with return Fail(...).
ExitCode Commands::Fail(ExitCode code, const std::string& text) {
    console_.err << "lumetctl: " << text << "\n";
    return code;
}

// Without a progress callback nothing is told.
void Commands::Progress(const std::string& text) {
    if (console_.progress) {
        console_.progress(text);
    }
}

}  // namespace lumet::ctl
