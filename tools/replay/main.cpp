// pm48-replay SCRIPT: runs a scenario against the window in virtual time and
// prints the dumps it asks for as JSON lines. Reads stdin without SCRIPT or
// with "-".
#include <fstream>
#include <iostream>

#include "script.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: pm48-replay [SCRIPT]\n";
        return 2;
    }
    std::ifstream file;
    std::istream* in = &std::cin;
    if (argc == 2 && std::string(argv[1]) != "-") {
        file.open(argv[1]);
        if (!file) {
            std::cerr << "pm48-replay: cannot read " << argv[1] << "\n";
            return 2;
        }
        in = &file;
    }
    try {
        pm48::runScript(*in, std::cout);
    } catch (const pm48::ScriptError& e) {
        std::cout.flush();
        std::cerr << "pm48-replay: " << (argc == 2 ? argv[1] : "stdin") << ": " << e.what() << "\n";
        return 2;
    }
    return 0;
}
