/*
 * Registers the product record, whose fields the header binds by name.
 */
#include "core/ProductManager.h"

KV_REGISTER_COMPONENT(ProductManager)
