#pragma once
// The band editor and the filters against the emulated amplifier through the
// real socket, sharing one set of response sections as in the window.
#include "app/equaliser/CrossoverController.h"
#include "app/equaliser/EqualizerController.h"
#include "app/equaliser/ResponseState.h"
#include "app/test_output_fixture.h"

namespace veltra::test {

class EqualizerFixture : public OutputFixture
{
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        response = std::make_unique<ResponseState>();
        filters = std::make_unique<CrossoverController>(*ctx, *response);
        equalizer = std::make_unique<EqualizerController>(*ctx, *response, *filters);
    }
    void TearDown() override
    {
        equalizer.reset();
        filters.reset();
        response.reset();
        OutputFixture::TearDown();
    }

    void Use(ChannelSelection selection) { StoreSelection(ctx->image(), selection); }

    // Types text into a band box as the panel forwards it, then Enter.
    void TypeInto(eq::Slider box, const QString& text)
    {
        QString now;
        for (QChar c : text) {
            if (equalizer->KeyPress(box, KeyFor(c))) {
                now += c;
                equalizer->SetBoxText(box, now);
            }
        }
        equalizer->KeyPress(box, EntryKey::Enter);
    }

    // 01 1A ch and the channel's 33 band bytes as they are in the image.
    Bytes EqBandsPayload(int channel) const
    {
        Bytes p{0x01, 0x1A, std::uint8_t(channel)};
        const Bytes block = WorkingBytes(layout::slot::Eq(channel), 33);
        p.insert(p.end(), block.begin(), block.end());
        return p;
    }

    bool Flat(int slot) const { return response->sections()[std::size_t(slot)] == FlatSection(); }

    std::unique_ptr<ResponseState> response;
    std::unique_ptr<CrossoverController> filters;
    std::unique_ptr<EqualizerController> equalizer;
};

} // namespace veltra::test
