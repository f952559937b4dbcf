#pragma once

namespace Orlune {

// Hands the control library its fixed texts (dialog buttons and titles, calendar and month texts,
// title-bar tool tips), translated in the context "Orlune::TServer" by the translators installed
// now. The year format is "Year" only for Chinese (the stored language); otherwise it is empty.
void handFixedTextsToControlLibrary(int language);

} // namespace Orlune
