#pragma once
// The preset and effect-file controllers over a context with its own data
// folder, scripted dialogs and a window stand-in that counts what it was asked.
#include "session/EffectFileController.h"
#include "session/PresetController.h"
#include "test_sync_harness.h"

namespace veltra::test {

struct PresetFixture
{
    PresetFixture()
    {
        PresetWindowHooks hooks;
        hooks.refreshFromImage = [this] { ++refreshCalls; };
        hooks.fillPresetLists = [this] { ++fillCalls; };
        hooks.showPresetName = [this](const QString& name) { label = name; };
        presets = std::make_unique<PresetController>(h.ctx, h.sync, hooks);
        files = std::make_unique<EffectFileController>(h.ctx, h.sync, hooks);
    }

    QString dataFile(const QString& name) const { return h.folder.path() + "/" + name; }
    QString imagePath() const { return dataFile("SST25VF04.bin"); }

    SyncHarness h;
    int refreshCalls = 0;
    int fillCalls = 0;
    QString label;
    std::unique_ptr<PresetController> presets;
    std::unique_ptr<EffectFileController> files;
};

// An image whose every byte says where it lies, with the system values and
// limiter bytes a recall keeps as they are.
inline Bytes PatternImage(std::size_t size = 6912, int salt = 0)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t((i * 7 + std::size_t(salt)) % 251);
    bytes[1] = 0;
    bytes[7] = 0;
    bytes[8] = 0;
    bytes[9] = 40;
    bytes[10] = 80;
    for (int n = 0; n <= 10; ++n)
        std::fill_n(bytes.begin() + 512 + 256 * n + 228, 24, 0); // limiter records
    return bytes;
}

inline Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count)
{
    Bytes out(count, 0);
    for (std::size_t i = 0; i < count && from + i < bytes.size(); ++i)
        out[i] = bytes[from + i];
    return out;
}

} // namespace veltra::test
