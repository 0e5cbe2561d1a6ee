/*
 * Defines the service slot, with NullAssetBundleScripting as its default implementation.
 */
#include "AssetBundles/AssetBundleScripting.h"

ONDRA_DEFINE_SERVICE_SLOT(AssetBundleScriptingSlot, AssetBundleScripting, NullAssetBundleScripting)
