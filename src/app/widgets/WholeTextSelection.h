#pragma once
// Keeps a typed-entry box ready for the next number: its whole text is selected when it takes
// the focus and after Enter, so that what is typed next replaces the value instead of being
// added to it ("60" typed after "72" was entered gives 60, not 6072).
class QLineEdit;

namespace veltra {

void SelectWholeTextOnEntry(QLineEdit* box);

} // namespace veltra
