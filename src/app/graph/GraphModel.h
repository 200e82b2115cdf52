#pragma once
// What the response graph shows for the current channel: the curve segments summed from the
// 19 sections the editors design, and where each handle sits, whether it is shown and which
// picture it wears. Windows draw this; tests read it without pixels.
#include "device/ChannelParameters.h"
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

    // The curve of the sections as they are now (one redraw).
    void SetSections(const ResponseSlots& sections);
    const Segments& segments() const { return segments_; }

    // Handle placement.
    void PlaceBand(int band, const EqBandValues& values);  // mid handle moved: sides follow
    void PlaceBandQ(int band, const EqBandValues& values); // Q changed: sides anew, recorded
    // A band's stored values changed: a new Q places the side handles anew, anything else
    // moves the mid handle with its sides following.
    void BandChanged(int band, const EqBandValues& values);
    // The mid handle (sides following) back on the place of the values last placed.
    void ReturnBandToItsValues(int band);
    void PlaceFilter(PassKind kind, int cornerIndex);
    void MoveMid(int index, HandlePosition position);
    void SetSides(int band, const SideHandles& sides, SideOffsets offsets);

    // Shows the side handles of `band` only (-1: none), or of every band.
    void ShowSidesOf(int band);
    void ShowAllSides();
    // Band handles and their numbers hidden while the equaliser is bypassed.
    void SetEqBypassed(bool bypassed);
    void SetPicture(int code, HandlePicture picture);

    // The handles of one channel: every band and both filters, band 0 current.
    void ShowGroup(const GroupParameters& group);

    const HandleState& mid(int index) const { return mids_[Index(index, kMidHandleCount)]; }
    const HandleState& left(int band) const { return lefts_[Index(band, kBandHandleCount)]; }
    const HandleState& right(int band) const { return rights_[Index(band, kBandHandleCount)]; }
    SideOffsets offsets(int band) const { return offsets_[Index(band, kBandHandleCount)]; }
    // The Q index a band's side handles were last placed for.
    int placedQ(int band) const { return placedQ_[Index(band, kBandHandleCount)]; }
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

    Segments segments_{};
    std::array<int, kBandHandleCount> placedQ_{};
    std::array<HandlePosition, kBandHandleCount> placedMid_{};
    std::array<HandleState, kMidHandleCount> mids_{};
    std::array<HandleState, kBandHandleCount> lefts_{};
    std::array<HandleState, kBandHandleCount> rights_{};
    std::array<SideOffsets, kBandHandleCount> offsets_{};
    std::array<int, 2> corners_{};
    bool eqBypassed_ = false;
    int currentBand_ = 0;
};

} // namespace veltra
