// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/meter_id.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace pm48::publish {

namespace fs = std::filesystem;

std::string safeMeterId(std::string_view name) {
    std::string id;
    // Works byte by byte, so a character of several UTF-8 bytes becomes several '_'. Different
    // names can end up alike: "a/b" and "a b" both give "a_b".
    for (char c : name) id.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_');
    return id.empty() ? std::string("meter") : id;
}

std::string meterIdOfDevice(const std::string& devicePath, const std::string& byIdDir) {
    const fs::path given(devicePath);
    std::error_code ec;
    // The link's own name is used, not its target's: a link /dev/bench to ttyUSB0 gives "bench".
    if (fs::is_symlink(given, ec)) return safeMeterId(given.filename().string());
    const fs::path target = fs::canonical(given, ec);
    if (!ec) {
        // The error_code overloads do not throw on file system errors, so a missing by-id
        // directory just ends the search and the device's own name is used.
        for (fs::directory_iterator it(byIdDir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code e;
            if (fs::canonical(it->path(), e) == target && !e) return safeMeterId(it->path().filename().string());
        }
    }
    return safeMeterId(given.filename().string());
}

}  // namespace pm48::publish
