/*
 * Turns one logged monitor record into tool text. ToolReplyText() names the replies ClassifyReply
 * recognises. ClassifyVersionAnswer() compares that text with the boot loader's name.
 * ToolDisplayUpdate() decides whether the console line scrolls in or overwrites the bottom line.
 */
#include "upgrade/ToolLogText.h"

#include "device/ReplyKind.h"
#include "protocol/MonitorText.h"

namespace veltra::upgrade {

std::string ToolReplyText(const MonitorRecord& record)
{
    switch (cmd::ClassifyReply(record.payload)) {
    case cmd::ReplyKind::VersionRequest:
        return kVersionPrefix;
    case cmd::ReplyKind::VersionAnswer:
        return kVersionPrefix + BytesAsText(record, 3, 16);
    case cmd::ReplyKind::SoftwareDate:
        return "读取VELTRA控制软件软件日期：" + BytesAsText(record, 2, 19);
    case cmd::ReplyKind::EffectInfo:
        return "读取VELTRA效果模式信息数据：" + BytesAsText(record, 2, 19);
    case cmd::ReplyKind::DatabaseRead:
        return "读取24CXXX数据";
    case cmd::ReplyKind::DatabaseWrite:
        return "写数据到24CXXX";
    default:
        return {};
    }
}

VersionAnswer ClassifyVersionAnswer(const MonitorRecord& record)
{
    // Only the low nibble is tested, so types 0x0A and 0x1A both pass while 0x0B does not.
    const bool fromAmplifier = (record.type & 0x0F) == 0x0A;
    if (!fromAmplifier || record.length < 3 ||
        cmd::ClassifyReply(record.payload) != cmd::ReplyKind::VersionAnswer)
        return VersionAnswer::None;
    // Any text other than the exact boot loader text counts as the application, including a
    // version with extra characters.
    return ToolReplyText(record) == kBootLoaderVersionText ? VersionAnswer::BootLoader
                                                           : VersionAnswer::Application;
}

DisplayUpdate ToolDisplayUpdate(const MonitorRecord& record, bool firmwareBusy)
{
    // Tested before the kind, so not even progress frames show during a download.
    if (firmwareBusy)
        return {};
    if (cmd::ClassifyReply(record.payload) == cmd::ReplyKind::Progress)
        return {DisplayUpdate::Kind::ReplaceLast, DisplayText(record)};
    const std::string line = DisplayLine(record, ToolReplyText(record));
    // F0 frames overwrite the bottom line like progress frames, but keep the reply text built by
    // DisplayLine.
    if (record.type == 0xF0)
        return {DisplayUpdate::Kind::ReplaceLast, line};
    return {DisplayUpdate::Kind::Scroll, line};
}

} // namespace veltra::upgrade
