#pragma once
// The pink-noise window's state: two generators, each on or bypassed, and one
// level (0..60, shown as level - 60 dB). Every action ends in ApplyPinkNoise,
// which shows the level, stores all three values in the system block and, when
// connected, sends them as one command. The window only renders this state and
// forwards clicks, arrows and keys.
#include "app/widgets/BoxLook.h"
#include "session/OutputRules.h"
#include "session/ParameterEditor.h"

#include <QObject>
#include <QString>
#include <array>

namespace veltra {

class AppContext;

namespace pinknoise {
inline constexpr int kGeneratorCount = 2;
// Level arrows of the window: MainLeft_9 / MainRight_9.
inline constexpr int kLevelArrow = 9;
// A typed level in dB: an optional leading "-" and at least one digit.
// Anything else ("--5", "5-", "", "-") is no number.
std::optional<int> ParseTypedLevel(const QString& text);
} // namespace pinknoise

namespace pinknoise::text {
extern const QString kLevelRange;
} // namespace pinknoise::text

class PinkNoiseController : public QObject
{
    Q_OBJECT
public:
    explicit PinkNoiseController(AppContext& ctx, QObject* parent = nullptr);

    // The window opens: a stored state other than 0 becomes 1 (bypass), for both
    // generators, and is written back so the image holds what is shown and later
    // sent. Nothing is sent.
    void Load();
    // The image changed under the window (undo, recall, retrieval): shows what
    // it holds now, writing and sending nothing.
    void RefreshFromImage();

    // "On" (cmdOn) / "Bypass" (cmdBypass) of generator 0 or 1.
    void On(int generator);
    void Bypass(int generator);
    // Button released on MainLeft_9 / MainRight_9: one step, 0..60.
    void ArrowReleased(ArrowSide side);

    // --- the level box Text1_0 ---
    void SetBoxText(const QString& text);
    // One key press; true when it should go on into the box. Enter never does.
    bool KeyPress(EntryKey key);

    // Shows the level, stores generator states and level, sends when connected.
    void ApplyPinkNoise();

    bool onLit(int generator) const { return !bypassed(generator); }
    bool bypassLit(int generator) const { return bypassed(generator); }
    const QString& boxText() const { return boxText_; }
    bool editing() const { return editing_; }
    int level() const;

signals:
    void changed();

private:
    bool bypassed(int generator) const;
    void SetState(int generator, bool bypass);
    void ConfirmEntry();
    void ShowLevel();

    AppContext& ctx_;
    QString boxText_;
    bool editing_ = false;
};

} // namespace veltra
