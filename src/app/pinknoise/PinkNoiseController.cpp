/*
 * Keeps the pink-noise window's state on the parameter image: generator flags and level live in
 * its system block, while the box text and editing flag live here. Every user action (On, Bypass,
 * an arrow, a confirmed entry) ends in ApplyPinkNoise, which redraws the box, emits changed and
 * calls the editor's EditPinkNoise; Load and RefreshFromImage only show and emit.
 */
#include "app/pinknoise/PinkNoiseController.h"

#include "device/ImageLayout.h"
#include "scales/ValueFormats.h"
#include "scales/ValueTables.h"
#include "session/AppContext.h"

#include <algorithm>

namespace veltra {

namespace pinknoise::text {
const QString kLevelRange =
    QStringLiteral("The input number is beyound，Please type in number form -60 to 0！");
} // namespace pinknoise::text

namespace pinknoise {

// Digits are summed by hand and capped at 1000000, so a long string stays out of range instead of
// overflowing; "-007" yields -7 and "-0" yields 0.
std::optional<int> ParseTypedLevel(const QString& text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringView digits = QStringView(text).mid(negative ? 1 : 0);
    if (digits.isEmpty())
        return std::nullopt;
    int value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Anything past a few digits is far out of range; stop before int overflows.
        value = std::min(value * 10 + (c.unicode() - '0'), 1000000);
    }
    return negative ? -value : value;
}

} // namespace pinknoise

using namespace pinknoise;

PinkNoiseController::PinkNoiseController(AppContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx)
{
}

int PinkNoiseController::level() const
{
    return ctx_.image().parameters().system.pinkNoiseLevel;
}

bool PinkNoiseController::bypassed(int generator) const
{
    const SystemValues& sys = ctx_.image().parameters().system;
    return (generator == 0 ? sys.pinkNoise1 : sys.pinkNoise2) != 0;
}

// Writes the flag to the parameters struct that bypassed() reads and, as a byte, to the
// generator's offset in the image.
void PinkNoiseController::SetState(int generator, bool bypass)
{
    SystemValues& sys = ctx_.image().parameters().system;
    (generator == 0 ? sys.pinkNoise1 : sys.pinkNoise2) = bypass ? 1 : 0;
    ctx_.image().SetByte(generator == 0 ? layout::sys::kPinkNoise1 : layout::sys::kPinkNoise2,
                         bypass ? 1 : 0);
}

void PinkNoiseController::ShowLevel()
{
    boxText_ = QString::fromStdString(PinkNoiseLevelText(level()));
    editing_ = false;
}

void PinkNoiseController::Load()
{
    ShowLevel();
    // Writing back what bypassed() reports turns any nonzero stored flag into 1.
    for (int g = 0; g < kGeneratorCount; ++g)
        SetState(g, bypassed(g));
    emit changed();
}

void PinkNoiseController::RefreshFromImage()
{
    ShowLevel();
    emit changed();
}

void PinkNoiseController::On(int generator)
{
    if (generator < 0 || generator >= kGeneratorCount)
        return;
    SetState(generator, false);
    ApplyPinkNoise();
}

void PinkNoiseController::Bypass(int generator)
{
    if (generator < 0 || generator >= kGeneratorCount)
        return;
    SetState(generator, true);
    ApplyPinkNoise();
}

void PinkNoiseController::ArrowReleased(ArrowSide side)
{
    const int step = side == ArrowSide::Right ? 1 : -1;
    // Clamped before narrowing to uint8: at level 0 a Left step gives -1, which is stored as 0
    // instead of wrapping.
    ctx_.image().parameters().system.pinkNoiseLevel =
        std::uint8_t(std::clamp(level() + step, 0, PinkNoiseLevelMax));
    // Sent even when the level is already at its end.
    ApplyPinkNoise();
}

void PinkNoiseController::SetBoxText(const QString& text)
{
    // Unchanged text returns early, so the window's call before every key changes nothing.
    if (boxText_ == text)
        return;
    boxText_ = text;
    // Changed without a key (cut, delete, paste, a screen reader): Enter judges it too.
    editing_ = true;
    emit changed();
}

bool PinkNoiseController::KeyPress(EntryKey key)
{
    switch (key) {
    case EntryKey::Enter:
        if (editing_)
            ConfirmEntry();
        return false;
    case EntryKey::Digit:
    case EntryKey::Minus:
    case EntryKey::Backspace:
        editing_ = true;
        emit changed();
        return true;
    default:
        return false;
    }
}

void PinkNoiseController::ConfirmEntry()
{
    const std::optional<int> typed = ParseTypedLevel(boxText_);
    // A refused entry keeps the text and editing_, so the user can correct it. A valid one stores
    // the maximum plus the typed dB: with a maximum of 60, typing -12 stores 48 and typing 0
    // stores 60.
    if (!typed || *typed < -PinkNoiseLevelMax || *typed > 0) {
        ctx_.dialogs().message(Dialogs::Icon::Warning, QStringLiteral("warning"),
                               text::kLevelRange);
        return;
    }
    ctx_.image().parameters().system.pinkNoiseLevel = std::uint8_t(PinkNoiseLevelMax + *typed);
    ApplyPinkNoise();
}

void PinkNoiseController::ApplyPinkNoise()
{
    ShowLevel();
    emit changed();
    ctx_.editor().EditPinkNoise();
}

} // namespace veltra
