#pragma once

#include <span>
#include <unordered_map>
#include <vector>

#include <QHashFunctions>
#include <QString>

class TvqMetadataObject;

// Finds the objects of a name or alternate name, letter case ignored. The exact comparison is the caller's.
class TvqMetadataObjectHash {
public:
    void Add(TvqMetadataObject& object);
    // Files an object under its present names. One that was never added stays out.
    void Rehash(TvqMetadataObject& object);
    void Clear();
    size_t UsedBuckets() const { return names_.Size(); }

    std::span<TvqMetadataObject* const> OfName(const QString& name) const { return names_.Find(name); }
    std::span<TvqMetadataObject* const> OfAltName(const QString& altName) const { return altNames_.Find(altName); }

private:
    class TIndex {
    public:
        void File(TvqMetadataObject& object, const QString& text);
        bool Contains(TvqMetadataObject& object) const { return keys_.contains(&object); }
        size_t Size() const { return buckets_.size(); }
        std::span<TvqMetadataObject* const> Find(const QString& text) const;

    private:
        std::unordered_map<QString, std::vector<TvqMetadataObject*>> buckets_;
        std::unordered_map<TvqMetadataObject*, QString> keys_;
    };

    TIndex names_;
    TIndex altNames_;
};
