#pragma once

#include "AccountStore.h"
#include "ChangeLog.h"
#include "FaultInjector.h"
#include "ParameterStore.h"
#include "ProductStore.h"

#include <QString>
#include <string>
#include <vector>

namespace tavrin {

// Everything the back office knows, shared by the API and the admin calls. Lives on the server's thread.
struct BackofficeState {
    QString catalogPath;
    AccountStore accounts;
    ProductStore products;
    ParameterStore parameters;
    ChangeLog changes;
    FaultInjector faults;
    std::vector<std::string> requestLog; // compact JSON per API call, secrets left out
};

} // namespace tavrin
