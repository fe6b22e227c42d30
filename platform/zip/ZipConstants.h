#pragma once

namespace platform::zip::Constants {

// The archive password every archive of an installation carries (backups, company templates,
// report packages) unless the installation sets another one. Callers take the installation's
// setting; this value is only its default.
constexpr const char *DefaultArchivePassword = "lumbrax";

// Deflate level used when the caller sets none (0 stores, 9 packs hardest).
constexpr int DefaultCompressionLevel = 6;

} // namespace platform::zip::Constants
