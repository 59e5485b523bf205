/*
 * Prepares pooled instances from an authored list and finds a template in that list by its object
 * name. Both walks skip entries without a prefab.
 */
#include "foundation/ObjectPoolSettings.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/platform/ObjectPool.h"

void ObjectPoolSettings::WarmUp() {
    for (const auto& item : objectPool) {
        if (item.prefab) engine::ObjectPool::Prepare(item.prefab, item.poolSize);
    }
}

std::shared_ptr<engine::Template> ObjectPoolSettings::GetSpawnObject(const std::string& objectName) const {
    for (const auto& item : objectPool) {
        // The null test comes first because the name lookup dereferences the prefab. When two
        // templates share an object name, the earlier entry wins.
        if (item.prefab && engine::TemplateObjectName(*item.prefab) == objectName) return item.prefab;
    }
    return nullptr;
}

KESTRUNE_REGISTER_TYPE(ObjectPoolSettingsItem, void) {
    type.Field("prefab", &ObjectPoolSettingsItem::prefab)
        .Field("poolSize", &ObjectPoolSettingsItem::poolSize)
        .Range(0, 1000);
}

KESTRUNE_REGISTER_TYPE(ObjectPoolSettings, engine::Asset) {
    type.Field("objectPool", &ObjectPoolSettings::objectPool);
}
