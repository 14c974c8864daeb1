/*
 * Passes the arguments and standard streams to RunApp.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // With argc 0 nothing is skipped, giving an empty list.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return vl::RunApp(args, std::cout, std::cerr);
}
