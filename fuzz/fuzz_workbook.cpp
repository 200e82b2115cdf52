// A workbook as anyone may hand it to the converter: read within the extent
// the conversion uses, then converted. The program reads workbooks in a child
// process because the third-party reader faults on some damaged files; this
// target does the same: a fault (a signal) of the child is what the program
// survives, while an error our sanitizers find in the child (it exits with a
// report) or a conversion that breaks its own rules stops the run.
#include "store/WorkbookConversion.h"
#include "store/XlsWorkbook.h"

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void ReadAndConvert(const std::string& path)
{
    veltra::Workbook book;
    if (!veltra::ReadXlsWorkbook(path, book, veltra::kConversionExtent))
        return;
    const veltra::WorkbookConversion conversion = veltra::ConvertWorkbook(book);
    if (conversion.accepted() != conversion.RefusalMessage().empty())
        std::abort();
    if (conversion.accepted() && conversion.image.size() != veltra::layout::kTransferSize)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader opens by path: the input lives in memory under one.
    const int fd = ::memfd_create("workbook.xls", 0);
    if (fd < 0 || ::write(fd, data, size) != ssize_t(size))
        std::abort();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    const pid_t child = ::fork();
    if (child < 0)
        std::abort();
    if (child == 0) {
        // A fault ends the child by its signal, as it ends the converter.
        std::signal(SIGSEGV, SIG_DFL);
        std::signal(SIGBUS, SIG_DFL);
        ReadAndConvert(path);
        ::_exit(0);
    }
    ::close(fd);
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        std::abort();
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        std::abort(); // a sanitizer's report in the child
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT)
        std::abort(); // a broken rule of the conversion
    return 0;
}
