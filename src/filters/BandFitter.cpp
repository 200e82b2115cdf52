/*
 * Chooses the device EQ band values whose summed peaking curves come closest to an asked curve,
 * where closeness means the largest difference first and the RMS difference second. A continuous
 * fit over each band's log frequency, gain and log Q starts from the copied bands, first places
 * flat bands at the worst gaps, then runs damped Gauss-Newton steps whose weights follow ever
 * higher p-norms. Its result is snapped to the device's index grid and refined by a neighbour
 * search on the indices. The same search also runs from the copied bands, and FitBands keeps
 * whichever of the copied bands and the two searched sets measures closest; a progress callback
 * can stop the work early.
 */
#include "filters/BandFitter.h"

#include "device/ValueCodec.h"
#include "filters/BandsCurve.h"
#include "scales/ValueConversions.h"
#include "scales/ValueTables.h"

#include <algorithm>
#include <cmath>

namespace veltra::filters {

namespace {

constexpr int BandCount = layout::kBandCount;
// Band b sits at 3b (log Hz), 3b+1 (gain dB) and 3b+2 (log Q); on the log scales a step scales
// frequency and Q by a ratio.
constexpr int ParamCount = 3 * BandCount; // per band: log frequency, gain dB, log Q
constexpr double MaxGainDb = 10;
constexpr double MinQ = 0.65;  // Q index EqEditorQIndexMin
constexpr double MaxQ = 10.25; // Q index EqQIndexMax
// Least squares first, then powers that weigh the largest differences ever more.
constexpr double Powers[] = {2, 4, 8, 16, 32};
// Each power gets at most 12 steps, 60 for the whole fit.
constexpr int IterationsPerPower = 12;

using Params = std::array<double, ParamCount>;
using Curves = std::array<CurveDb, BandCount>;

double MinLogHz()
{
    return std::log(EqFrequency(EqFrequencyIndexMin));
}

double MaxLogHz()
{
    return std::log(EqFrequency(EqFrequencyIndexMax));
}

// Keeps each value within what the bands can be set to, so the continuous fit never goes where
// OnGrid could not follow: gain within ±10 dB, Q from 0.65 to 10.25.
void Clamp(Params& x)
{
    for (int b = 0; b < BandCount; ++b) {
        x[3 * b] = std::clamp(x[3 * b], MinLogHz(), MaxLogHz());
        x[3 * b + 1] = std::clamp(x[3 * b + 1], -MaxGainDb, MaxGainDb);
        x[3 * b + 2] = std::clamp(x[3 * b + 2], std::log(MinQ), std::log(MaxQ));
    }
}

CurveDb ContinuousBand(const Params& x, int b)
{
    return SectionCurve(
        DesignPeakingSection(std::exp(x[3 * b]), x[3 * b + 1], std::exp(x[3 * b + 2])));
}

CurveDb Sum(const Curves& curves)
{
    CurveDb sum{};
    for (const CurveDb& c : curves)
        for (std::size_t p = 0; p < sum.size(); ++p)
            sum[p] += c[p];
    return sum;
}

// The p-norm of the difference, as a mean so that the powers compare.
double PowerCost(const CurveDb& total, const CurveDb& asked, double power)
{
    double sum = 0;
    for (std::size_t p = 0; p < total.size(); ++p)
        sum += std::pow(std::fabs(total[p] - asked[p]), power);
    // Dividing by the point count before taking the root makes a uniform difference cost the same
    // for every power: 1 dB at all 301 points costs 1 for p = 2 and p = 32 alike.
    return std::pow(sum / double(total.size()), 1 / power);
}

FitMeasure Measure(const CurveDb& total, const CurveDb& asked)
{
    // largestDb starts at 0, so an exact fit measures 0 largest and 0 RMS.
    FitMeasure m;
    double squares = 0;
    for (std::size_t p = 0; p < total.size(); ++p) {
        const double d = std::fabs(total[p] - asked[p]);
        m.largestDb = std::max(m.largestDb, d);
        squares += d * d;
    }
    m.rmsDb = std::sqrt(squares / double(total.size()));
    return m;
}

// Solves a x = b in place (Gaussian elimination with partial pivoting); false when singular.
bool Solve(std::array<std::array<double, ParamCount>, ParamCount>& a, Params& b)
{
    for (int col = 0; col < ParamCount; ++col) {
        int pivot = col;
        for (int row = col + 1; row < ParamCount; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col]))
                pivot = row;
        // A pivot this small means the column has nothing usable left; the caller then raises the
        // damping and tries again.
        if (std::fabs(a[pivot][col]) < 1e-300)
            return false;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (int row = col + 1; row < ParamCount; ++row) {
            const double f = a[row][col] / a[col][col];
            for (int k = col; k < ParamCount; ++k)
                a[row][k] -= f * a[col][k];
            b[row] -= f * b[col];
        }
    }
    // Back substitution; b ends up holding the solution.
    for (int col = ParamCount - 1; col >= 0; --col) {
        for (int k = col + 1; k < ParamCount; ++k)
            b[col] -= a[col][k] * b[k];
        b[col] /= a[col][col];
    }
    return true;
}

