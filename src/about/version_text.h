// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every program prints for --version: its name and version, then the
// copyright and the licence.
#include <functional>
#include <string>
#include <string_view>

namespace pm48 {

// The project's version, as the package carries it.
std::string_view projectVersion();
// Where the project lives: its source, its releases, its issues.
std::string_view projectAddress();

// translate turns each English line into the user's language; the
// programs without Qt leave it out.
std::string versionText(std::string_view program, const std::function<std::string(const char*)>& translate = nullptr);
// The copyright and licence lines of that text, each ending in a newline.
std::string licenceText(const std::function<std::string(const char*)>& translate = nullptr);

}  // namespace pm48
