// Counts the durable writes (fsync and fdatasync calls) this test process makes: the two calls are
// defined here and forward to the C library's, so SQLite's own calls come through them.
#pragma once

namespace durable_writes {
long count();
}
