#include "gmime_library.h"

#include <gmime/gmime.h>

namespace corvina::decode {

GMimeLibrary::GMimeLibrary() { g_mime_init(); }

GMimeLibrary::~GMimeLibrary() { g_mime_shutdown(); }

}  // namespace corvina::decode
