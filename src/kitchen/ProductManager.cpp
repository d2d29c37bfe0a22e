/*
 * Registers the component; its fields and their binding are in the header.
 */
#include "kitchen/ProductManager.h"

KV_REGISTER_COMPONENT(ProductManager)
