#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/DateTime.h"

namespace Kestrune {

// Typed key/value reads with caller defaults, writes in memory, and an
// explicit Save that puts the values on disk.
class SaveFile {
public:
    virtual ~SaveFile() = default;

    // Writes the values when they changed. False when the write failed; the
    // values stay in memory, marked unsaved, and the next Save tries again.
    virtual bool Save() = 0;
    // Null stands for "no value" as a default and when nothing is stored.
    virtual std::optional<std::string> GetString(const std::string& key,
                                                 const std::optional<std::string>& returnDefault) = 0;
    virtual void SetString(const std::string& key, const std::string& val) = 0;
    virtual int32_t GetInt(const std::string& key, int32_t returnDefault) = 0;
    virtual void SetInt(const std::string& key, int32_t val) = 0;
    virtual int64_t GetLong(const std::string& key, int64_t returnDefault) = 0;
    virtual void SetLong(const std::string& key, int64_t val) = 0;
    virtual float GetFloat(const std::string& key, float returnDefault) = 0;
    virtual void SetFloat(const std::string& key, float val) = 0;
    virtual uint32_t GetUInt(const std::string& key, uint32_t returnDefault) = 0;
    virtual void SetUInt(const std::string& key, uint32_t val) = 0;
    virtual bool GetBool(const std::string& key, bool returnDefault) = 0;
    virtual void SetBool(const std::string& key, bool val) = 0;
    virtual engine::DateTime GetDateTime(const std::string& key, engine::DateTime returnDefault) = 0;
    virtual void SetDateTime(const std::string& key, engine::DateTime val) = 0;
};

}  // namespace Kestrune
