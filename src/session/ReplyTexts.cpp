#include "session/ReplyTexts.h"

#include "device/ReplyKind.h"
#include "protocol/MonitorText.h"

namespace veltra {

ReplyText ControlReplyText(const MonitorRecord& record)
{
    ReplyText reply;
    // Only the amplifier's own replies act; a request we sent (or a line typed into
    // the console) only gets its text.
    const bool fromAmplifier = (record.type & 0x0F) == 0x0A;
    switch (cmd::ClassifyReply(record.payload)) {
    case cmd::ReplyKind::VersionRequest:
        reply.text = "read ver:";
        break;
    case cmd::ReplyKind::VersionAnswer:
        reply.text = "read ver:" + BytesAsText(record, 3, 14);
        if (fromAmplifier && reply.text != kExpectedVersionText)
            reply.action = ReplyText::Action::ObsoleteFirmware;
        break;
    case cmd::ReplyKind::SoftwareDate:
        reply.text = "读取Morvik控制软件软件日期：" + BytesAsText(record, 2, 19);
        break;
    case cmd::ReplyKind::EffectInfo:
        reply.text = "读取Morvik效果模式信息数据：" + BytesAsText(record, 2, 19);
        break;
    case cmd::ReplyKind::FadeIn:
        if (fromAmplifier)
            reply.action = ReplyText::Action::FadeIn;
        break;
    default:
        break;
    }
    return reply;
}

} // namespace veltra
