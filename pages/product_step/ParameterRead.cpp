// Reading the controller's whole step table, selected products and flags.
#include <array>

#include "link/Base255.h"
#include "link/Frames.h"
#include "link/Reply.h"
#include "pages/product_step/PsTwoChCtl.h"

namespace lumet {

namespace {

constexpr std::chrono::milliseconds kReplyWait{1500};
// 'Q', logo lamp, fan, one byte not read, the product of each channel, then
// four bytes per step (brightness high/low, time high/low), channel by
// channel, product by product, step by step.
constexpr std::size_t kLogoByte = 1;
constexpr std::size_t kFanByte = 2;
constexpr std::size_t kFirstProductByte = 4;
constexpr std::size_t kFirstStepByte = 8;
constexpr std::size_t kStepRecordSize = 4;

}  // namespace

void CPsTwoChCtl::ReadParameters() {
    if (m_pComm == nullptr) {
        return;
    }
    // Bytes that do not arrive read as '0', which no reply begins with.
    std::array<std::uint8_t, 1024> buffer{};
    buffer.fill('0');
    SendFrame(ParameterReadFrame(0));
    GetHost().Sleep(kReplyWait);
    m_pComm->ReadReply(buffer);
    if (!IsParameterBlock(buffer)) {
        return;
    }
    m_bLogo = buffer[kLogoByte];
    m_bFan = buffer[kFanByte];
    for (int c = 0; c < kChannels; ++c) {
        const std::uint8_t product = buffer[kFirstProductByte + c];
        // A product the page has no button for is shown as no selection, and
        // the channel waits for the operator to pick one.
        m_nProduct[c] = product < kProducts ? product : -1;
    }
    const std::uint8_t* record = &buffer[kFirstStepByte];
    for (auto& channel : m_StepTable) {
        for (auto& product : channel) {
            for (StepEntry& step : product) {
                step.brightness = JoinBase255(record[0], record[1]);
                step.time = JoinBase255(record[2], record[3]);
                record += kStepRecordSize;
            }
        }
    }
    UpdateData(false);
}

}  // namespace lumet
