// A new zip archive written by libzip into a file the caller opened, so that the file stays
// the caller's to hold, flush and rename into place: libzip's own way writes a temporary
// file of its own, which a killed run would leave behind and which no one flushes.
#pragma once

#include <cstdio>

struct zip;

namespace xlsx {

// An empty archive that zip_close writes into `file` from its start; the file must outlive
// the archive. Null when libzip refuses it.
zip* open_archive_in(std::FILE* file);

}  // namespace xlsx
