// Listening for the controller's stored work modes: timer 1 ticks once a
// second, every other tick reads, and the read gives up after ten ticks.
#include <array>

#include "link/Replies.h"
#include "pages/six_channel/FourChDigCtl.h"

namespace lumet {

namespace {

constexpr int kTimerId = 1;
constexpr std::chrono::milliseconds kTick{1000};
constexpr int kTickLimit = 10;

}  // namespace

// Only arms the timer, leaving toggle and ticks as they are, so a second start during a read
// continues the shared counts.
void CFourChDigCtl::StartStoredConfigurationRead() {
    SetTimer(kTimerId, kTick);
}

// The timer number is not checked. A tick with toggle 0 only re-arms the timer and flips toggle; a
// tick with toggle 1 reads.
void CFourChDigCtl::OnTimer(int /*id*/) {
    if (readState_.toggle == 0) {
        SetTimer(kTimerId, kTick);
        readState_.toggle = 1;
    } else {
        readState_.toggle = 0;
        std::array<std::uint8_t, 100> buffer{};
        const auto payload = m_pComm != nullptr ? m_pComm->ReadReplyPayload(buffer) : std::nullopt;
        if (const std::optional<StoredModes> stored =
                payload ? StoredModes::Parse(*payload) : std::nullopt) {
            // A successful read returns before the tick count below, so success never counts
            // toward the limit.
            KillTimer(kTimerId);
            readState_.ticks = 0;
            for (std::size_t k = 0; k < stored->modes.size(); ++k) {
                m_nMode[k] = stored->modes[k];
                m_comboMode[k].SetCurSel(m_nMode[k]);
            }
            UpdateData(false);
            if (m_hMainWnd != nullptr) {
                m_hMainWnd->SendMessage(WM_READ_EEPROM_RESULT, 1, 1);
            }
            return;
        }
    }
    // Both kinds of tick are counted, so ten failing ticks, about ten seconds, contain only five
    // reads before lParam 0 is sent.
    if (++readState_.ticks >= kTickLimit) {
        KillTimer(kTimerId);
        readState_.ticks = 0;
        if (m_hMainWnd != nullptr) {
            m_hMainWnd->SendMessage(WM_READ_EEPROM_RESULT, 1, 0);
        }
    }
}

}  // namespace lumet
