// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz body without libFuzzer, for every build: the built-in seeds, every
// file in the corpus directories given, then a fixed pseudo-random stream of
// inputs. A broken invariant aborts and names the input.
//   pm48_core_fuzz_smoke [--random N] DIR...
//   pm48_core_fuzz_smoke --write-seeds DIR     (writes the seed files)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core_fuzz_body.h"
#include "core_fuzz_seeds.h"

namespace {

namespace fs = std::filesystem;
using pm48::fuzz::runInput;
using pm48::fuzz::setInputLabel;

// A few seconds' worth in a RelWithDebInfo build.
constexpr long kDefaultRandomInputs = 20000;

struct SplitMix64 {
    std::uint64_t s;
    std::uint64_t next() {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

int writeSeeds(const fs::path& dir) {
    fs::create_directories(dir);
    for (const auto& [name, data] : pm48::fuzz::seedInputs()) {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (dir / name).c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--write-seeds") return writeSeeds(args[1]);
    long randomInputs = kDefaultRandomInputs;
    std::vector<fs::path> dirs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--random" && i + 1 < args.size())
            randomInputs = std::strtol(args[++i].c_str(), nullptr, 10);
        else
            dirs.emplace_back(args[i]);
    }

    long runs = 0;
    for (const auto& [name, data] : pm48::fuzz::seedInputs()) {
        setInputLabel("seed " + name);
        runInput(data.data(), data.size());
        ++runs;
    }
    for (const fs::path& dir : dirs) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            setInputLabel(file.string());
            runInput(data.data(), data.size());
            ++runs;
        }
    }
    // Every other input is a seed with a few bytes changed and random events
    // after it, which reaches an open port and accepted frames far more often.
    const auto seeds = pm48::fuzz::seedInputs();
    SplitMix64 rng{0x504D3438};
    std::vector<std::uint8_t> data;
    for (long n = 0; n < randomInputs; ++n) {
        std::vector<std::uint8_t> tail(rng.next() % 2049);
        for (auto& b : tail) b = static_cast<std::uint8_t>(rng.next());
        if (n % 2 == 0) {
            data = tail;
        } else {
            data = seeds[static_cast<std::size_t>(n / 2) % seeds.size()].second;
            for (int k = 0, flips = static_cast<int>(rng.next() % 4); k < flips; ++k)
                data[2 + rng.next() % (data.size() - 2)] = static_cast<std::uint8_t>(rng.next());
            data.insert(data.end(), tail.begin(), tail.end());
        }
        setInputLabel("pseudo-random #" + std::to_string(n));
        runInput(data.data(), data.size());
        ++runs;
    }
    std::printf("core fuzz smoke: %ld inputs, every invariant held\n", runs);
    return 0;
}
