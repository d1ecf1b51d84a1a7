#pragma once

namespace tavrin {

// "1.0.0.1 (3f2a9c1d07)": the project version and the commit this build was made from (the version alone when
// the source is no git checkout). Plain C++, so the host executable can print it without the core library.
const char* buildVersion();

} // namespace tavrin
