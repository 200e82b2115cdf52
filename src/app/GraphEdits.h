#pragma once
// What a graph drag sets, applied to the current channel the way the band and crossover sliders
// do it: a value set that equals the last one (and is not 0) changes nothing; otherwise the
// value goes into the parameters, the curve section is redrawn, the handles are put on their
// grid places and the change goes through the editor (image, CH1+CH2 copy, send).
#include "app/GraphDrag.h"

namespace veltra {

class AppContext;

GraphSliders GraphEditSliders(AppContext& ctx, GraphModel& model);

// The refresh's part for the graph: every band, handle and filter of the group.
void ShowGroupOnGraph(const AppContext& ctx, GraphModel& model, int group);

} // namespace veltra
