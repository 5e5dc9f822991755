#pragma once
// The preview's choices, kept for the next preview and the next run in the
// user's settings file (under the XDG config folder). Nothing else is kept
// there, and a file that cannot be read or written is passed over silently:
// the defaults then stand, and the preview goes on.

#include "options/SheetOptions.h"

namespace sorivan::options {

class SheetSettings {
public:
    // The choices last stored; the text layout's defaults for whatever is
    // missing, unreadable or no longer valid (a face not installed).
    static SheetOptions load();

    static void store(const SheetOptions& options);
};

} // namespace sorivan::options
