// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_options.h"

#include <cmath>
#include <cstdlib>

namespace pm48::log {

// Turns pm48-log's arguments into a CommandLine, or into the text of the first error found.
// parseCommandLine walks the arguments once, and its two lambdas fetch and check the values that
// options take; combinations are judged after the walk. The output format is settled separately,
// on demand: an explicit --format wins, then the extension of the output path, then CSV.
record::Format CommandLine::effectiveFormat() const {
    if (format) return *format;
    if (auto byName = record::formatOfPath(output)) return *byName;
    return record::Format::Csv;
}

namespace {

// Seconds, whole or with a fraction ("0.5", "10"), as milliseconds.
std::optional<std::int64_t> seconds(const std::string& text) {
    // Lets through digits and dots only, since strtod alone would also take signs, exponents,
    // hexadecimal, "inf" and leading spaces.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    double s = std::strtod(text.c_str(), &end);
    // The end check refuses "1.2.3", where strtod stops at the second dot, and a lone ".". The
    // upper limit keeps the milliseconds at 1e12 or less, well within 64 bits.
    if (end != text.c_str() + text.size() || !std::isfinite(s) || s > 1e9) return std::nullopt;
    return static_cast<std::int64_t>(std::llround(s * 1000));
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine p;
    CommandLine& c = p.line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Steps i past the value so the loop does not read it as an option. The reference a still
        // names the option afterwards, which the error texts rely on.
        auto value = [&] {
            if (i + 1 >= args.size()) {
                p.error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        auto secondsValue = [&](std::int64_t& out, bool zeroAllowed) {
            if (!value()) return false;
            auto ms = seconds(v);
            // Zero is tested after rounding to milliseconds, so "0.0004" is refused as well where
            // 0 is not allowed.
            if (!ms || (*ms == 0 && !zeroAllowed)) {
                p.error = a + " takes a number of seconds" + (zeroAllowed ? "" : " above 0") + ", not '" + v + "'";
                return false;
            }
            out = *ms;
            return true;
        };
        if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else if (a == "-o") {
            if (!value()) return p;
            c.output = v == "-" ? "" : v;
        } else if (a == "--format") {
            if (!value()) return p;
            c.format = record::parseFormat(v);
            if (!c.format) {
                p.error = "--format takes csv or jsonl, not '" + v + "'";
                return p;
            }
        } else if (a == "--every") {
            if (!secondsValue(c.everyMs, false)) return p;
        } else if (a == "--duration") {
            std::int64_t ms = 0;
            if (!secondsValue(ms, false)) return p;
            c.durationMs = ms;
        } else if (a == "--count") {
            if (!value()) return p;
            char* end = nullptr;
            long long n = std::strtoll(v.c_str(), &end, 10);
            // The digit check refuses the sign and leading spaces that strtoll accepts. A number
            // too large for it comes back as the largest long long.
            if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos || *end || n < 1) {
                p.error = "--count takes a whole number of rows above 0, not '" + v + "'";
                return p;
            }
            c.count = n;
        } else if (a == "--port") {
            if (!value()) return p;
            c.port = v;
        } else if (a == "--wait") {
            if (!secondsValue(c.waitMs, true)) return p;
        } else if (a == "--raw") {
            if (!value()) return p;
            c.raw = v;
        } else if (a == "--force") {
            c.force = true;
        } else if (a == "--append") {
            c.append = true;
        } else if (a == "--quiet") {
            c.quiet = true;
        } else {
            p.error = "unknown option '" + a + "' (try --help)";
            return p;
        }
    }
    // Checked after the loop so that the order of the options does not matter. "-o -" leaves
    // output empty, so --append is refused with it too.
    if (c.force && c.append) p.error = "--force and --append do not go together";
    else if (c.append && c.output.empty()) p.error = "--append needs -o FILE";
    return p;
}

}  // namespace pm48::log
