// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/option_table.h"

#include <algorithm>

namespace pm48::options {

namespace {

// Matches arguments against the table's rows from left to right, hands each value to the row's
// take, and lays out the same rows as aligned usage text. parse stops at the first Problem, which
// problemText turns into a message. usageText pads by displayWidth, which decodes UTF-8 and counts
// wide characters twice, because a translated text's byte count need not equal the columns it
// fills.
const Option* find(const std::vector<Option>& table, std::string_view name) {
    for (const Option& o : table)
        if (std::find(o.names.begin(), o.names.end(), name) != o.names.end()) return &o;
    return nullptr;
}

// A lone "-" names standard input or output, so it is a word, not an option.
bool looksLikeOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// The code point at text[at], and how many bytes it takes.
char32_t decode(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence cut off by the end of the text counts as one byte, so the loop below never reads
    // past it.
    if (at + length > text.size()) {
        length = 1;
        return lead;
    }
    // The shift leaves the lead byte's payload bits: 0xC3 0xA9 has length 2, mask 0x1F, and gives
    // 3 << 6 | 0x29 = 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    return c;
}

// East Asian wide and full-width characters: Hangul, the CJK blocks with
// their punctuation, compatibility forms, the full-width forms and the
// supplementary ideographs.
bool wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

std::optional<Problem> parse(const std::vector<Option>& table, const std::vector<std::string>& args,
                             const Operand& operand) {
    using Kind = Problem::Kind;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        const Option* option = find(table, arg);
        if (option && option->valueName) {
            if (!option->separateValue) return Problem{Kind::unknown, arg, ""};
            if (i + 1 >= args.size()) return Problem{Kind::missingValue, arg, ""};
            // The next argument is taken whatever it looks like, even with a leading '-', and the
            // index moves past it.
            value = args[++i];
        } else if (!option) {
            // The split is at the first '=', so --chart=a=b has the value a=b. Without a '='
            // option stays null and the argument is tried as a word.
            const std::size_t eq = arg.find('=');
            if (eq != std::string::npos) option = find(table, std::string_view(arg).substr(0, eq));
            // A switch written with a value, such as --help=1, ends as unknown here.
            if (!option || !option->valueName || !option->equalsValue) {
                if (operand && !looksLikeOption(arg)) {
                    if (std::string wrong = operand(arg); !wrong.empty()) return Problem{Kind::badValue, arg, wrong};
                    continue;
                }
                return Problem{Kind::unknown, arg, ""};
            }
            value = arg.substr(eq + 1);
            if (value.empty() && option->emptyIsMissing) return Problem{Kind::missingValue, arg.substr(0, eq), ""};
        }
        // What earlier options did stays done when a later argument is a problem.
        if (option->take)
            if (std::string wrong = option->take(value); !wrong.empty()) return Problem{Kind::badValue, arg, wrong};
        if (option->endsLine) break;
    }
    return std::nullopt;
}

std::string problemText(const Problem& problem) {
    switch (problem.kind) {
    case Problem::Kind::unknown:
        return "unknown option '" + problem.argument + "' (try --help)";
    case Problem::Kind::missingValue:
        return problem.argument + " needs a value";
    case Problem::Kind::badValue:
        break;
    }
    return problem.text;
}

std::string usageText(const Usage& usage, const std::vector<Option>& table,
                      const std::function<std::string(const char*)>& translate) {
    auto text = [&translate](const char* english) { return translate ? translate(english) : std::string(english); };
    const std::string indent(usage.column, ' ');
    std::string out = usage.intro + "\n";
    for (const Option& o : table) {
        if (!o.help) continue;
        std::string spelling = "  " + std::string(o.names.front());
        if (o.valueName) spelling += " " + text(o.valueName);
        const std::size_t width = displayWidth(spelling);
        // A spelling as wide as the column also moves its text down, so at least one space
        // separates the two and the subtraction cannot wrap. With column 20, --chart FILE and its
        // two leading spaces are 14 wide and get 6 spaces.
        out += spelling + (width < usage.column ? std::string(usage.column - width, ' ') : "\n" + indent);
        for (char c : text(o.help)) out += c == '\n' ? "\n" + indent : std::string(1, c);
        out += '\n';
    }
    return out + "\n" + usage.outro;
}

std::size_t displayWidth(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length)
        columns += wide(decode(text, at, length)) ? 2 : 1;
    return columns;
}

}  // namespace pm48::options
