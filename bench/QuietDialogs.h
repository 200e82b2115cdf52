#pragma once
// Dialogs for benchmarks: nothing is shown and nothing may block the run. No file is chosen
// and no text typed; a message gets the answer the benchmark gives it.
#include "platform/Dialogs.h"

#include <functional>
#include <utility>

namespace veltra::bench {

class QuietDialogs : public Dialogs
{
public:
    using Answerer = std::function<Answer(const QString& text, Buttons buttons)>;

    // By default Ok where that is the only button, Yes otherwise.
    explicit QuietDialogs(Answerer answer =
                              [](const QString&, Buttons buttons) {
                                  return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
                              })
        : answer_(std::move(answer))
    {
    }

    Answer message(Icon, const QString&, const QString& text, Buttons buttons) override
    {
        return answer_(text, buttons);
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> openFile(const QString&, const QString&, const QString&,
                                    const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&,
                                    const QString&) override
    {
        return std::nullopt;
    }

private:
    Answerer answer_;
};

} // namespace veltra::bench
