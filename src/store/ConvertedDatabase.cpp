/*
 * Writes a converted image as both the image file and the factory file, optionally again in a
 * package subfolder, and seeds a folder's missing copies from a factory file on first start. Every
 * write goes through WriteFileAtomically, and each function returns the first failing FileResult.
 */
#include "store/ConvertedDatabase.h"

#include "device/ImageLayout.h"
#include "files/OwnFolder.h"
#include "files/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace veltra {
namespace {

bool Exists(const std::string& path)
{
    // Any stat failure, not only a missing path, makes Exists return false.
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0;
}

FileResult WriteBoth(const std::string& folder, const std::vector<std::uint8_t>& image)
{
    // The factory file is derived from the image file: same bytes, written
    // after it, so a failure leaves no factory file newer than the image.
    for (const char* name : {layout::kImageFileName, kFactoryFileName})
        if (FileResult r = WriteFileAtomically(folder + "/" + name, image); !r)
            return r;
    return FileResult::Success();
}

} // namespace

FileResult WriteConvertedDatabase(const std::string& folder, const std::vector<std::uint8_t>& image,
                                  bool packageCopy)
{
    if (FileResult r = WriteBoth(folder, image); !r)
        return r;
    if (!packageCopy)
        return FileResult::Success();
    const std::string package = folder + "/" + kPackageFolderName;
    // A non-empty text means the package path is refused, and nothing is created or written there.
    if (const std::string refused = files::RefuseLinkedFolder(package); !refused.empty())
        return FileResult::Failure(refused);
    // An existing package folder is accepted; a new one gets 0777 as reduced by the process umask.
    if (::mkdir(package.c_str(), 0777) != 0 && errno != EEXIST)
        return FileResult::Failure("Cannot create " + package + ": " + std::strerror(errno));
    return WriteBoth(package, image);
}

FileResult StartFromFactoryFile(const std::string& folder, const std::string& factoryFile)
{
    const std::string imageFile = folder + "/" + layout::kImageFileName;
    const std::string folderFactory = folder + "/" + kFactoryFileName;
    const bool needImage = !Exists(imageFile);
    const bool needFactory = !Exists(folderFactory);
    // Nothing is written when both copies exist or the factory file is absent.
    if ((!needImage && !needFactory) || !Exists(factoryFile))
        return FileResult::Success();
    std::vector<std::uint8_t> bytes;
    if (FileResult r = ReadWholeFile(factoryFile, bytes, false, layout::kFlashSize); !r)
        return r;
    // The image file is written before the folder's factory copy; a failure there leaves the
    // factory copy unwritten.
    if (needImage)
        if (FileResult r = WriteFileAtomically(imageFile, bytes); !r)
            return r;
    if (needFactory)
        return WriteFileAtomically(folderFactory, bytes);
    return FileResult::Success();
}

} // namespace veltra
