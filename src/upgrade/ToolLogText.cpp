#include "upgrade/ToolLogText.h"

#include "protocol/MonitorText.h"

namespace veltra::upgrade {

std::string ToolReplyText(const MonitorRecord& record)
{
    const auto& p = record.payload;
    if (p[0] != 0x05)
        return {};
    switch (p[1]) {
    case 0x0B:
        return p[2] == 0xFF ? kVersionPrefix + BytesAsText(record, 3, 16) : kVersionPrefix;
    case 0x0C:
        return "读取VELTRA控制软件软件日期：" + BytesAsText(record, 2, 19);
    case 0x0D:
        return "读取VELTRA效果模式信息数据：" + BytesAsText(record, 2, 19);
    case 0x2F:
        if (p[2] == 0x09)
            return "读取24CXXX数据";
        if (p[2] == 0x0A)
            return "写数据到24CXXX";
        return {};
    default:
        return {};
    }
}

VersionAnswer ClassifyVersionAnswer(const MonitorRecord& record)
{
    const auto& p = record.payload;
    const bool fromAmplifier = (record.type & 0x0F) == 0x0A;
    if (!fromAmplifier || record.length < 3 || p[0] != 0x05 || p[1] != 0x0B || p[2] != 0xFF)
        return VersionAnswer::None;
    return ToolReplyText(record) == kBootLoaderVersionText ? VersionAnswer::BootLoader
                                                           : VersionAnswer::Application;
}

DisplayUpdate ToolDisplayUpdate(const MonitorRecord& record, bool firmwareBusy)
{
    if (firmwareBusy)
        return {};
    if (record.payload[0] == 0x00 && record.payload[1] == 0x03)
        return {DisplayUpdate::Kind::ReplaceLast, DisplayText(record)};
    const std::string line = DisplayLine(record, ToolReplyText(record));
    if (record.type == 0xF0)
        return {DisplayUpdate::Kind::ReplaceLast, line};
    return {DisplayUpdate::Kind::Scroll, line};
}

} // namespace veltra::upgrade
