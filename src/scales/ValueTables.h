#pragma once

// Fixed scales that turn the amplifier's stored indices into frequencies, ratios and times.
// Every entry has at most two decimals; its text form (PlainNumberText) is what the controls
// show, and the double here equals that text read back as a number.

#include <array>
#include <string>

namespace veltra {

// Equaliser band frequencies in Hz: 20 x 10^(3i/256) rounded to about three figures, with round
// values put in by hand and the top two entries pulled up to close on 20 kHz. The equaliser
// uses indices 17 (31.5 Hz) to 255 (20000 Hz).
inline constexpr auto FrequencyTable = std::to_array<double>({
    20,    20.5,  21.3,  21.7,  22.3,  22.9,  23.5,  24.2,  24.8,  25.5,  26.2,  26.9,  27.6,
    28.4,  29.1,  29.9,  30.8,  31.5,  32.5,  33.4,  34.3,  35.2,  36.2,  37.2,  38.2,  39.3,
    40,    41.4,  42.6,  43.7,  44.9,  46.2,  47.4,  48.7,  50.1,  51.4,  52.8,  54.3,  55.8,
    57.3,  59,    60,    62,    63,    65,    67,    69,    71,    73,    75,    77,    79,
    81,    83,    85,    88,    90,    93,    95,    98,    100,   104,   106,   110,   112,
    115,   118,   122,   125,   129,   132,   135,   139,   143,   147,   151,   155,   160,
    164,   168,   173,   178,   183,   188,   190,   198,   204,   210,   215,   221,   226,
    233,   239,   246,   250,   260,   267,   274,   281,   289,   297,   305,   314,   322,
    331,   340,   349,   359,   368,   379,   389,   400,   411,   422,   433,   445,   458,
    470,   483,   500,   510,   524,   538,   553,   568,   583,   599,   616,   630,   650,
    668,   686,   705,   724,   744,   750,   785,   806,   828,   851,   874,   898,   923,
    948,   974,   1000,  1028,  1056,  1085,  1115,  1145,  1176,  1208,  1242,  1276,  1310,
    1346,  1383,  1400,  1460,  1500,  1541,  1583,  1626,  1671,  1716,  1763,  1811,  1861,
    1912,  1964,  2018,  2073,  2130,  2200,  2248,  2310,  2373,  2438,  2504,  2573,  2643,
    2700,  2790,  2866,  2944,  3025,  3108,  3193,  3280,  3370,  3462,  3556,  3654,  3754,
    3856,  4000,  4070,  4180,  4296,  4413,  4500,  4658,  4786,  4916,  5000,  5189,  5331,
    5476,  5626,  5780,  5938,  6101,  6267,  6439,  6615,  6796,  6982,  7173,  7369,  7571,
    7778,  8000,  8209,  8433,  8664,  8902,  9000,  9395,  9652,  10000, 10190, 10460, 10750,
    11050, 11350, 11660, 11980, 12310, 12640, 12990, 13340, 13710, 14080, 14470, 14860, 15270,
    15690, 16000, 16560, 17010, 17470, 18000, 18440, 19460, 20000,
});
static_assert(FrequencyTable.size() == 256);

// Limiter ratio n:1, index 0..20.
inline constexpr auto RatioTable = std::to_array<double>({
    1,    1.12, 1.26, 1.41, 1.58, 1.78, 2, 2.24, 2.51, 2.82, 3.16,
    3.55, 4,    4.46, 5,    5.62, 6,    7, 8,    9,    10,
});
static_assert(RatioTable.size() == 21);

// Limiter attack in ms; the attack control starts at index 5, so 0..4 are never shown.
inline constexpr auto AttackTable = std::to_array<double>({
    0,  0.1, 0.2, 0.3, 0.5, 1,   1.3, 2.2, 6,   10,  12,  16,  20,  25,  30,
    40, 50,  60,  80,  100, 108, 116, 126, 136, 147, 160, 171, 185, 200, 220,
});
static_assert(AttackTable.size() == 30);

// Limiter release in ms, index 0..29.
inline constexpr auto ReleaseTable = std::to_array<double>({
    10,  20,  30,  40,  50,  60,  70,  80,  90,  100, 120, 140, 160,  180,  200,
    240, 270, 300, 350, 400, 450, 500, 550, 600, 700, 800, 900, 1000, 1500, 2000,
});
static_assert(ReleaseTable.size() == 30);

// High-pass corner frequencies in Hz, index 0..29.
inline constexpr auto HighPassTable = std::to_array<double>({
    20,  25,  30,  37,  45,   55,   60,   82,   103,  126,  155,  190,  233,  287,  352,
    432, 530, 650, 800, 1025, 1200, 1440, 1728, 2073, 2488, 2985, 3583, 4299, 5000, 6000,
});
static_assert(HighPassTable.size() == 30);

// Low-pass corner frequencies in Hz, index 0..29.
inline constexpr auto LowPassTable = std::to_array<double>({
    50,  60,  69,  80,  95,   110,  131,  154,  182,  213,  250,  294,  345,  406,  478,
    560, 659, 820, 909, 1068, 1200, 1440, 1728, 2073, 2488, 2985, 3583, 4299, 5000, 6000,
});
static_assert(LowPassTable.size() == 30);

// Index ranges the controls offer.
inline constexpr int EqFrequencyIndexMin = 17;
inline constexpr int EqFrequencyIndexMax = 255;
inline constexpr int EqGainStepMin = -50;
inline constexpr int EqGainStepMax = 50;
inline constexpr int EqQIndexMin = 0;
inline constexpr int EqQIndexMax = 100;
inline constexpr int EqEditorQIndexMin = 4; // what a band with a too small or large Q becomes
inline constexpr int CornerIndexMax = 29;
inline constexpr int AttackIndexMin = 5;
inline constexpr int ThresholdMax = 75;
inline constexpr int KneeMax = 100;
inline constexpr int RatioIndexMax = 20;
inline constexpr int MasterVolumeMax = 80;
inline constexpr int PinkNoiseLevelMax = 60;

// Table lookups. An index outside the table reads the nearest entry, so a stray stored byte
// never reads past the end.
double EqFrequency(int index);
double HighPassFrequency(int index);
double LowPassFrequency(int index);
double Ratio(int index);
double AttackMs(int index);
double ReleaseMs(int index);

// FrequencyTable in text form ("20", "20.5", ... "20000"), for the band list and the curve.
const std::array<std::string, 256>& FrequencyTextTable();

// Arithmetic scales.
double EqGainDb(int gainStep);   // step x 0.2 dB
double EqQValue(int qIndex);     // q / 10 + 0.25
int ThresholdDb(int value);      // value - 75
double KneeDb(int value);        // value / 10
int PinkNoiseLevelDb(int value); // value - 60

// The Q index a band gets when it becomes the edited band: below 4 or above 100 becomes 4.
int EditorQIndex(int qIndex);

} // namespace veltra
