/*
 * Copies argv from index 1 on, unchanged, so a bare program path gives an empty list.
 */
#include "host/platform/CommandLine.h"

namespace tavrin::host {

std::vector<std::string> entryArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return arguments;
}

} // namespace tavrin::host