// Holds the continuous parameters with each band's curve and their sum kept current, so moving one
// band costs one band's curve; asked_ is a reference, so the asked curve must outlive the fit.
class ContinuousFit
{
public:
    ContinuousFit(const CurveDb& asked, const Params& start) : asked_(asked), x_(start)
    {
        Clamp(x_);
        for (int b = 0; b < BandCount; ++b)
            curves_[std::size_t(b)] = ContinuousBand(x_, b);
        total_ = Sum(curves_);
    }

    // A band at 0 dB does nothing: it goes where the difference is largest, with that gain.
    void SeedFlatBands()
    {
        for (int b = 0; b < BandCount; ++b) {
            // Only bands at 0 dB are moved; all others keep their copied values.
            if (std::fabs(x_[3 * b + 1]) > 1e-9)
                continue;
            std::size_t worst = 0;
            for (std::size_t p = 0; p < total_.size(); ++p)
                if (std::fabs(asked_[p] - total_[p]) > std::fabs(asked_[worst] - total_[worst]))
                    worst = p;
            const double gap = asked_[worst] - total_[worst];
            // Below 0.1 dB nothing is left worth a band, and since the sum has not changed, the
            // next flat band would find the same gap, so the loop ends.
            if (std::fabs(gap) < 0.1)
                return;
            // Worst point 200, for example, places the band at 2 kHz with the gap as its gain and
            // Q 1; Clamp then limits the gain to ±10 dB.
            x_[3 * b] = std::log(CurveFrequency(int(worst)));
            x_[3 * b + 1] = gap;
            x_[3 * b + 2] = 0; // Q 1
            Clamp(x_);
            replaceBand(b, ContinuousBand(x_, b));
        }
    }

    // Damped Gauss-Newton steps on the weighted differences; false when no step helps.
    bool step(double power)
    {
        CurveDb r{};
        double largest = 1e-9;
        for (std::size_t p = 0; p < r.size(); ++p) {
            r[p] = total_[p] - asked_[p];
            largest = std::max(largest, std::fabs(r[p]));
        }
        CurveDb w{};
        for (std::size_t p = 0; p < r.size(); ++p)
            w[p] = std::pow(std::max(std::fabs(r[p]) / largest, 1e-6), power - 2);

        std::array<CurveDb, ParamCount> jacobian{};
        constexpr double h = 1e-5;
        // Forward differences with h = 1e-5; a parameter moves only its own band, so the change is
        // measured against that band's stored curve alone.
        for (int j = 0; j < ParamCount; ++j) {
            Params moved = x_;
            moved[j] += h;
            const int b = j / 3;
            const CurveDb c = ContinuousBand(moved, b);
            for (std::size_t p = 0; p < r.size(); ++p)
                jacobian[j][p] = (c[p] - curves_[std::size_t(b)][p]) / h;
        }
        // The normal equations J^T W J, symmetric, so only the upper half is summed and then
        // mirrored, with the right side -J^T W r, r being the total minus the asked curve.
        std::array<std::array<double, ParamCount>, ParamCount> normal{};
        Params gradient{};
        for (int i = 0; i < ParamCount; ++i) {
            for (int k = i; k < ParamCount; ++k) {
                double s = 0;
                for (std::size_t p = 0; p < r.size(); ++p)
                    s += jacobian[i][p] * w[p] * jacobian[k][p];
                normal[i][k] = normal[k][i] = s;
            }
            double g = 0;
            for (std::size_t p = 0; p < r.size(); ++p)
                g += jacobian[i][p] * w[p] * r[p];
            gradient[i] = -g;
        }

        const double cost = PowerCost(total_, asked_, power);
        // Levenberg-Marquardt damping: each refused attempt multiplies it by 6, for up to eight
        // tries, and a success divides it by 4, never below 1e-7. damping_ carries over between
        // calls, and the 1e-6 keeps the diagonal positive for a parameter that moves nothing.
        for (int attempt = 0; attempt < 8; ++attempt, damping_ *= 6) {
            auto a = normal;
            Params delta = gradient;
            for (int i = 0; i < ParamCount; ++i)
                a[i][i] += damping_ * (normal[i][i] + 1e-6);
            if (!Solve(a, delta))
                continue;
            Params tried = x_;
            for (int i = 0; i < ParamCount; ++i)
                tried[i] += delta[i];
            // Clamped before it is measured, so the cost compared is that of values the fit may
            // actually keep.
            Clamp(tried);
            Curves curves;
            for (int b = 0; b < BandCount; ++b)
                curves[std::size_t(b)] = ContinuousBand(tried, b);
            const CurveDb total = Sum(curves);
            // Only a strict drop in the p-norm cost is accepted.
            if (PowerCost(total, asked_, power) < cost) {
                x_ = tried;
                curves_ = curves;
                total_ = total;
                damping_ = std::max(damping_ / 4, 1e-7);
                return true;
            }
        }
        return false;
    }

