#pragma once
// Whether a writing transaction is open on a database this thread opened.
// It holds the company's write lock, so no box, question or window may wait
// for a person while it is (the window services of the tests note it).

namespace vq::db {

bool writeTransactionOpen();

} // namespace vq::db
