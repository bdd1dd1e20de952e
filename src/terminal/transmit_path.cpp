// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/transmit_path.h"

#include <limits>

#include "terminal/hex_text.h"

namespace pm48 {

// Sends the box to the port: a click sets and starts Timer1 if periodic sending is on, then sends
// at once through SendData, which counts the bytes after a successful output.
void TransmitPath::cmdSendClick() {
    if (form_.state.autoSendFlag == 1) {
        form_.Timer1.setInterval(timerInterval(leadingNumber(form_.txtInterval.text())));
        form_.Timer1.enable();
    }
    SendData();
}

void TransmitPath::SendData() {
    const std::string& box = form_.txtSend.text();
    if (form_.state.hexSendFlag != 0) {
        std::string cleaned;
        for (char c : box) {
            if (c == ' ') continue;
            if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) break;  // nothing after it is sent
            cleaned.push_back(c);
        }
        std::vector<std::uint8_t> bytByte;
        // Digits go in pairs and an odd last one is dropped: "12 3G" is cleaned to "123" and sends
        // 0x12 alone. Fewer than two digits send nothing.
        if (hexTochar(cleaned, bytByte) == -1) return;
        if (comm_.output(bytByte) != comm_error::kNone) return;  // abandoned before anything is counted
        counted(bytByte.size());
        return;
    }
    // Text mode writes the box as UTF-8, exactly as it stands.
    const auto* data = reinterpret_cast<const std::uint8_t*>(box.data());
    if (comm_.output({data, box.size()}) != comm_error::kNone) return;
    counted(box.size());
}

void TransmitPath::counted(std::size_t bytes) {
    std::int32_t& count = form_.state.sentCount;
    const auto max = std::numeric_limits<std::int32_t>::max();
    // Comparing with the room left before adding keeps the sum from overflowing; the count stops
    // at 2147483647.
    count = bytes > static_cast<std::size_t>(max - count) ? max : count + static_cast<std::int32_t>(bytes);
    form_.Frame4.setCaption("发送区：已发送" + std::to_string(count) + "字节");
}

}  // namespace pm48
