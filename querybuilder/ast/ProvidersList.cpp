#include "querybuilder/ast/ProvidersList.h"

TvqSyntaxProvidersList& GetSyntaxProvidersList() {
    static TvqSyntaxProvidersList list;
    return list;
}

TvqMetadataProvidersList& GetMetadataProvidersList() {
    static TvqMetadataProvidersList list;
    return list;
}
