// veltra-image: shows or compares parameter images and effect files.
#include "tools/ImageTool.h"

#include <iostream>

int main(int argc, char** argv)
{
    return veltra::tools::RunImageTool(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                       std::cerr);
}
