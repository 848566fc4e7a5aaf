// metadata_fuzz, for libFuzzer: reads the query builder's metadata, writes it, and binds a query to it.

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/dialects/Dialects.h"
#include "tools/xml_fuzz/Mutator.h"

// The names T, V, S and P are those the fuzzer's fixed query uses, so a change to them here must
// be made there too. The seed is ignored: there is one sample.
QByteArray SampleDocument(unsigned /*seed*/) {
    return R"(<metadata>
<default_database><item name="DB"/></default_database><default_schemas><item name="HR"/></default_schemas>
<table><dblink name="FAR"/><schema name="HR"/><name name="T" case_sens="1"/><alt_name>Staff</alt_name>
<system>1</system><visible>0</visible><descr>x</descr><fields>
<field><name><item name="A"/></name><type platform="delphi">3</type><primary_key>1</primary_key></field>
<field><name><item name="B"/></name><expression>A+1</expression><type>Int64</type><size>22</size><scale>2</scale></field>
</fields><relations><relation type="fk"><key_fields><field_name><item name="A"/></field_name></key_fields>
<child_name name="V"/><child_fields><field_name><item name="A"/></field_name></child_fields>
<child_cardinality>1</child_cardinality></relation></relations></table>
<view><name name="V"/><expression>(select A, B from T)</expression></view>
<procedure><name name="P"/></procedure>
<synonym><name name="S"/><ref_name name="V"/></synonym>
</metadata>)";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The provider is made once and serves all inputs, while context and metadata are new each
    // time, so no input sees the objects of an earlier one.
    static const std::unique_ptr<TvqBaseSyntaxProvider> provider = CreateDialect("oracle");
    TvqBaseSQLContext context;
    context.SetSyntaxProvider(provider.get());
    TvqMetadataContainer metadata(nullptr, context);
    context.SetMetadataContainer(&metadata);
    metadata.WorkOffline = true;
    try {
        metadata.SetXML(FromUtf8({reinterpret_cast<const char*>(data), size}));
        // What was read is written and read again, so the query below binds to metadata that has
        // been through both directions.
        metadata.SetXML(metadata.GetXML());
        // The query reaches each kind of object in the sample: T.* needs the table's field list,
        // V.B a view, S.A a synonym that refers to V, and P(1) a procedure.
        const auto query = context.ParseSelectStatement("select T.*, V.B, S.A from T, V, S, P(1)");
        query->PrepareAndFixup();
        query->GetServerSQL();
    } catch (const Exception&) {
    }
    // A refusal by Exception counts as a normal run; an exception of another type would escape and
    // stop the fuzzer.
    return 0;
}
