#include "protocol/ReplyTexts.h"

#include "protocol/MonitorText.h"

namespace veltra {

ReplyText ControlReplyText(const MonitorRecord& record)
{
    ReplyText reply;
    const auto& p = record.payload;
    if (p[0] != 0x05)
        return reply;
    // Only the amplifier's own replies act; a request we sent (or a line typed into
    // the console) only gets its text.
    const bool fromAmplifier = (record.type & 0x0F) == 0x0A;
    switch (p[1]) {
    case 0x0B:
        reply.text = "read ver:";
        if (p[2] == 0xFF) {
            reply.text += BytesAsText(record, 3, 14);
            if (fromAmplifier && reply.text != kExpectedVersionText)
                reply.action = ReplyText::Action::ObsoleteFirmware;
        }
        break;
    case 0x0C:
        reply.text = "读取Morvik控制软件软件日期：" + BytesAsText(record, 2, 19);
        break;
    case 0x0D:
        reply.text = "读取Morvik效果模式信息数据：" + BytesAsText(record, 2, 19);
        break;
    case 0x0E:
        if (fromAmplifier)
            reply.action = ReplyText::Action::FadeIn;
        break;
    default:
        break;
    }
    return reply;
}

} // namespace veltra
