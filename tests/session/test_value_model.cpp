// The value model against the emulated amplifier: keys set from any front end land in the
// amplifier's flash exactly as the window's controls put them there, a refused value sends
// nothing, and every observer hears every change with its origin.
#include "emulator/FactoryFlash.h"
#include "session/ChannelSelection.h"
#include "support/EmulatedSession.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace veltra::test {
namespace {

using Bytes = std::vector<uint8_t>;

// The working slot's offsets of the values the tests change (CH1 = group 0, CH2 = group 1).
constexpr std::size_t kWorkingSlot = 512;
std::size_t BandGainAt(int group, int band)
{
    return kWorkingSlot + 33 * std::size_t(group) + 3 * std::size_t(band);
}

struct Notice
{
    QStringList keys;
    Origin origin;
    quint64 sequence;
};

struct ValueModelTest : ::testing::Test, EmulatedSession
{
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConnectAndRetrieve());
        QObject::connect(&session.values(), &ValueModel::changed, &session.values(),
                         [this](const QStringList& keys, Origin origin, quint64 sequence) {
                             notices.push_back({keys, origin, sequence});
                         });
    }
    // The amplifier's flash once everything sent so far has arrived.
    Bytes Flash()
    {
        EXPECT_TRUE(amp.hasAllSentBy(session.context().channel()));
        return amp.emu->flash();
    }
    // Offsets where two flashes differ.
    static std::vector<std::size_t> Differences(const Bytes& a, const Bytes& b)
    {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i])
                at.push_back(i);
        return at;
    }

    std::vector<Notice> notices;
};

TEST_F(ValueModelTest, ABothKeySetsThatOneFieldOfEachChannelAndNoOtherByte)
{
    // CH2's bands differ from CH1's first, so a copy of CH1's record would show.
    ASSERT_TRUE(session.values().Set("ch2.eq.1.gain", "-4", Origin::CommandLine).taken);
    ASSERT_TRUE(session.values().Set("ch2.limiter.knee", "3", Origin::CommandLine).taken);
    ASSERT_TRUE(session.values().Set("ch1.limiter.knee", "2", Origin::CommandLine).taken);
    const Bytes before = Flash();

    const SetOutcome gain = session.values().Set("both.eq.2.gain", "3", Origin::CommandLine);
    EXPECT_TRUE(gain.taken);
    EXPECT_EQ(gain.said, "both.eq.2.gain set to 3.0 dB on CH1 and CH2");
    const SetOutcome threshold =
        session.values().Set("both.limiter.threshold", "-61", Origin::CommandLine);
    EXPECT_TRUE(threshold.taken);
    const Bytes after = Flash();

    // Band 2's gain byte of each channel, and each channel's threshold byte: nothing else.
    const std::size_t threshold1 = kWorkingSlot + 228, threshold2 = kWorkingSlot + 234;
    EXPECT_EQ(
        Differences(before, after),
        (std::vector<std::size_t>{BandGainAt(0, 1), BandGainAt(1, 1), threshold1, threshold2}));
    EXPECT_EQ(after[BandGainAt(0, 1)], 15);
    EXPECT_EQ(after[BandGainAt(1, 1)], 15);
    EXPECT_EQ(int8_t(after[BandGainAt(1, 0)]), -20) << "CH2's band 1 keeps its own gain";
    EXPECT_EQ(after[threshold1], 14);
    EXPECT_EQ(after[threshold2], 14);
}

TEST_F(ValueModelTest, ARefusedValueSendsNothingAndABatchWithOneRefusalSetsNothing)
{
    ASSERT_TRUE(amp.clearAfter(session.context().channel()));
    const SetOutcome refused = session.values().Set("ch1.eq.3.gain", "11", Origin::Network);
    EXPECT_FALSE(refused.taken);
    EXPECT_EQ(refused.said, "ch1.eq.3.gain: 11 is outside the range -10 to 10 dB");
    const auto batch = session.values().Set(
        {{"ch1.delay", "2"}, {"ch1.eq.3.q", "12"}, {"ch9.delay", "1"}}, Origin::Network);
    ASSERT_EQ(batch.size(), 2u) << "each refusal is named, the taken value is not set";
    EXPECT_EQ(batch[0].key, "ch1.eq.3.q");
    EXPECT_EQ(batch[1].key, "ch9.delay");
    EXPECT_TRUE(amp.hasAllSentBy(session.context().channel()));
    EXPECT_EQ(amp.count({0x01}), 0u);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(session.values().Get("ch1.delay")->text, "0");
}

