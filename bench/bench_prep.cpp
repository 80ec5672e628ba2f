// Writes the update benchmark's files: bench_prep LEVELS DIR gives DIR/base.json
// and DIR/edited.ens (the base's rendering with one gamma intensity changed).

#include <fstream>
#include <iostream>
#include <string>

#include "UpdateInput.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bench_prep LEVELS DIR\n";
        return 2;
    }
    const auto in = synth::updateInput(std::stoul(argv[1]));
    const std::string dir = argv[2];
    std::ofstream(dir + "/base.json", std::ios::binary) << in.base.dump(4);
    std::ofstream(dir + "/edited.ens", std::ios::binary) << synth::joinLines(in.edited);
    std::cout << in.edited.size() << " cards\n";
    return 0;
}
