/*
 * Runs ecsum on the command-line arguments, the OVINSTALL variable and the standard streams.
 */
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "EcsumRun.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    return RunEcsum(args, std::getenv("OVINSTALL"), std::cout, std::cerr);
}
