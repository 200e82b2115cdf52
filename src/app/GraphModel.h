#pragma once
// What the response graph shows for the current channel: the 19 curve sections and the
// segments drawn from them, and where each handle sits, whether it is shown and which picture
// it wears. Windows draw this; tests read it without pixels.
#include "device/ChannelParameters.h"
#include "scales/FilterCurve.h"
#include "scales/HandleGeometry.h"
#include "scales/ResponseCurve.h"

#include <QObject>
#include <array>

namespace veltra {

inline constexpr int kMidHandleCount = 13; // bands 0..10, high-pass 11, low-pass 12
inline constexpr int kBandHandleCount = 11;

enum class HandlePicture
{
    Normal,
    Dragged, // red
    Released // green, after a drag
};

struct HandleState
{
    HandlePosition position;
    bool visible = true;
    HandlePicture picture = HandlePicture::Normal;
};

class GraphModel : public QObject
{
    Q_OBJECT
public:
    using Segments = std::array<CurveSegment, ResponsePointCount - 1>;

    explicit GraphModel(QObject* parent = nullptr);

    // Stores one section and redraws the whole curve from all slots.
    void Redraw(int slot, const ResponseSlot& section);
    // A flat section into each slot of first..last, each followed by a redraw.
    void Flatten(int first, int last);
    // A crossover filter's sections (or its four flat slots when bypassed), one redraw each.
    void DrawFilter(PassKind kind, const CrossoverValues& filter, FilterRedrawCause cause);

    const ResponseSlots& responseSlots() const { return slots_; }
    const Segments& segments() const { return segments_; }
    // Redraws since the start; one slider step of a band is exactly one.
    int redrawCount() const { return redraws_; }

    // Handle placement.
    void PlaceBand(int band, const EqBandValues& values);  // mid handle moved: sides follow
    void PlaceBandQ(int band, const EqBandValues& values); // Q changed: sides anew, offsets kept
    void PlaceFilter(PassKind kind, int cornerIndex);
    void MoveMid(int index, HandlePosition position);
    void SetSides(int band, const SideHandles& sides, SideOffsets offsets);

    // Shows the side handles of `band` only (-1: none), or of every band.
    void ShowSidesOf(int band);
    void ShowAllSides();
    // Band handles and their numbers hidden while the equaliser is bypassed.
    void SetEqBypassed(bool bypassed);
    void SetPicture(int code, HandlePicture picture);

    // Everything of one channel: every band's section and handles, the filters, band 0 current.
    void ShowGroup(const GroupParameters& group);

    const HandleState& mid(int index) const { return mids_[Index(index, kMidHandleCount)]; }
    const HandleState& left(int band) const { return lefts_[Index(band, kBandHandleCount)]; }
    const HandleState& right(int band) const { return rights_[Index(band, kBandHandleCount)]; }
    SideOffsets offsets(int band) const { return offsets_[Index(band, kBandHandleCount)]; }
    bool eqBypassed() const { return eqBypassed_; }
    int currentBand() const { return currentBand_; }
    void setCurrentBand(int band) { currentBand_ = band; }
    // Corner index each filter handle stands for (0 high-pass, 1 low-pass).
    int cornerIndex(PassKind kind) const { return corners_[kind == PassKind::HighPass ? 0 : 1]; }

signals:
    void curveChanged();
    void handlesChanged();

private:
    static std::size_t Index(int i, int count);
    HandleState& HandleByCode(int code);

    ResponseSlots slots_{};
    Segments segments_{};
    int redraws_ = 0;
    std::array<HandleState, kMidHandleCount> mids_{};
    std::array<HandleState, kBandHandleCount> lefts_{};
    std::array<HandleState, kBandHandleCount> rights_{};
    std::array<SideOffsets, kBandHandleCount> offsets_{};
    std::array<int, 2> corners_{};
    bool eqBypassed_ = false;
    int currentBand_ = 0;
};

} // namespace veltra
