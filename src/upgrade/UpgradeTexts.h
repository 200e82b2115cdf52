#pragma once
// Operator-facing texts of the upgrade tool that its pure logic hands to the window.
// Texts the amplifier's operators already know are kept byte for byte; the ones marked
// "ours" cover situations the tool used to crash on or did not check.
#include <string>

namespace veltra::upgrade {

enum class MessageIcon
{
    Information,
    Warning,
    Critical
};

// A message box the window should show (text, caption, icon; always an OK button).
struct UserMessage
{
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::Information;

    bool operator==(const UserMessage&) const = default;
};

namespace text {

// HEX reading (status line).
inline constexpr const char* kHexNotIntel = "非Inter格式Hex文件，请重新选择或进行文件转换！";
inline constexpr const char* kHexChecksum = "文件检查未通过，请重新编译文件！";
inline constexpr const char* kHexAddressOutOfRange =
    "Hex文件地址超出范围，请重新编译文件！";                                     // ours
inline constexpr const char* kHexUnreadable = "Hex文件无法读取！";               // ours
inline constexpr const char* kHexMissing = "Hex文件不存在！";                    // ours
inline constexpr const char* kHexFileEmpty = "Hex文件是空的！";                  // ours
inline constexpr const char* kHexTooLarge = "Hex文件超过64MB，太大，无法读取！"; // ours

// HEX to binary conversion.
inline constexpr const char* kConvertDone = "转换完成！";
inline constexpr const char* kConvertCaption = "提示";
inline constexpr const char* kConvertNoInput = "请先打开Hex文件！";            // ours
inline constexpr const char* kConvertCancelled = "未选择保存文件，转换取消！"; // ours
inline constexpr const char* kConvertWriteFailed = "BIN文件保存失败！";        // ours

// Firmware download.
inline constexpr const char* kFirmwareBusyStatus =
    "正在为您下整机数据，大约需要1分钟，请耐心等待......";
inline constexpr const char* kHexSucceeded = "Load Succeed!Reset";
inline constexpr const char* kBinSucceeded = "下载完毕!重新启动";
inline constexpr const char* kHexThreeErrors =
    "VELTRA MCU FLASH had errors for three times! Please shut down the software and download "
    "again!";
inline constexpr const char* kBinThreeErrors = "VELTRA机器单片机FLASH写错3次!请关闭软件重新下载！";
inline constexpr const char* kHexTimeout = "Load error!Please Connet";
inline constexpr const char* kBinTimeout = "下载出错!请重新联机";
inline constexpr const char* kHexEmpty = "Updat Complete!";
inline constexpr const char* kBinEmpty = "数据库升级完成!";
inline constexpr const char* kDownloadCaption = "OK";
inline constexpr const char* kHexTooManyBlocks = "程序数据超过5001块，无法下载！"; // ours
// A refused firmware file (ours): the line of the rejected record, what became of the
// amplifier, and what the operator does next.
inline constexpr const char* kHexNothingToProgram = "Hex文件中没有4000H以上的程序数据！";
inline constexpr const char* kRefusedNotRestarted = "机器没有重启，原程序未改动。";
inline constexpr const char* kRefusedInBootLoader = "机器停留在引导程序中，没有写入任何程序数据。";
inline constexpr const char* kRefusedNothingSent = "没有向机器发送任何命令。";
inline constexpr const char* kRefusedNextStep = "请放好正确的Hex文件后重新启动升级程序。";
inline constexpr const char* kBinTooLarge = "BIN文件超过165536字节，无法下载！"; // ours
inline constexpr const char* kBinTooManyBlocks =
    "BIN文件超过5001块(160032字节)，无法下载！";                   // ours
inline constexpr const char* kBinUnreadable = "BIN文件无法读取！"; // ours

// Effect database download and read-back.
inline constexpr const char* kDatabaseBusyStatus =
    "正在为您下载效果库数据，大约需要25秒，请耐心等待......";
inline constexpr const char* kDatabaseTimeout = "下载出错!请重新联机";
inline constexpr const char* kDatabaseDone = "数据库升级完成!";
inline constexpr const char* kDatabaseUnreadable = "效果数据文件无法读取！"; // ours
inline constexpr const char* kReadBackStatus =
    "正在为您读取机器数据，电脑效果将和机器一致，大约25秒，请等待...";
inline constexpr const char* kReadBackDone = "PC和机器数据库同步升级完成!";
inline constexpr const char* kReadBackWriteFailed = "VELTRA.bin保存失败！"; // ours
inline constexpr const char* kErrorCaption = "错误";

} // namespace text

// Files next to the tool.
inline constexpr const char* kFirmwareHexFile = "VELTRAV12_NoBoot.hex";
inline constexpr const char* kFirmwareBinFile = "VELTRAV05.bin";
inline constexpr const char* kDatabaseFile = "SST25VF04V05.bin";
inline constexpr const char* kReadBackFile = "VELTRA.bin";

} // namespace veltra::upgrade
