#pragma once

#include <QString>

namespace tavrin::test {

// "http://127.0.0.1:<port>" of a loopback port that was free a moment ago and has no listener: a connection
// there is refused at once.
QString closedLoopbackAddress();

} // namespace tavrin::test
