#pragma once

#include <string>
#include <vector>

namespace tavrin::host {

// The process's arguments without the program path, as UTF-8, in their order. On Windows they come from the
// process command line split by the shell's rules (argc/argv are ignored there); elsewhere from argv.
std::vector<std::string> entryArguments(int argc, char** argv);

} // namespace tavrin::host
