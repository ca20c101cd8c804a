/*
 * Loads a block into a controller in three steps on one session. It reads the controller to learn
 * its kind, writes the wanted block with the call that fits that kind, then reads it back and
 * compares. A stage that fails returns the outcome as far as it got, with result still at its
 * default, LineFailed.
 */
#include "settings/SettingsLoad.h"

#include "settings/SettingsFile.h"

namespace lumet::settings {

namespace {

ControllerClient::Written WriteBlock(ControllerClient& client, std::uint8_t deviceId,
                                     const ParameterBlock& block) {
    if (const auto* six = std::get_if<SixChannelBlock>(&block)) {
        return client.Write(deviceId, *six);
    }
    // Only the six-channel write takes the device ID.
    return client.Write(std::get<ProductStepBlock>(block));
}

}  // namespace

LoadOutcome LoadSettings(ControllerClient& client, std::uint8_t deviceId,
                         const ParameterBlock& wanted,
                         const std::function<void(const std::string&)>& progress) {
    const auto tell = [&](const char* text) {
        if (progress) {
            progress(text);
        }
    };
    using Result = LoadOutcome::Result;
    LoadOutcome outcome;
    tell("reading the controller ...");
    outcome.present = client.ReadParameters(deviceId);
    if (!outcome.present) {
        return outcome;
    }
    // The variant indices stand for the kinds, so a six-channel file meets only a six-channel
    // controller; any other pairing returns before anything is written.
    if (outcome.present->index() != wanted.index()) {
        outcome.result = Result::OtherKind;
        return outcome;
    }
    tell("writing ...");
    outcome.written = WriteBlock(client, deviceId, wanted);
    if (!outcome.written->complete) {
        return outcome;
    }
    tell("reading back ...");
    outcome.present = client.ReadParameters(deviceId);
    if (!outcome.present) {
        return outcome;
    }
    outcome.differences = Differences(wanted, *outcome.present);
    outcome.result = outcome.differences.empty() ? Result::Done : Result::NotTaken;
    return outcome;
}

}  // namespace lumet::settings
