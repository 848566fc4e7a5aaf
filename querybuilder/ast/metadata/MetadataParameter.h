#pragma once

#include "querybuilder/ast/metadata/MetadataField.h"

class TastTokenIdentifier;

enum class TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

// A parameter of a procedure.
class TvqMetadataParameter : public TvqMetadataBase, public TvqMetadataValueInfo {
public:
    TvqMetadataParameter(TvqUpdatablePersistent* owner, TvqBaseSQLContext& context);
    ~TvqMetadataParameter() override;

    void Assign(const TvqMetadataParameter& source);

    TastTokenIdentifier& Name() const { return *name_; }

    TParamType ParamType = TParamType::ptUnknown;

private:
    std::unique_ptr<TastTokenIdentifier> name_;
};

using TvqMetadataParametersList = TvqMetadataLoadedCollection<TvqMetadataParameter>;
