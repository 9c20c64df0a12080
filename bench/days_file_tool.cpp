// Writes a days file of `count` marks (days_file_text.h) to `file`, for the benchmarks that start
// the program from a script.
// Usage: days_file_tool <count> <file>

#include "days_file_text.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: days_file_tool <count> <file>\n";
        return 2;
    }
    std::ofstream file(argv[2], std::ios::binary);
    file << DaysFileText(std::atoi(argv[1]));
    file.close();
    if (!file) {
        std::cerr << "days_file_tool: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
