#pragma once

#include <memory>
#include <string>

namespace engine {

// The engine's persistent preference store: small values by key that outlive
// the run. Sets change memory; Save (or destroying the store) writes them.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual bool Save() = 0;

    // The store in use: by default "preferences.json" in the data folder.
    static PreferenceStore& Current();
    static std::shared_ptr<PreferenceStore> Set(std::shared_ptr<PreferenceStore> store);
};

}  // namespace engine
