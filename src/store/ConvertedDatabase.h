#pragma once
// Puts a converted effect database in place: the image file SST25VF04.bin,
// the factory file Factory.VELTRA as its copy, and on request the package
// copy of both for the installer.
#include "files/FileResult.h"
#include "store/EffectFile.h" // kFactoryFileName

#include <cstdint>
#include <string>
#include <vector>

namespace veltra {

inline constexpr char kPackageFolderName[] = "VELTRAFullSystem(PackageFiles)1.0.0-en";

// Replaces SST25VF04.bin and Factory.VELTRA in folder with image, each file
// replaced safely. With packageCopy both also go into the package folder under
// folder (created when missing). Stops at the first file that fails and says
// which; files already written stay written.
FileResult WriteConvertedDatabase(const std::string& folder, const std::vector<std::uint8_t>& image,
                                  bool packageCopy);

// First start: when folder holds no SST25VF04.bin, it becomes a copy of the
// factory file, and so does a missing Factory.VELTRA in folder (for the
// Factory Default menu). A missing factory file changes nothing.
FileResult StartFromFactoryFile(const std::string& folder, const std::string& factoryFile);

} // namespace veltra
