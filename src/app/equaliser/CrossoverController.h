#pragma once
// The high-pass and low-pass filters of the current channel: a corner slider
// (0..29) with its caption and arrows, a slope list (-6..-24 dB/Oct) and the
// On/Bypass pair with its lamps. Every change stores the filter's record,
// designs the filter's sections of the response curve (or flattens them when
// bypassed) and sends the record; CH1+CH2 copies it to CH2 and sends it again.
// The graph's filter handles step the corner through StepCorner.
#include "device/ChannelParameters.h"
#include "scales/ResponseSection.h"
#include "session/OutputRules.h"

#include <QObject>
#include <QString>
#include <array>
#include <optional>

namespace veltra {

class AppContext;
class ResponseState;

class CrossoverController : public QObject
{
    Q_OBJECT
public:
    CrossoverController(AppContext& ctx, ResponseState& response, QObject* parent = nullptr);

    // The corner slider's value set by the operator, an arrow, the graph or a
    // load; the handler runs when it differs from the last value or is 0.
    void SetCorner(PassKind kind, int index);
    // Arrows (MainLeft/MainRight 31 high-pass, 30 low-pass) and graph steps:
    // one step, not past 0..29.
    void StepCorner(PassKind kind, int delta);
    void ArrowReleased(int index, ArrowSide side);
    // A slope chosen from the list (0..3).
    void ChooseSlope(PassKind kind, int slope);
    // "On" / "Bypass": light the lamp, then check / uncheck the hidden box,
    // whose handler runs when its state changes.
    void On(PassKind kind);
    void Bypass(PassKind kind);

    // Loads both filters from the group's records; each control whose value
    // changes runs its handler. Called by the band-list refresh.
    void LoadFromImage(int group);
    // The lamps from the group's bypass flags (the window refresh).
    void ShowLamps(int group);

    int corner(PassKind kind) const { return state(kind).corner; }
    int slope(PassKind kind) const { return state(kind).slope.value_or(0); }
    QString caption(PassKind kind) const; // "1025(Hz)"
    std::optional<bool> active(PassKind kind) const { return state(kind).active; }
    bool onLit(PassKind kind) const { return state(kind).onLit; }
    bool bypassLit(PassKind kind) const { return !state(kind).onLit; }

signals:
    void changed();
    // The filter's stored record changed (the graph moves its handle).
    void filterChanged(PassKind kind);

private:
    struct FilterState
    {
        int corner = 0;
        std::optional<int> slope; // none before the first load
        std::optional<bool> active;
        bool onLit = true;
    };
    const FilterState& state(PassKind kind) const { return filters_[std::size_t(kind)]; }
    FilterState& state(PassKind kind) { return filters_[std::size_t(kind)]; }
    int CurrentGroup() const;
    // The filter's record of the current channel; none for a group out of range.
    CrossoverValues* Record(PassKind kind);
    void CornerChanged(PassKind kind);
    void SetActive(PassKind kind, bool on);
    void Draw(PassKind kind, int cause);
    void StoreAndSend(PassKind kind);

    AppContext& ctx_;
    ResponseState& response_;
    std::array<FilterState, 2> filters_; // by PassKind: low-pass 0, high-pass 1
};

} // namespace veltra
