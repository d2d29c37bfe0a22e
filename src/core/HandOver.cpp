/*
 * Runs one search over the tagged customers for both the plate and the single item; only the
 * closeness test differs.
 */
#include "core/HandOver.h"

namespace {

// The loop goes on after a match, so of two close customers the later wins. anyCustomer counts
// tagged objects, close or not.
template <class Close>
Customer* lastClose(Close close, bool* anyCustomer) {
    const std::vector<kv::GameObject*> customers = kv::findAllWithTag("customer");
    if (anyCustomer) *anyCustomer = !customers.empty();
    Customer* last = nullptr;
    for (kv::GameObject* g : customers)
        if (Customer* c = g->getComponent<Customer>(); c && close(*c)) last = c;
    return last;
}

}  // namespace

Customer* Customer::lastCloseToPlate() {
    return lastClose([](const Customer& c) { return c.closeToCarriedPlate(); }, nullptr);
}

Customer* Customer::lastCloseToItem(bool* anyCustomer) {
    return lastClose([](const Customer& c) { return c.closeToCarriedItem(); }, anyCustomer);
}
