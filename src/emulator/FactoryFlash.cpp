/*
 * Builds the built-in factory image of the parameter flash and chooses between it and a factory
 * file for a new flash. The image is 0xFF (erased) apart from a zeroed system header holding
 * preset, volume and pink-noise values. WriteSlot fills each slot and its second copy with a
 * neutral set for every group. The image also holds the preset names and the database stamp.
 * NewFlashContent uses the image only when no factory file path is given.
 */
#include "emulator/FactoryFlash.h"

#include "device/ImageLayout.h"
#include "device/ValueCodec.h"
#include "files/SafeFile.h"
#include "scales/ValueTables.h"

#include <cmath>
#include <cstring>

namespace veltra::emulator {

namespace {

namespace L = layout;

// The values of the factory workbook (data/factory), which says why: octave
// band centres on the frequency scale, the scale's end left free.
constexpr double kBandCentres[L::kBandCount] = {31.5, 63,   125,  250,   500,  1000,
                                                2018, 4000, 8000, 12640, 16000};
constexpr std::uint8_t kFactoryQ = 14;         // Q 1.65
constexpr std::uint8_t kMasterVolume = 60;     // of 80
constexpr std::uint8_t kPinkNoiseLevel = 40;   // -20 dB
constexpr float kOutputVolume = 80.0f;         // full output, the master sets the level
constexpr std::uint8_t kLowPassTopCorner = 29; // 6000 Hz

// Linear search over the equaliser index range for the table entry closest to hz. Only a strictly
// smaller distance replaces best, so a tie keeps the lower index.
std::uint8_t NearestFrequencyIndex(double hz)
{
    int best = EqFrequencyIndexMin;
    for (int i = EqFrequencyIndexMin; i <= EqFrequencyIndexMax; ++i)
        if (std::fabs(FrequencyTable[std::size_t(i)] - hz) <
            std::fabs(FrequencyTable[std::size_t(best)] - hz))
            best = i;
    return std::uint8_t(best);
}

void WriteSlot(std::vector<std::uint8_t>& flash, L::Address base)
{
    std::uint8_t* slot = flash.data() + base;
    // The whole slot is zeroed first, so any byte not set below reads 0 instead of the 0xFF of the
    // surrounding image.
    std::memset(slot, 0, L::kSlotSize);
    for (int g = 0; g < L::kGroupCount; ++g) {
        for (int b = 0; b < L::kBandCount; ++b) {
            std::uint8_t* band = slot + L::slot::EqBand(g, b);
            band[L::band::kGain] = codec::EncodeGainStep(0);
            // Band b takes the index whose FrequencyTable value is nearest kBandCentres[b]; for b
            // = 0 that is the entry closest to 31.5 Hz.
            band[L::band::kFrequency] = NearestFrequencyIndex(kBandCentres[b]);
            band[L::band::kQ] = kFactoryQ;
        }
        std::uint8_t* highPass = slot + L::slot::HighPass(g);
        highPass[L::crossover::kCorner] = 0;
        highPass[L::crossover::kSlope] = 1; // -12 dB/Oct
        highPass[L::crossover::kBypass] = 1;
        highPass[L::crossover::kFourth] = L::crossover::kFourthByteValue;
        std::uint8_t* lowPass = slot + L::slot::LowPass(g);
        lowPass[L::crossover::kCorner] = kLowPassTopCorner;
        lowPass[L::crossover::kSlope] = 1;
        lowPass[L::crossover::kBypass] = 1;
        lowPass[L::crossover::kFourth] = L::crossover::kFourthByteValue;
        slot[L::slot::EqBypass(g)] = 0;
        // Delay and volume are stored as 4 bytes from the codec's float encoding and are copied
        // with memcpy, not through a float pointer.
        const auto delay = codec::FloatToBytes(0.0f);
        std::memcpy(slot + L::slot::Delay(g), delay.data(), 4);
        const auto volume = codec::FloatToBytes(kOutputVolume);
        std::memcpy(slot + L::slot::Volume(g), volume.data(), 4);
        slot[L::slot::Phase(g)] = 0;
        std::uint8_t* limiter = slot + L::slot::Limiter(g);
        limiter[L::limiter::kThreshold] = 75; // 0 dB
        limiter[L::limiter::kRatio] = 20;     // 10:1
        limiter[L::limiter::kAttack] = 9;     // 10 ms
        limiter[L::limiter::kRelease] = 9;    // 100 ms
        limiter[L::limiter::kKnee] = 0;
        limiter[L::limiter::kOff] = 1;
    }
}

} // namespace

std::vector<std::uint8_t> FactoryFlash()
{
    // Everything outside the header, the slots, the names and the stamp keeps this 0xFF fill,
    // which reads like erased flash.
    std::vector<std::uint8_t> flash(kFactoryFlashSize, 0xFF);

    std::memset(flash.data(), 0, L::kSystemHeaderSize);
    flash[L::sys::kCurrentPreset] = 0;
    flash[L::sys::kSelectedGroup] = 0;
    flash[L::sys::kLinkFlag] = 0;
    flash[L::sys::kMasterVolume] = kMasterVolume;
    flash[L::sys::kMasterVolumeLimit] = L::kMaxMasterVolume;
    flash[L::sys::kPinkNoise1] = 1;
    flash[L::sys::kPinkNoise2] = 1;
    flash[L::sys::kPinkNoiseLevel] = kPinkNoiseLevel;

    for (int n = 0; n < L::kSlotCount; ++n) {
        WriteSlot(flash, L::SlotBase(n));
        // The slot and its second copy get the same content.
        WriteSlot(flash, L::SecondCopySlotBase(n));
    }
    for (int k = 1; k <= L::kPresetCount; ++k) {
        const std::string name = FactoryPresetName(k);
        // Exactly kPresetNameSize bytes are copied from the name, so FactoryPresetName must return
        // at least that many characters.
        std::memcpy(flash.data() + L::PresetNameAddress(k), name.data(), L::kPresetNameSize);
    }
    std::memcpy(flash.data() + L::kDatabaseStampAddress, kFactoryDatabaseStamp,
                L::kDatabaseStampSize);
    return flash;
}

FileResult NewFlashContent(const std::string& factoryFile, std::vector<std::uint8_t>& content)
{
    if (factoryFile.empty()) {
        content = FactoryFlash();
        return FileResult::Success();
    }
    // A given factory file is read whole, bounded by kFlashSize rather than by kFactoryFlashSize.
    return ReadWholeFile(factoryFile, content, false, L::kFlashSize);
}

} // namespace veltra::emulator
