#include "querybuilder/ast/metadata/MetadataXML.h"

#include <QStringList>

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/QualifiedName.h"

namespace {

// In the order of TvqMetadataKind and TvqCardinality.
const QStringList kObjectElements = {"table", "view", "procedure", "synonym"};
const QStringList kCardinalities = {"", "1", "*"};

void WriteIdentifier(TvqXMLElement& parent, const QString& name, const TastToken& token) {
    const auto* identifier = NodeAs<TastTokenIdentifier>(&token);
    parent.AddChild(name).Attributes = {{"name", token.Text},
                                        {"case_sens", identifier && identifier->CaseSensitive ? "1" : "0"}};
}

template <typename Tokens>
void WriteItems(TvqXMLElement& parent, const QString& name, const Tokens& tokens) {
    TvqXMLElement& element = parent.AddChild(name);
    for (const auto& token : tokens)
        WriteIdentifier(element, "item", *token);
}

void WriteNames(TvqXMLElement& parent, const QString& name, const QString& itemName,
                const TvqMetadataQualifiedNamesList& names) {
    TvqXMLElement& element = parent.AddChild(name);
    for (const auto& item : names)
        WriteItems(element, itemName, *item);
}

void WriteUnlessEmpty(TvqXMLElement& parent, const QString& name, const TastTokenIdentifier& identifier) {
    if (!identifier.IsEmpty())
        WriteIdentifier(parent, name, identifier);
}

void WriteUnlessEmpty(TvqXMLElement& parent, const QString& name, const TSQLQualifiedName& value) {
    if (value.GetCount() > 0)
        WriteItems(parent, name, value);
}

void WriteUnlessEmpty(TvqXMLElement& parent, const QString& name, const QString& text) {
    if (!text.isEmpty())
        parent.AddValue(name, text);
}

void WriteUnlessDefault(TvqXMLElement& parent, const QString& name, int value, int defaultValue = 0) {
    if (value != defaultValue)
        parent.AddValue(name, value);
}

void WriteSizes(TvqXMLElement& element, const TvqMetadataValueInfo& value) {
    WriteUnlessDefault(element, "size", value.Size);
    WriteUnlessDefault(element, "precision", value.Precision);
    WriteUnlessDefault(element, "scale", value.Scale);
}

void WriteDescriptions(TvqXMLElement& element, const TvqMetadataValueInfo& value) {
    WriteUnlessEmpty(element, "descr", value.ShortDescription);
    WriteUnlessEmpty(element, "long_descr", value.LongDescription);
}

void WriteField(TvqXMLElement& element, const TvqMetadataField& field) {
    WriteItems(element, "name", field.Name());
    WriteUnlessEmpty(element, "expression", field.Expression());
    WriteUnlessEmpty(element, "type_name", field.FieldTypeName);
    element.AddValue("type", static_cast<int>(field.FieldType)).Attributes = {{"platform", "delphi"}};
    WriteSizes(element, field);
    WriteUnlessDefault(element, "primary_key", field.PrimaryKey);
    WriteUnlessDefault(element, "nullable", field.Nullable, true);
    WriteUnlessDefault(element, "readonly", field.ReadOnly);
    WriteUnlessEmpty(element, "alt_name", field.AltName);
    WriteDescriptions(element, field);
}

void WriteRelation(TvqXMLElement& element, const TvqMetadataRelation& relation) {
    if (relation.IsForeignKey)
        element.Attributes = {{"type", "fk"}};
    WriteNames(element, "key_fields", "field_name", relation.KeyFields);
    element.AddValue("key_cardinality", kCardinalities[static_cast<int>(relation.KeyCardinality.Get())]);
    WriteUnlessEmpty(element, "child_database", relation.ChildDatabase());
    WriteUnlessEmpty(element, "child_schema", relation.ChildSchema());
    WriteIdentifier(element, "child_name", relation.ChildName());
    WriteNames(element, "child_fields", "field_name", relation.ChildFields);
    element.AddValue("child_cardinality", kCardinalities[static_cast<int>(relation.ChildCardinality.Get())]);
}

// The lists that a synonym shares with its target are written with the target only.
template <typename List, typename Write>
void WriteList(TvqXMLElement& element, const QString& itemName, const List& list, const TvqMetadataObject& object,
               Write write) {
    if (list.Owner() != &object)
        return;
    for (const auto& item : list)
        write(element.AddChild(itemName), *item);
}

void WriteObject(TvqXMLElement& element, const TvqMetadataObject& object) {
    WriteUnlessEmpty(element, "dblink", object.Link());
    WriteUnlessEmpty(element, "database", object.Database());
    WriteUnlessEmpty(element, "schema", object.Schema());
    WriteIdentifier(element, "name", object.Name());
    WriteUnlessEmpty(element, "alt_name", object.AltName());
    WriteUnlessEmpty(element, "expression", object.Expression());
    element.AddValue("system", object.System);
    element.AddValue("visible", object.Visible);
    WriteUnlessEmpty(element, "descr", object.Description);
    WriteUnlessEmpty(element, "long_descr", object.LongDescription);
    if (object.GetFields().Loaded)
        WriteList(element.AddChild("fields"), "field", object.GetFields(), object, WriteField);
    if (object.GetRelations().GetCount() > 0)
        WriteList(element.AddChild("relations"), "relation", object.GetRelations(), object, WriteRelation);
    if (const auto* synonym = dynamic_cast<const TvqMetadataSynonym*>(&object)) {
        WriteUnlessEmpty(element, "ref_database", synonym->RefDatabase());
        WriteUnlessEmpty(element, "ref_schema", synonym->RefSchema());
        WriteUnlessEmpty(element, "ref_name", synonym->RefName());
    }
}

TFieldType ReadFieldType(const TvqXMLElement* element) {
    if (!element)
        return TFieldType::ftUnknown;
    const QString platform = element->Attribute(u"platform").value_or("").toLower();
    bool isNumber = false;
    const int code = element->Text.toInt(&isNumber);
    if (platform == "java")
        return isNumber ? FieldTypeFromJdbcType(code) : TFieldType::ftUnknown;
    if (platform == "delphi" || (isNumber && platform != "net"))
        return static_cast<TFieldType>(code);
    return FieldTypeFromTypeName(element->Text);
}

void ReadValueInfo(const TvqXMLElement& element, TvqMetadataValueInfo& value) {
    value.FieldType = ReadFieldType(element.FindChildElement(u"type"));
    value.Size = element.GetChildInteger(u"size");
    value.Precision = element.GetChildInteger(u"precision");
    value.Scale = element.GetChildInteger(u"scale");
    value.AltName = element.GetChildText(u"alt_name");
    value.ShortDescription = element.GetChildText(u"descr");
    value.LongDescription = element.GetChildText(u"long_descr");
}

// Null for no element.
std::unique_ptr<TastTokenIdentifier> ReadIdentifier(const TvqXMLElement* element, TvqBaseSQLContext& context) {
    if (!element)
        return nullptr;
    return std::make_unique<TastTokenIdentifier>(context, element->Attribute(u"name").value_or(""),
                                                 XMLTextToBoolean(element->Attribute(u"case_sens").value_or("0")));
}

TvqCardinality ReadCardinality(const TvqXMLElement* element, TvqCardinality absent) {
    if (!element)
        return absent;
    return static_cast<TvqCardinality>(std::max<qsizetype>(kCardinalities.indexOf(element->Text.trimmed()), 0));
}

class TMetadataReader {
public:
    explicit TMetadataReader(TvqMetadataContainer& container) : container_(container) {}

