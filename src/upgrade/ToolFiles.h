#pragma once
// The tool's file buttons: choosing a HEX file ("打开文件"), converting it to a binary image
// ("Hex转BIN") and deleting the command log ("清除记录文件").
#include "link/DiagnosticsList.h"
#include "upgrade/HexConversion.h"
#include "upgrade/ToolContext.h"

namespace veltra::upgrade {

// The command log the console writes while "将命令记录到文件" is checked, under the tool's folder.
inline constexpr const char* kCommandLogFile = "feedback/Taluna_Comm.TXT";

class ToolFiles
{
public:
    ToolFiles(ToolContext& context, DiagnosticsList& diagnostics)
        : context_(context), diagnostics_(diagnostics)
    {
    }

    void Command15(); // choose the HEX file to convert
    void Command7();  // convert it, into a file chosen now
    void Command11(); // delete the command log; "清除失败" when that fails

    bool hasInput() const { return conversion_.hasInput(); }

private:
    ToolContext& context_;
    DiagnosticsList& diagnostics_;
    HexConversion conversion_;
};

} // namespace veltra::upgrade
