// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program's command line as one table: each row is an option's spellings,
// its value, its line in --help and what taking it does. The same rows parse
// the arguments and print the usage, so the two cannot drift apart. Free of
// Qt: the simulator and the scenario player link it too.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Marks a usage text for Qt's lupdate, which reads the source for this name;
// the programs that translate look the text up in their own context. The
// same definition as Qt's, so the two may meet in one file.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace pm48::options {

struct Option {
    std::vector<std::string> names;   // every spelling; the usage shows the first
    const char* valueName = nullptr;  // "FILE": the option takes a value; nullptr: a switch
    const char* help = nullptr;       // its text in the usage, '\n' between lines; nullptr: not shown
    bool separateValue = true;        // the value may be the next argument
    bool equalsValue = false;         // the value may follow a '=': --chart=FILE
    bool emptyIsMissing = false;      // NAME= with nothing after it lacks its value
    bool endsLine = false;            // what follows is not read (--help, --version)
    // Takes the value ("" for a switch); returns what is wrong with it, or "".
    std::function<std::string(const std::string& value)> take = nullptr;
};

struct Problem {
    enum class Kind { unknown, missingValue, badValue };
    Kind kind;
    std::string argument;  // as given; for a missing value, the option as spelled before any '='
    std::string text;      // for a bad value: what the option's take said
};

// A word that is no option, for a program that takes some (a script's
// name); returns what is wrong, or "". Without one, such a word is unknown.
using Operand = std::function<std::string(const std::string& word)>;

// Reads args (without the program's name) from the first to the end, or to
// an option that ends the line; the first problem stops it.
std::optional<Problem> parse(const std::vector<Option>& table, const std::vector<std::string>& args,
                             const Operand& operand = nullptr);

// The English texts of pm48-sim and pm48-log for a problem: "--x needs a
// value", "unknown option '--x' (try --help)", or the bad value's own text.
std::string problemText(const Problem& problem);

// The usage: intro, a blank line, one row for each shown option (its first
// spelling and value name, its text from the column on; a spelling longer
// than the column puts the text on the next line), a blank line, outro.
// translate turns each English text of the table into the user's language;
// columns are counted as a terminal shows them (a CJK character takes two).
struct Usage {
    std::string intro;
    std::string outro;
    std::size_t column;  // where the texts begin, counted from the line's start
};
std::string usageText(const Usage& usage, const std::vector<Option>& table,
                      const std::function<std::string(const char*)>& translate = nullptr);

// Columns of UTF-8 text on a terminal.
std::size_t displayWidth(std::string_view text);

}  // namespace pm48::options
