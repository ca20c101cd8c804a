// Reading the controller's whole step table, selected products and flags.
#include <array>

#include "link/Frames.h"
#include "link/Replies.h"
#include "link/Waits.h"
#include "pages/product_step/PsTwoChCtl.h"

namespace lumet {

void CPsTwoChCtl::ReadParameters() {
    if (m_pComm == nullptr) {
        return;
    }
    // Bytes that do not arrive read as '0', which no reply begins with.
    std::array<std::uint8_t, waits::kProductStepRead.capacity> buffer{};
    buffer.fill('0');
    SendFrame(ParameterReadFrame(protocol::kProductStepDeviceId));
    GetHost().Sleep(waits::kProductStepRead.interval);
    // A block cut short changes nothing, rather than fill the table with bytes that never
    // came. A block without its envelope counts.
    const auto payload = m_pComm->ReadReplyPayload(buffer, CMyComm::BareBytes::AsPayload);
    const std::optional<ProductStepBlock> block =
        payload ? ProductStepBlock::Parse(*payload) : std::nullopt;
    if (!block) {
        return;
    }
    m_bLogo = block->logo;
    m_bFan = block->fan;
    for (int c = 0; c < kChannels; ++c) {
        const std::uint8_t product = block->products[static_cast<std::size_t>(c)];
        // A product the page has no button for is shown as no selection, and
        // the channel waits for the operator to pick one.
        m_nProduct[c] = product < kProducts ? product : -1;
    }
    for (std::size_t c = 0; c < m_StepTable.size(); ++c) {
        for (std::size_t p = 0; p < m_StepTable[c].size(); ++p) {
            for (std::size_t s = 0; s < m_StepTable[c][p].size(); ++s) {
                const ProductStepBlock::Step& step = block->steps[c][p][s];
                m_StepTable[c][p][s] = {step.brightness, step.time};
            }
        }
    }
    UpdateData(false);
}

}  // namespace lumet
