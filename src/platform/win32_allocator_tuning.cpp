#include "allocator_tuning.h"

namespace corvina {

// The Windows heap keeps freed blocks and grows in place by itself.
void KeepLargeBlocksInHeap() {}

}  // namespace corvina
