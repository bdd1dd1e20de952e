// SPDX-License-Identifier: GPL-3.0-or-later
#include "token_text.h"

#include "protocol/frame.h"

namespace pm48 {

// Cuts the token first, then escapes what is left, so the result can be longer than
// kShownTokenBytes but stays bounded. If a two-byte UTF-8 character fills bytes 39 and 40, counted
// from 0, the cut moves back to 39 bytes. The size in the suffix is that of the whole token.
std::string quotedToken(std::string_view token) {
    std::string_view shown = token.substr(0, kShownTokenBytes);
    // Cut before a character, not inside one.
    if (shown.size() < token.size())
        while (!shown.empty() && (static_cast<unsigned char>(token[shown.size()]) & 0xC0) == 0x80)
            shown.remove_suffix(1);
    std::string out = "'";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        auto b = static_cast<unsigned char>(shown[i]);
        if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            protocol::appendHex(out, b);
        } else if (shown.substr(i).starts_with("\xEF\xBB\xBF")) {
            out += "\\uFEFF";  // a byte order mark, invisible otherwise
            i += 2;
        } else {
            out += shown[i];
        }
    }
    out += "'";
    if (shown.size() < token.size()) out += "... (" + std::to_string(token.size()) + " bytes)";
    return out;
}

}  // namespace pm48
