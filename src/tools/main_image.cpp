// veltra-image: shows or compares parameter images and effect files, and
// converts workbooks.
#include "tools/ImageTool.h"

#include <QCoreApplication>
#include <iostream>

int main(int argc, char** argv)
{
    // The conversion runs the workbook reader as a child process of its own.
    QCoreApplication application(argc, argv);
    return veltra::tools::RunImageTool(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                       std::cerr);
}
