#pragma once
// The operator-facing texts of the synchronisation with the amplifier.
#include <QString>

namespace veltra::sync_text {

inline const QString kCaptionSuffix = QStringLiteral("-PC and Device Sync");
inline const QString kSyncQuestion = QStringLiteral("Sync DSP Data from Device to Software?");
// The suite's own words for a search that found no amplifier.
inline const QString kNotConnected = QStringLiteral("VELTRA was not Found!");
inline const QString kLoadError = QStringLiteral("Load error!Please Connect again!");
inline const QString kTransferStalled =
    QStringLiteral("Sync error!The device stopped sending data. Please try again!");
inline const QString kVerifyFailed = QStringLiteral("PC和机器数据库效验失败，请重新下载!");
inline const QString kOutOfOrder = QStringLiteral("同步出错，自动关闭软件，重新同步!");
inline const QString kBannerCaption = QStringLiteral("正在处理数据，请稍候。。。");
inline const QString kBannerLabel = QStringLiteral("Processing");

} // namespace veltra::sync_text
