/*
 * Describes a store item's fields to the registry. The item number has a minimum of 1, to match
 * the store's 1-based lookup, and the price a minimum of 0.
 */
#include "frontend/virtual_item.h"

#include "platform/content/registry.h"

void VirtualItem::Describe(Fields<VirtualItem>& f) {
  f.Field("Name", &VirtualItem::Name);
  f.Field("ItemID", &VirtualItem::ItemID).Min(1).Help("1-based number of the item in VirtualItems");
  f.Field("ItemKey", &VirtualItem::ItemKey).Help("saved integer the purchase adds AmountToGive to");
  f.Field("Price", &VirtualItem::Price).Min(0).Unit("coins");
  f.Field("AmountToGive", &VirtualItem::AmountToGive);
  f.Field("Icon", &VirtualItem::Icon);
  f.Field("ItemButton", &VirtualItem::ItemButton);
}
