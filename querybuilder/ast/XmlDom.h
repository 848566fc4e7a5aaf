#pragma once

#include <list>
#include <optional>
#include <ranges>
#include <vector>

#include <QString>

// An element of the query builder's own XML forms. It holds text or child elements; names are compared exactly.
struct TvqXMLElement {
    QString Name;
    QString Text;
    std::vector<std::pair<QString, QString>> Attributes;
    std::list<TvqXMLElement> Children;

    // Raises for a text that is not well-formed.
    static TvqXMLElement Parse(const QString& xml);
    // Without a declaration and without white space between elements.
    QString ToXML() const;

    TvqXMLElement& AddChild(const QString& name);
    TvqXMLElement& AddValue(const QString& name, const QString& value);
    // A Boolean is written as 1 or 0.
    TvqXMLElement& AddValue(const QString& name, int value);

    std::optional<QString> Attribute(QStringView name) const;
    auto ChildrenNamed(const QString& name) const {
        return Children | std::views::filter([name](const TvqXMLElement& child) { return child.Name == name; });
    }
    // The first such child; null when there is none.
    const TvqXMLElement* FindChildElement(QStringView name) const;
    const TvqXMLElement* FindChildElementByAttribute(const QString& name, QStringView attribute,
                                                     const QString& value) const;

    // The value of the first such child, or the default. A text of the wrong form raises.
    QString GetChildText(QStringView name) const;
    int GetChildInteger(QStringView name, int defaultValue = 0) const;
    bool GetChildBoolean(QStringView name, bool defaultValue) const;
};

// Raises for a text that TextToBoolean does not know.
bool XMLTextToBoolean(const QString& text);
