#pragma once
// Effect files: byte-for-byte copies of the image file, recognised only by the
// ending ".VELTRA" of their name (exact case). Loading one replaces the image
// file through the staging folder FeedBack.
#include "files/FileResult.h"

#include <string>

namespace veltra {

inline constexpr char kEffectSuffix[] = ".VELTRA";
inline constexpr char kStagingFolderName[] = "FeedBack";
inline constexpr char kFactoryFileName[] = "Factory.VELTRA";

// The file name (without its folder) ends in ".VELTRA": in exactly that case
// as the window takes it, or in any letter case as people type it.
enum class SuffixCase
{
    Exact,
    Any
};
bool HasEffectSuffix(const std::string& path, SuffixCase letters = SuffixCase::Exact);

// A file that could hold an image: it exists, is not empty and is no larger
// than the amplifier's flash. Its contents are not examined.
FileResult CheckImageFile(const std::string& path);

// A file that can be taken as the image: as CheckImageFile, and holding at
// least the 6912 bytes of a database, so that taking it and sending it to the
// amplifier cannot overwrite every preset with what a short file lacks.
FileResult CheckEffectFile(const std::string& path);

} // namespace veltra
