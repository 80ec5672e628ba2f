// Writes the synthetic inputs of the benchmarks (no project code involved).
//   bench_gen decay CARDS OUT.ens      ENSDF decay data set of about CARDS cards
//   bench_gen json BYTES OUT.json      JSON document of the creation's shape
//   bench_gen ecsum DIR NTRANS POINTS  ecsum input file DIR/input.txt and result files

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "Synthetic.h"

static bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "decay" && argc == 4) return writeFile(argv[3], synth::joinLines(synth::decayCards(std::stoul(argv[2])))) ? 0 : 1;
    if (cmd == "json" && argc == 4) return writeFile(argv[3], synth::creationShapedJson(std::stoul(argv[2]))) ? 0 : 1;
    if (cmd == "ecsum" && argc == 5) {
        const std::string dir = argv[2];
        const int n = std::atoi(argv[3]), points = std::atoi(argv[4]);
        std::string input = "Synthetic ecsum benchmark input\nNRN 1\ntype ec\n\nCr-51: " + std::to_string(n) + "\n";
        for (int i = 0; i < n; ++i) {
            const std::string name = "t" + std::to_string(i) + ".ov";
            if (!writeFile(dir + "/results/" + name, synth::ecsumTransition(i, points))) return 1;
            input += "orvane type=ec nuc=Cr-51 level=" + std::to_string(10 * i) + " dir=results/ outf=" + name + "\n";
        }
        return writeFile(dir + "/input.txt", input) ? 0 : 1;
    }
    std::cerr << "usage: bench_gen decay CARDS OUT | json BYTES OUT | ecsum DIR NTRANS POINTS\n";
    return 2;
}