    void ReadRoot(const TvqXMLElement& root) {
        if (const auto database = Name(root.FindChildElement(u"default_database")))
            container_.SetDefaultDatabase(database.get());
        if (const TvqXMLElement* schemas = root.FindChildElement(u"default_schemas")) {
            container_.DefaultSchemas().Clear();
            for (const TvqXMLElement& item : schemas->ChildrenNamed("item"))
                container_.DefaultSchemas().Add(Identifier(&item));
        }
        ReadNames(root.FindChildElement(u"custom_aggregate_functions"), "custom_aggregate_function",
                  container_.CustomAggregates);
        for (const TvqXMLElement& element : root.Children) {
            if (const qsizetype kind = kObjectElements.indexOf(element.Name); kind >= 0)
                container_.AddObject(ReadObject(element, static_cast<TvqMetadataKind>(kind)));
        }
    }

private:
    // These two give null for no element.
    std::unique_ptr<TastTokenIdentifier> Identifier(const TvqXMLElement* element) const {
        return ReadIdentifier(element, container_.Context());
    }

    std::unique_ptr<TSQLQualifiedName> Name(const TvqXMLElement* element) const {
        if (!element)
            return nullptr;
        auto name = std::make_unique<TSQLQualifiedName>(container_.Context());
        for (const TvqXMLElement& item : element->ChildrenNamed("item"))
            name->PrependPart(Identifier(&item));
        return name;
    }

    void ReadNames(const TvqXMLElement* element, const QString& itemName, TvqMetadataQualifiedNamesList& names) const {
        if (!element)
            return;
        names.Clear();
        for (const TvqXMLElement& item : element->ChildrenNamed(itemName))
            names.Add(*Name(&item));
    }

    void ReadField(const TvqXMLElement& element, TvqMetadataField& field) const {
        if (const auto name = Name(element.FindChildElement(u"name")))
            field.SetName(*name);
        field.SetExpression(element.GetChildText(u"expression"));
        field.FieldTypeName = element.GetChildText(u"type_name");
        ReadValueInfo(element, field);
        field.PrimaryKey = element.GetChildBoolean(u"primary_key", false);
        field.Nullable = element.GetChildBoolean(u"nullable", true);
        field.ReadOnly = element.GetChildBoolean(u"readonly", false);
    }

