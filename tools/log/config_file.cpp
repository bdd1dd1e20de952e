// SPDX-License-Identifier: GPL-3.0-or-later
#include "config_file.h"

#include <algorithm>

namespace pm48::log {

namespace {

// Feeds a config file through the command line's own option table: applyConfigFile cuts the text
// into lines, splits a trimmed line into key and value, looks the key up with its dashes put back
// and hands both to options::parse. The first bad line ends the reading with a message, and what
// earlier lines set stays set.
std::string trimmed(const std::string& s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    auto first = std::find_if_not(s.begin(), s.end(), space);
    auto last = std::find_if_not(s.rbegin(), s.rend(), space).base();
    return first < last ? std::string(first, last) : std::string();
}

const options::Option* find(const std::vector<options::Option>& table, const std::string& name) {
    for (const options::Option& o : table)
        if (std::find(o.names.begin(), o.names.end(), name) != o.names.end()) return &o;
    return nullptr;
}

}  // namespace

std::string applyConfigFile(const std::vector<options::Option>& table, const std::string& path,
                            const std::string& text) {
    std::size_t at = 0;
    for (int number = 1; at < text.size(); ++number) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(at, end - at));
        // After a last line without a line feed this is one past the size, which ends the loop.
        at = end + 1;
        if (line.empty() || line[0] == '#') continue;
        const std::size_t gap = line.find_first_of(" \t");
        const std::string key = line.substr(0, gap);
        // The first gap alone splits the line, so a value may hold blanks: "output my run.csv"
        // gives "my run.csv".
        const std::string value = gap == std::string::npos ? std::string() : trimmed(line.substr(gap));
        const std::string where = path + ", line " + std::to_string(number) + ": ";
        if (key.starts_with('-')) return where + "write '" + key + "' without its dashes";
        if (key == "config") return where + "a config file cannot name another";
        const options::Option* option = find(table, "--" + key);
        if (!option) return where + "unknown option '" + key + "'";
        // A null valueName marks a switch, which must stand alone on its line.
        if (option->valueName && value.empty()) return where + key + " needs a value";
        if (!option->valueName && !value.empty()) return where + key + " takes no value";
        std::vector<std::string> args{"--" + key};
        if (option->valueName) args.push_back(value);
        if (auto problem = options::parse(table, args)) return where + options::problemText(*problem);
    }
    return {};
}

}  // namespace pm48::log
