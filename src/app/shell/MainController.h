#pragma once
// The main window's program logic: the start-up load, the channel selection,
// bringing every control up to date from the image, the exit save and the
// firmware-upgrade launch. No widgets: the window shows what the signals say
// and forwards the user's actions here; panels follow groupRefreshed.
#include "session/ChannelSelection.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace veltra {

class AppContext;

// Starts a program without waiting for it; true when it started.
using ProcessStarter = std::function<bool(const QString& program)>;
// Starts it directly, without a command processor, so a folder with blanks in
// its name reaches it as one argument.
bool StartDetached(const QString& program);

class MainController : public QObject
{
    Q_OBJECT
public:
    MainController(AppContext& ctx, ProcessStarter startProcess, QObject* parent = nullptr);

    // Reads the image file, recalls the working slot and refreshes.
    void Load();
    // Shows the stored selection, then has every control show the image's
    // values of the selected group (their handlers do not mirror into CH2 meanwhile).
    void Refresh();
    // Channel buttons: 0 = CH1, 1 = CH2, 2 = CH1+CH2.
    void SelectChannel(int index);
    // The channel and Load/Save buttons ignore clicks while a transfer is busy.
    bool takesClicks() const;
    std::optional<ChannelSelection> shownSelection() const { return shown_; }

    // The exit save: system block and working slot into the image file.
    bool SaveOnExit();
    // Saves, releases the link and ends the program; only the first call acts.
    void Close();
    // Asks, saves and starts the upgrade tool, which takes over the amplifier.
    void LaunchUpgrade();

signals:
    void selectionShown(ChannelSelection selection);
    // The image's values of this group are to be shown by every control.
    void groupRefreshed(int group);
    void presetLabelChanged(const QString& text);

private:
    AppContext& ctx_;
    ProcessStarter startProcess_;
    std::optional<ChannelSelection> shown_;
    bool closing_ = false;
};

} // namespace veltra
