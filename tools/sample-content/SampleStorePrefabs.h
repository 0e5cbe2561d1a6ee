#pragma once
// The store screens' prefabs laid out from their views' fields: the main bar's energy refill
// ("RefillEnergyDialog"), HP restoration ("HPRestorationDialog") and money protection
// ("MoneyProtectionView") dialogs, the special store's entries (the resources
// "StoreAgentItemView", "StoreGearItemView", "StoreEnergyItemView"), the class ability dialog
// ("PlayerClassAbilityView") and item ("PlayerClassAbilityItem"), the class's battle gear
// ("ClassShopGearItem"), the store frame ("StoreView") and special store ("SpecialStoreView"),
// the bank with its rows ("BankView", "BankIAPItemView", "BankIAPBundleItem") and the class shop
// with its plates ("ClassShopScreen", "PlayerClassItem") and the events store with its offers
// ("EventsStoreView", "BundleStoreItem") and the mystery box store with its boxes
// ("MysteryBoxStore", "MysteryBoxStoreItem").
#include "SampleViewPrefab.h"

#include <string>
#include <vector>

namespace sample_content {

// The prefabs' declarations, in resource order.
const std::vector<ViewPrefabDeclaration>& SampleStorePrefabDeclarations();
// Every class's stored field list, the views' and the kit's.
LayoutClassFields SampleStoreClassFields();
bool SampleStorePrefabs(std::vector<ViewPrefab>& prefabs, std::string& error);
bool AddStorePrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
