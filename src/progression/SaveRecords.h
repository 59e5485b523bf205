#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Kestrune {

// Records of a save file by hashed key, kept in insertion order: a record
// read from a file keeps its place, a new key goes to the end, and replacing
// a value keeps the key where it was. The file order is part of the digest.
template <typename V>
class SaveRecords {
public:
    using Entry = std::pair<std::string, V>;

    const V* Find(const std::string& key) const {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }
    // False when the key is already there.
    bool Insert(std::string key, V value) {
        auto [it, added] = _index.try_emplace(key, _entries.size());
        if (!added) return false;
        _entries.emplace_back(std::move(key), std::move(value));
        return true;
    }
    void Set(const std::string& key, V value) {
        if (auto it = _index.find(key); it != _index.end()) {
            _entries[it->second].second = std::move(value);
        } else {
            Insert(key, std::move(value));
        }
    }
    void Clear() {
        _entries.clear();
        _index.clear();
    }
    void Reserve(size_t n) {
        _entries.reserve(n);
        _index.reserve(n);
    }
    size_t Size() const { return _entries.size(); }
    typename std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
    std::unordered_map<std::string, size_t> _index;
};

}  // namespace Kestrune
