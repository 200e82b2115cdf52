#pragma once
// Assistive tools see every ArrowButton as a push button with a press action (without this it
// is an anonymous filler that nothing can press).

namespace veltra {

class ArrowButton;

// Called by each arrow as it is made: the first call registers the arrows' interface, and an
// interface made for the arrow before that (as a plain widget) is dropped.
void ExposeAsButton(ArrowButton* arrow);

} // namespace veltra
