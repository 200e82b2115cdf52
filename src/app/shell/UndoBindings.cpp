/*
 * Ties the Undo and Redo menu items to the editor's history: their texts and enabled states follow
 * each history change, and choosing one replays a step unless a transfer holds the image.
 */
#include "app/shell/UndoBindings.h"

#include "app/shell/MainWindow.h"
#include "session/AppContext.h"
#include "session/UndoHistory.h"

#include <QAction>

namespace veltra {

void BindUndo(MainWindow& window, AppContext& ctx)
{
    QAction* undo = window.findChild<QAction*>("m_Undo");
    QAction* redo = window.findChild<QAction*>("m_Redo");
    UndoHistory& history = ctx.editor().history();
    // The lambda keeps references to the history and the two actions, so all of them must outlive
    // the handler.
    auto showTexts = [undo, redo, &history] {
        undo->setText(history.undoText());
        undo->setEnabled(history.canUndo());
        redo->setText(history.redoText());
        redo->setEnabled(history.canRedo());
    };
    history.setChangedHandler(showTexts);
    // Called once here so the items are right before the history first reports a change.
    showTexts();

    auto replay = [&window, &ctx](bool forward) {
        // A transfer owns the image while it runs.
        if (ctx.locks().busy())
            return;
        // A false result means the editor had no step to take, so the window is left unrefreshed.
        if (!(forward ? ctx.editor().Redo() : ctx.editor().Undo()))
            return;
        // The guard lasts until the end of the lambda, so it covers the whole refresh.
        ParameterEditor::DisplayOnly quiet(ctx.editor());
        window.RefreshFromImage();
    };
    window.setMenuAction("m_Undo", [replay] { replay(false); });
    window.setMenuAction("m_Redo", [replay] { replay(true); });
}

} // namespace veltra
