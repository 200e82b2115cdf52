#pragma once
// A transfer that takes block frames out of the log processing. The log
// processing hands it each record's log line while the transfer is active.
#include <string>

namespace veltra {

class BlockStream
{
public:
    virtual ~BlockStream() = default;
    virtual bool active() const = 0;
    // True when the line ended the transfer; the log processing then ends its
    // tick with the record left in place.
    virtual bool HandleBlock(const std::string& logLine) = 0;
};

} // namespace veltra
