#include "main/Cli.h"

#include <iostream>

namespace ensdf {

int runCli(int, char**) {
    std::cerr << "error: not implemented yet\n";
    return 1;
}

}  // namespace ensdf
