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
    // Answer every product "update" request with the whole catalogue, as a back office may that does not
    // narrow it to the changed products (the kiosk handles both; tests use it).
    bool updatesSendWholeCatalogue = false;
};

} // namespace tavrin
