#include "querybuilder/ast/metadata/MetadataObjectHash.h"

#include "querybuilder/ast/metadata/MetadataObject.h"

void TvqMetadataObjectHash::Add(TvqMetadataObject& object) {
    names_.File(object, object.GetNameStr());
    if (!object.AltName().isEmpty())
        altNames_.File(object, object.AltName());
}

void TvqMetadataObjectHash::Rehash(TvqMetadataObject& object) {
    if (!names_.Contains(object))
        return;
    names_.File(object, object.GetNameStr());
    if (!object.AltName().isEmpty() || altNames_.Contains(object))
        altNames_.File(object, object.AltName());
}

void TvqMetadataObjectHash::Clear() {
    *this = {};
}

void TvqMetadataObjectHash::TIndex::File(TvqMetadataObject& object, const QString& text) {
    const QString key = text.toUpper();
    const auto [filed, isNew] = keys_.try_emplace(&object, key);
    if (!isNew) {
        if (filed->second == key)
            return;
        std::erase(buckets_[std::exchange(filed->second, key)], &object);
    }
    buckets_[key].push_back(&object);
}

std::span<TvqMetadataObject* const> TvqMetadataObjectHash::TIndex::Find(const QString& text) const {
    const auto found = buckets_.find(text.toUpper());
    return found == buckets_.end() ? std::span<TvqMetadataObject* const>() : found->second;
}
