// The record on every product template: what the product costs and which ingredient ids, in
// stacking order, make it. Customers compare a delivered plate against these lists.
#pragma once
#include <vector>

#include "platform/engine.h"

class ProductManager : public kv::Component {
    KV_COMPONENT(ProductManager)
public:
    int price = 100;                   // coins a customer pays for the product
    int totalIngredients = 0;          // how many entries of ingredientsIDs make the product
    bool isSideRequest = true;         // a single item handed over directly, not a plate dish
    std::vector<int> ingredientsIDs;   // ingredient ids in stacking order

    static void bindFields(kv::FieldBinder<ProductManager>& b) {
        b.field("price", &ProductManager::price)
            .field("totalIngredients", &ProductManager::totalIngredients)
            .field("isSideRequest", &ProductManager::isSideRequest)
            .field("ingredientsIDs", &ProductManager::ingredientsIDs);
    }
};
