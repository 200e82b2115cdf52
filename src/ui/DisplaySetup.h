#pragma once
// How the windows reach the X server, settled before the application object exists.

namespace veltra {

// The windows change a few small places at a time (the clock, a progress bar, a list line).
// Through shared memory, every such paint first waits for the X server to finish reading
// the previous one: a round trip and two more thread wake-ups per paint, which cost more than
// sending those few pixels in the request itself. So the pixels go with the request, unless
// whoever started the program has set the toolkit's switch for it (QT_XCB_NO_MITSHM) already.
void PrepareDisplay();

} // namespace veltra