TEST_F(ValueModelTest, QAndFrequencyAreTakenByOneRuleAndSaid)
{
    struct Case
    {
        const char* key;
        const char* value;
        const char* said;
        const char* read;
    } cases[] = {
        {"ch1.eq.6.q", "0.3", "ch1.eq.6.q set to 0.65 Q (the lowest Q a band keeps)", "0.65"},
        {"ch1.eq.6.q", "1.41", "ch1.eq.6.q set to 1.45 Q (nearest step to 1.41)", "1.45"},
        {"ch1.eq.6.freq", "19000", "ch1.eq.6.freq set to 19460 Hz (nearest step to 19000)",
         "19460"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(session.values().Set(c.key, c.value, Origin::CommandLine).said, c.said);
        EXPECT_EQ(session.values().Get(c.key)->text, c.read);
    }
    // The band's next edit keeps the Q it was given.
    ASSERT_TRUE(session.values().Set("ch1.eq.6.q", "0.3", Origin::CommandLine).taken);
    ASSERT_TRUE(session.values().Set("ch1.eq.6.gain", "1", Origin::CommandLine).taken);
    EXPECT_EQ(session.values().Get("ch1.eq.6.q")->text, "0.65");
}

TEST_F(ValueModelTest, ObserversHearEveryChangeWithItsOriginInOrder)
{
    // A second observer, as a second front end would be.
    std::vector<Notice> other;
    QObject::connect(&session.values(), &ValueModel::changed, &session.values(),
                     [&](const QStringList& keys, Origin origin, quint64 sequence) {
                         other.push_back({keys, origin, sequence});
                     });
    ASSERT_TRUE(session.values().Set("ch2.eq.4.gain", "2", Origin::Network).taken);
    // The window's controls still edit through the editor.
    StoreSelection(session.image(), ChannelSelection::CH1);
    session.image().parameters().groups[0].delay = 2.5f;
    session.editor().Edit(ChannelField::Delay, 0);
    ASSERT_TRUE(session.values().Set("both.delay", "3", Origin::CommandLine).taken);
    // The same value again changes nothing and is told to nobody.
    ASSERT_TRUE(session.values().Set("ch2.eq.4.gain", "2", Origin::Network).taken);

    for (const auto* heard : {&notices, &other}) {
        ASSERT_EQ(heard->size(), 3u);
        EXPECT_EQ((*heard)[0].keys, QStringList{"ch2.eq.4.gain"});
        EXPECT_EQ((*heard)[0].origin, Origin::Network);
        EXPECT_EQ((*heard)[1].keys, QStringList{"ch1.delay"});
        EXPECT_EQ((*heard)[1].origin, Origin::Window);
        EXPECT_EQ((*heard)[2].keys, (QStringList{"ch1.delay", "ch2.delay"}));
        EXPECT_EQ((*heard)[2].origin, Origin::CommandLine);
        for (std::size_t i = 1; i < heard->size(); ++i)
            EXPECT_EQ((*heard)[i].sequence, (*heard)[i - 1].sequence + 1);
    }
}

TEST_F(ValueModelTest, TheWindowsLinkCopiesCh1sRecordOnlyWhereItIsFollowed)
{
    StoreSelection(session.image(), ChannelSelection::Both);
    ASSERT_TRUE(session.values().Set("ch1.eq.2.gain", "1", Origin::Network).taken);
    EXPECT_EQ(session.values().Get("ch2.eq.2.gain")->text, "1.0") << "linked: CH2 follows";

    session.values().setLinkRule(ValueModel::LinkRule::None);
    ASSERT_TRUE(session.values().Set("ch1.eq.2.gain", "2", Origin::CommandLine).taken);
    EXPECT_EQ(session.values().Get("ch2.eq.2.gain")->text, "1.0") << "no window, no link";
}

} // namespace
} // namespace veltra::test