    const Params& params() const { return x_; }

private:
    void replaceBand(int b, const CurveDb& curve)
    {
        // Keeps total_ equal to the sum of curves_ by adding only band b's difference.
        for (std::size_t p = 0; p < total_.size(); ++p)
            total_[p] += curve[p] - curves_[std::size_t(b)][p];
        curves_[std::size_t(b)] = curve;
    }

    const CurveDb& asked_;
    Params x_;
    Curves curves_{};
    CurveDb total_{};
    double damping_ = 1e-3;
};

Params ToParams(const EqBands& bands)
{
    Params x{};
    for (int b = 0; b < BandCount; ++b) {
        const EqBandValues& band = bands[std::size_t(b)];
        x[3 * b] = std::log(EqFrequency(band.frequency));
        // The gain byte goes through the codec to a step before EqGainDb turns it into dB.
        x[3 * b + 1] = EqGainDb(codec::GainStep(band.gain));
        x[3 * b + 2] = std::log(EqQValue(band.q));
    }
    return x;
}

EqBands OnGrid(const Params& x)
{
    EqBands bands{};
    for (int b = 0; b < BandCount; ++b)
        bands[std::size_t(b)] = {codec::GainByte(GainStepFromDb(x[3 * b + 1])),
                                 std::uint8_t(BandFrequencyIndex(std::exp(x[3 * b]))),
                                 std::uint8_t(BandQIndex(std::exp(x[3 * b + 2])))};
    return bands;
}

// Values a band may hold once it is edited; a copied value beyond them is brought in first.
EqBandValues InRange(EqBandValues band)
{
    // Frequency is only raised to the minimum index, while gain and Q are clamped on both sides.
    band.frequency = std::uint8_t(std::max(int(band.frequency), EqFrequencyIndexMin));
    band.gain =
        std::clamp(band.gain, codec::GainByte(EqGainStepMin), codec::GainByte(EqGainStepMax));
    band.q = std::uint8_t(std::clamp(int(band.q), EqEditorQIndexMin, EqQIndexMax));
    return band;
}

