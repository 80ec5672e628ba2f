// Entry point of tabulon; the command line lives in the library so tests can drive it.
#include "main/Cli.h"

int main(int argc, char** argv) { return ensdf::runCli(argc, argv); }
