#include "app/equaliser/ResponseState.h"

namespace veltra {

ResponseState::ResponseState(QObject* parent) : QObject(parent)
{
    // Nothing designed yet: every section is flat.
    FlattenSlots(slots_, 0, ResponseSlotCount - 1);
}

void ResponseState::Redraw()
{
    ++redraws_;
    emit redrawn();
}

} // namespace veltra
