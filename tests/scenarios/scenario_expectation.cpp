// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenario_expectation.h"

#include <sstream>

namespace pm48::test {

namespace {

using nlohmann::ordered_json;
using Pointer = ordered_json::json_pointer;

// The first word of the line, leading blanks skipped; a blank line gives an empty string, which
// matches no command.
std::string commandOf(std::string_view line) {
    std::istringstream words{std::string(line)};
    std::string cmd;
    words >> cmd;
    return cmd;
}

// A list index as a JSON pointer writes it: digits, no leading zero.
bool isIndex(const std::string& token) {
    // Callers pass the token to std::stoul once this holds: digits alone keep it from throwing,
    // and nine of them stay below 2^32.
    return !token.empty() && token.size() <= 9 && token.find_first_not_of("0123456789") == std::string::npos &&
           (token == "0" || token[0] != '0');
}

// Nothing at the pointer, in a place that exists: its parent is an object
// without that key, or a list that ends before that index.
bool emptyPlace(const ordered_json& state, const Pointer& ptr, bool listOnly = false) {
    // The parent is tested here because the const lookup on the next line needs a place that
    // exists. An empty pointer is the whole state and has no parent.
    if (ptr.empty() || state.contains(ptr) || !state.contains(ptr.parent_pointer())) return false;
    const ordered_json& parent = state[ptr.parent_pointer()];
    if (parent.is_object()) return !listOnly;
    // With one element in tx, /tx/1 is an empty place since 1 >= 1, while /tx/x and /tx/01 are not
    // indexes and so are no place at all.
    return parent.is_array() && isIndex(ptr.back()) && std::stoul(ptr.back()) >= parent.size();
}

}  // namespace

// The whole word is compared, so expect-error, which shares the prefix, stays with the scenario
// runner.
bool isExpectation(std::string_view line) {
    std::string cmd = commandOf(line);
    return cmd == "expect" || cmd == "expect-absent" || cmd == "expect-each";
}

// Meant for lines that isExpectation accepts. A pointer gives one key, its first part; expect-each
// gives every name before the "=".
std::vector<std::string> keysRead(std::string_view line) {
    std::istringstream words{std::string(line)};
    std::string cmd, first;
    words >> cmd >> first;
    if (cmd != "expect-each") {
        // The search starts at 1 to pass the leading slash: in /Label8/caption it finds 7, and the
        // six characters from 1 are Label8. Without a second slash, as in /ringPos, the rest of
        // the word is the key.
        std::size_t end = first.find('/', 1);
        return {first.substr(1, end == std::string::npos ? std::string::npos : end - 1)};
    }
    std::vector<std::string> names;
    for (std::string w; words >> w && w != "=";) names.push_back(w);
    return names;
}

std::string unmet(std::string_view line, const ordered_json& state) {
    std::istringstream words{std::string(line)};
    std::string cmd;
    words >> cmd;
    if (cmd == "expect" || cmd == "expect-absent") {
        std::string pointer;
        words >> pointer;
        std::string rest;
        std::getline(words, rest);
        Pointer ptr;
        // A pointer without its leading slash, such as Label8/caption, makes the constructor
        // throw; the scenario gets a message instead.
        try {
            ptr = Pointer(pointer);
        } catch (const nlohmann::json::exception&) { return "bad JSON pointer '" + pointer + "'"; }
        if (cmd == "expect-absent") {
            // A stray value after the pointer is refused, not ignored, so a line meant as a plain
            // expect cannot pass as an absence.
            if (rest.find_first_not_of(' ') != std::string::npos) return "expect-absent takes a pointer only";
            if (state.contains(ptr)) return pointer + " is there: " + state[ptr].dump();
            if (!emptyPlace(state, ptr)) return "no " + ptr.parent_pointer().to_string() + " to look in";
            return {};
        }
        // The rest of the line is taken whole, so the JSON may hold spaces. With exceptions off, a
        // parse error such as 0000x comes back as a discarded value.
        ordered_json want = ordered_json::parse(rest, nullptr, false);
        if (want.is_discarded()) return "bad JSON in expectation";
        if (!state.contains(ptr)) {
            // The list-only form: null passes for /tx/1 past the end, but not for a misspelt key
            // of an object.
            if (want.is_null() && emptyPlace(state, ptr, true)) return {};
            return "no " + pointer;
        }
        if (state[ptr] != want) return pointer + " is " + state[ptr].dump() + ", not " + want.dump();
        return {};
    }
    if (cmd == "expect-each") {
        std::string prop;
        words >> prop;
        std::vector<std::string> names;
        for (std::string w; words >> w && w != "=";) names.push_back(w);
        std::string rest;
        std::getline(words, rest);
        ordered_json want = ordered_json::parse(rest, nullptr, false);
        // Discarded JSON is not an array either, so this one test covers unreadable text, a single
        // value and a list of the wrong length.
        if (!want.is_array() || want.size() != names.size()) return "bad expect-each";
        ordered_json got = ordered_json::array();
        for (const std::string& name : names) {
            if (!state.contains(name)) return "no " + name;
            if (!state[name].contains(prop)) return name + " has no " + prop;
            // The values are gathered in the order of the names and compared as one list, so a
            // failure shows all of them side by side.
            got.push_back(state[name][prop]);
        }
        if (got != want) return prop + " is " + got.dump() + ", not " + want.dump();
        return {};
    }
    return "not an expectation";
}

}  // namespace pm48::test
