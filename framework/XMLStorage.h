#pragma once

#include "framework/PropertyList.h"
#include "platform/system/Exception.h"

class EXMLReaderException : public Exception {
public:
    using Exception::Exception;
};

// An object whose published properties are kept as a tree of elements.
class TBaseStorage {
public:
    virtual ~TBaseStorage() = default;

    // A value that is not of its property's type, and an element of a list that is not read, raise once all the
    // others have been read.
    void Load(const TStorageNode& root);
    TStorageNode Save();
    // Of the last load: values that were out of their range and were replaced.
    const QStringList& LoadWarnings() const { return loadWarnings_; }
    // Of the last load: the element at the path, such as "PerformanceOptions/ThreadCount", as the file holds it; null
    // where the file has none.
    const TStorageNode* LoadedElement(QStringView path) const;

protected:
    virtual void Publish(TPropertyList& list) = 0;
    // Sees the whole tree before any property is read.
    virtual void ReadTree(const TStorageNode& /*root*/) {}
    // Once every property is read: what the values say together.
    virtual void AfterLoad(TLoadReport& /*report*/) const {}
    virtual void BeforeSave() {}
    // Asked for every property, at any depth, before it is written.
    virtual bool DoStoreProperty(QStringView /*propertyName*/) const { return true; }

private:
    QStringList loadWarnings_;
    TStorageNode loaded_;
};

// The tree as an XML file in UTF-8: the root is "Root" and each property an element.
class TXMLStorage : public TBaseStorage {
public:
    // A file that is malformed or cannot be read raises, and leaves the object as it was. Values that are not of their
    // properties' types raise as Load says.
    void LoadFromFile(const QString& fileName);
    void LoadFromXML(const QByteArray& xml);
    // Only its owner can read the file, because projects hold passwords.
    void SaveToFile(const QString& fileName);
};

class TBaseProject : public TXMLStorage {
public:
    virtual bool IsValid() const = 0;
};

// The form of a password in a project file. It keeps it from a glance and is no encryption.
QString EncodeProjectPassword(const QString& text);
// A text that is not in that form is returned as it is.
QString DecodeProjectPassword(const QString& text);
