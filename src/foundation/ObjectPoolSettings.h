#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"

struct ObjectPoolSettingsItem {
    std::shared_ptr<engine::Template> prefab;
    int poolSize = 0;  // instances made up front
};

// Which templates are pooled and how many instances each gets at start-up.
class ObjectPoolSettings : public engine::Asset {
public:
    std::vector<ObjectPoolSettingsItem> objectPool;

    // Prepares every item's instances, in order.
    void WarmUp();
    // The first template whose object is called `objectName`, or null.
    std::shared_ptr<engine::Template> GetSpawnObject(const std::string& objectName) const;
};
