#include "querybuilder/ast/metadata/MetadataParameter.h"

#include "querybuilder/ast/nodes/Tokens.h"

TvqMetadataParameter::TvqMetadataParameter(TvqUpdatablePersistent* owner, TvqBaseSQLContext& context)
    : TvqMetadataBase(owner, context), name_(std::make_unique<TastTokenIdentifier>(context)) {}

TvqMetadataParameter::~TvqMetadataParameter() = default;

void TvqMetadataParameter::Assign(const TvqMetadataParameter& source) {
    TvqMetadataValueInfo::operator=(source);
    name_->Assign(*source.name_);
    ParamType = source.ParamType;
    Changed();
}
