#pragma once
// Recalling and storing the ten DSP presets: the image steps, the name asked
// for with the proposal from Main.ini, and the amplifier's recall and store
// commands when one is connected.
#include "files/FileResult.h"
#include "session/PresetWindowHooks.h"

#include <QObject>
#include <optional>

namespace veltra {

class AppContext;
class SyncSession;

class PresetController : public QObject
{
    Q_OBJECT
public:
    static QString NamePrompt() { return QStringLiteral("Please input the mode name"); }

    PresetController(AppContext& ctx, SyncSession& sync, PresetWindowHooks window,
                     QObject* parent = nullptr);

    // Preset k (1..10) chosen in the recall list.
    void Recall(int preset);
    // Preset k (1..10) chosen in the store list.
    // name: the preset's name; without one the operator is asked for it, as the menu does.
    // A failure (the slot or its name not written) is shown and returned with why.
    FileResult Store(int preset, std::optional<QString> name = std::nullopt);

private:
    void MakeEqualiserActive();
    void Announce(const QString& text);
    FileResult Report(const QString& what, const std::string& error);

    AppContext& ctx_;
    SyncSession& sync_;
    PresetWindowHooks window_;
};

} // namespace veltra
