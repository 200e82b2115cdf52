#pragma once
// The Edit menu's Undo and Redo (Ctrl+Z, Ctrl+Shift+Z / Ctrl+Y): each replays a step of the
// editor's history through the editing path, then the window shows the values without sending
// them again. The items name the step they would take back or make again.
namespace veltra {

class AppContext;
class MainWindow;

void BindUndo(MainWindow& window, AppContext& ctx);

} // namespace veltra
