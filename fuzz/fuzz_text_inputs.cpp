// Typed and read texts: console command lines and addresses, HEX records, block
// log lines, and the monitor's display of whatever the log holds.
#include "protocol/ConsoleLine.h"
#include "protocol/MonitorText.h"
#include "session/BlockLine.h"
#include "upgrade/HexLineReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    veltra::ParseConsoleLine(text);
    veltra::ParseDestinationAddress(text);
    veltra::ParseLocalAddress(text);
    veltra::upgrade::readHexLine(text, 0);
    veltra::ParseBlockLine(text, "05 2F 02");
    veltra::FrameDisplay display;
    display.addLine(text);
    veltra::MonitorRecord record;
    for (size_t i = 0; i < size && i < record.payload.size(); ++i)
        record.payload[i] = data[i];
    record.length = size ? data[0] : 0;
    record.type = size > 1 ? data[1] : 0;
    veltra::LogLine(record);
    veltra::DisplayLine(record, text);
    return 0;
}