// Tries the neighbouring steps of every value of every band, keeping each move that brings the
// bands closer, until none does.
EqBands GridSearch(const CurveDb& asked, EqBands bands)
{
    Curves curves;
    for (int b = 0; b < BandCount; ++b) {
        bands[std::size_t(b)] = InRange(bands[std::size_t(b)]);
        curves[std::size_t(b)] = SectionCurve(BandSection(bands[std::size_t(b)]));
    }
    CurveDb total = Sum(curves);
    FitMeasure best = Measure(total, asked);
    // Steps of up to four indices let the search get past a neighbour that alone would not help.
    constexpr int Steps[] = {-4, -3, -2, -1, 1, 2, 3, 4};
    // At most 40 rounds; each accepted move takes effect at once, so later tries in the same round
    // start from it.
    for (int round = 0; round < 40; ++round) {
        bool moved = false;
        for (int b = 0; b < BandCount; ++b) {
            for (int value = 0; value < 3; ++value) {
                for (int s : Steps) {
                    EqBandValues tried = bands[std::size_t(b)];
                    if (value == 0) {
                        const int f = tried.frequency + s;
                        if (f < EqFrequencyIndexMin || f > EqFrequencyIndexMax)
                            continue;
                        tried.frequency = std::uint8_t(f);
                    } else if (value == 1) {
                        tried.gain += s;
                        if (tried.gain < codec::GainByte(EqGainStepMin) ||
                            tried.gain > codec::GainByte(EqGainStepMax))
                            continue;
                    } else {
                        const int q = tried.q + s;
                        if (q < EqEditorQIndexMin || q > EqQIndexMax)
                            continue;
                        tried.q = std::uint8_t(q);
                    }
                    const CurveDb curve = SectionCurve(BandSection(tried));
                    // Only band b's curve is swapped in the running total, as in replaceBand.
                    CurveDb candidate = total;
                    for (std::size_t p = 0; p < candidate.size(); ++p)
                        candidate[p] += curve[p] - curves[std::size_t(b)][p];
                    const FitMeasure m = Measure(candidate, asked);
                    if (Closer(m, best)) {
                        best = m;
                        total = candidate;
                        curves[std::size_t(b)] = curve;
                        bands[std::size_t(b)] = tried;
                        moved = true;
                    }
                }
            }
        }
        if (!moved)
            break;
    }
    return bands;
}

} // namespace

bool Closer(const FitMeasure& a, const FitMeasure& b)
{
    // Differences below a thousandth of a dB are the same to any ear and any display.
    constexpr double Same = 1e-4;
    // Largest difference decides first, and RMS only on a tie: a largest of 1.20 dB beats 1.25
    // whatever the RMS, and at an equal largest the RMS must be lower by more than 1e-4 dB. Equal
    // measures are not closer, so a candidate must truly improve to replace the best.
    if (a.largestDb < b.largestDb - Same)
        return true;
    if (a.largestDb > b.largestDb + Same)
        return false;
    return a.rmsDb < b.rmsDb - Same;
}

FitMeasure MeasureFit(const CurveDb& asked, const EqBands& bands)
{
    return Measure(BandsCurve(bands), asked);
}

EqBands FitBands(const CurveDb& asked, const EqBands& copied, const FitProgress& progress)
{
    // 5 powers × 12 steps, plus one report for each grid search: 62.
    const int totalSteps = int(std::size(Powers)) * IterationsPerPower + 2;
    int done = 0;
    bool stopped = false;
    auto report = [&] {
        ++done;
        // Once the callback returns false it is not called again, and every later report returns
        // false.
        if (!stopped && progress && !progress(double(done) / totalSteps))
            stopped = true;
        return !stopped;
    };

    EqBands best = copied;
    FitMeasure bestMeasure = MeasureFit(asked, copied);
    auto consider = [&](const EqBands& bands) {
        const FitMeasure m = MeasureFit(asked, bands);
        if (Closer(m, bestMeasure)) {
            best = bands;
            bestMeasure = m;
        }
    };

    ContinuousFit fit(asked, ToParams(copied));
    fit.SeedFlatBands();
    for (double power : Powers) {
        // The stop check here ends each remaining power at once.
        for (int i = 0; i < IterationsPerPower && !stopped; ++i) {
            const bool helped = fit.step(power);
            report();
            if (!helped) {
                // Counts the skipped steps of this power as done, so progress stays a fraction of
                // 62: after a failure at i = 3, done has moved 12 steps for this power.
                done += IterationsPerPower - 1 - i;
                break;
            }
        }
    }
    // Stopped during the continuous fit: nothing has been considered yet, so best is still the
    // copied bands.
    if (stopped)
        return best;
    consider(GridSearch(asked, OnGrid(fit.params())));
    if (!report())
        return best;
    // Searching from the copied values themselves refines a good copy even when the continuous fit
    // went elsewhere.
    consider(GridSearch(asked, copied));
    report();
    // best starts as the copied bands, so by Closer the result never measures worse than them.
    return best;
}

} // namespace veltra::filters