    void ReadRelation(const TvqXMLElement& element, TvqMetadataRelation& relation) const {
        relation.IsForeignKey = SameText(element.Attribute(u"type").value_or(""), u"fk");
        ReadNames(element.FindChildElement(u"key_fields"), "field_name", relation.KeyFields);
        relation.KeyCardinality = ReadCardinality(element.FindChildElement(u"key_cardinality"), TvqCardinality::One);
        relation.SetChildDatabase(Name(element.FindChildElement(u"child_database")).get());
        relation.SetChildSchema(Identifier(element.FindChildElement(u"child_schema")).get());
        relation.SetChildName(Identifier(element.FindChildElement(u"child_name")).get());
        ReadNames(element.FindChildElement(u"child_fields"), "field_name", relation.ChildFields);
        relation.ChildCardinality =
            ReadCardinality(element.FindChildElement(u"child_cardinality"), TvqCardinality::Many);
    }

    std::unique_ptr<TvqMetadataObject> ReadObject(const TvqXMLElement& element, TvqMetadataKind kind) const {
        auto object = CreateMetadataObject(kind, container_);
        object->SetLink(Identifier(element.FindChildElement(u"dblink")).get());
        object->SetDatabase(Name(element.FindChildElement(u"database")).get());
        object->SetSchema(Identifier(element.FindChildElement(u"schema")).get());
        object->SetName(Identifier(element.FindChildElement(u"name")).get());
        object->SetAltName(element.GetChildText(u"alt_name"));
        object->SetExpression(element.GetChildText(u"expression"));
        object->System = element.GetChildBoolean(u"system", false);
        object->Visible = element.GetChildBoolean(u"visible", true);
        object->Description = element.GetChildText(u"descr");
        object->LongDescription = element.GetChildText(u"long_descr");
        if (const TvqXMLElement* fields = element.FindChildElement(u"fields")) {
            for (const TvqXMLElement& field : fields->ChildrenNamed("field"))
                ReadField(field, object->GetFields().Add());
        }
        if (const TvqXMLElement* relations = element.FindChildElement(u"relations")) {
            for (const TvqXMLElement& relation : relations->ChildrenNamed("relation"))
                ReadRelation(relation, object->GetRelations().Add());
        }
        // Last, so that the lists above were still the synonym's own.
        if (auto* synonym = dynamic_cast<TvqMetadataSynonym*>(object.get())) {
            synonym->SetRefDatabase(Name(element.FindChildElement(u"ref_database")).get());
            synonym->SetRefSchema(Identifier(element.FindChildElement(u"ref_schema")).get());
            synonym->SetRefName(Identifier(element.FindChildElement(u"ref_name")).get());
        }
        return object;
    }

    TvqMetadataContainer& container_;
};

}  // namespace

TvqXMLElement SaveMetadataToXML(const TvqMetadataContainer& container) {
    TvqXMLElement root{.Name = "metadata",
                       .Attributes = {{"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
                                      {"xsi:noNamespaceSchemaLocation", "metadata.xsd"}}};
    WriteUnlessEmpty(root, "default_database", container.DefaultDatabase());
    if (container.DefaultSchemas().GetCount() > 0)
        WriteItems(root, "default_schemas", container.DefaultSchemas());
    if (container.CustomAggregates.GetCount() > 0)
        WriteNames(root, "custom_aggregate_functions", "custom_aggregate_function", container.CustomAggregates);
    for (const auto& object : container)
        WriteObject(root.AddChild(kObjectElements[static_cast<int>(object->Kind())]), *object);
    return root;
}

TvqXMLElement ParseMetadataXML(const QString& text) {
    TvqXMLElement root = TvqXMLElement::Parse(text);
    if (root.Name != "metadata")
        throw Exception(
            Format(Localized("vqQBErrorBadXMLTagNotFound", "Bad XML file: tag \"%s\" not found."), "metadata"));
    return root;
}

void LoadMetadataFromXML(TvqMetadataContainer& container, const TvqXMLElement& root) {
    TMetadataReader(container).ReadRoot(root);
}

void SaveParametersToXML(const TvqMetadataParametersList& parameters, TvqXMLElement& parent) {
    for (const auto& parameter : parameters) {
        TvqXMLElement& element = parent.AddChild("parameters");
        WriteIdentifier(element, "name", parameter->Name());
        WriteUnlessEmpty(element, "alt_name", parameter->AltName);
        element.AddValue("type", static_cast<int>(parameter->FieldType));
        WriteSizes(element, *parameter);
        element.AddValue("param_type", static_cast<int>(parameter->ParamType));
        WriteDescriptions(element, *parameter);
    }
}

void LoadParametersFromXML(TvqMetadataParametersList& parameters, const TvqXMLElement& parent) {
    parameters.Update([&] {
        parameters.Clear();
        for (const TvqXMLElement& element : parent.ChildrenNamed("parameters")) {
            TvqMetadataParameter& parameter = parameters.Add();
            if (const auto name = ReadIdentifier(element.FindChildElement(u"name"), parameters.Context()))
                parameter.Name().Assign(*name);
            ReadValueInfo(element, parameter);
            parameter.ParamType = static_cast<TParamType>(element.GetChildInteger(u"param_type"));
        }
    });
}
